// Runs the program's entry sequence as compound-interest does, for the entry sequence test.
//   shell_startup_probe fail   creating the main window fails; the real start-up failure box is
//                              described on standard output and closed with OK
//   shell_startup_probe close  the real main window is created and closed once it shows

#include "shell_test_support.h"

#include "entry_sequence.h"
#include "exceptions.h"
#include "main_window.h"

#include <cstdio>
#include <cstring>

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
    const bool failing = argc > 1 && std::strcmp(argv[1], "fail") == 0;
    return runEntrySequence(argc, argv, [failing]() -> QWidget * {
        if (failing) {
            whenMessageBoxShows([](QMessageBox *box) {
                describe(shownBox(box));
                box->buttons()[0]->click();
            });
            throw EConvertError(u"'x' is not a valid floating point value");
        }
        auto *window = new TForm1;
        QTimer::singleShot(0, window, [window] {
            std::fputs(window->isVisible() ? "shown\n" : "not shown\n", stdout);
            window->close();
        });
        return window;
    });
}
