// Runs the program's entry sequence as compound-interest does, for the entry sequence test. In
// every mode a start-up failure box, the real one, is described on standard output and closed
// with OK.
//   shell_startup_probe fail           creating the main window fails with one of the program's
//                                      own failures
//   shell_startup_probe fail-untraced  creating the main window fails with a std::runtime_error
//                                      that no throw raised (made by std::make_exception_ptr),
//                                      right after another one was thrown and caught
//   shell_startup_probe close          the real main window is created and closed once it shows

#include "shell_test_support.h"

#include "entry_sequence.h"
#include "exceptions.h"
#include "main_window.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>

namespace {

void describe(const ShownBox &box)
{
    const QString text
        = QStringLiteral("caption: %1\nicon: %2\nowner: %3\nmodal: %4\nbuttons: %5\ntext: %6")
              .arg(box.caption, box.icon == QMessageBox::Critical ? u"error" : u"other",
                  box.hasOwner ? u"a window" : u"none",
                  box.applicationModal ? u"application" : u"window", box.buttons.join(u' '),
                  box.text);
    std::fputs(text.toUtf8().constData(), stdout);
}

} // namespace

int main(int argc, char **argv)
{
    const char *mode = argc > 1 ? argv[1] : "";
    return runEntrySequence(argc, argv, [mode]() -> QWidget * {
        whenMessageBoxShows([](QMessageBox *box) {
            describe(shownBox(box));
            box->buttons()[0]->click();
        });
        if (std::strcmp(mode, "fail") == 0)
            throw EConvertError(u"'x' is not a valid floating point value");
        if (std::strcmp(mode, "fail-untraced") == 0) {
            try {
                throw std::runtime_error("caught");
            } catch (const std::runtime_error &) {
            }
            std::rethrow_exception(std::make_exception_ptr(std::runtime_error("boom")));
        }
        auto *window = new TForm1;
        QTimer::singleShot(0, window, [window] {
            std::fputs(window->isVisible() ? "shown\n" : "not shown\n", stdout);
            window->close();
        });
        return window;
    });
}
