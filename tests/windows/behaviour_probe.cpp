// The calculator with a probe of its Windows behaviours inside it, for
// tests/windows/behaviour_test.sh under wine. It starts through the calculator's own entry
// sequence and window, then checks, one after the other:
//   - the window first shown centred on the desktop, frame included;
//   - message dialogs and the failure box in the centre of the work area, with the main window
//     moved away from the centre;
//   - the size limit: the window made larger than the screen, its frame's corner dragged past the
//     screen (by the script), and maximised;
//   - the focused button's dotted focus rectangle;
//   - a real double click (the script's, through the X server) on a number in a field;
//   - the regional settings read anew when the system announces a change: the probe changes
//     them as the Region panel does and broadcasts WM_SETTINGCHANGE, then puts them back.
// Each check writes "ok  WHAT" or "FAILED  WHAT" with its figures into
// $COMPOUND_PROBE_DIR/behaviour.txt. Where it needs the script, it writes "ask NAME ARGS" into
// ask.txt in the same folder and waits until NAME.done exists. It ends with "end", then closes
// its window.

#include "date_text.h"
#include "edit_field.h"
#include "entry_sequence.h"
#include "main_window.h"
#include "regional_settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <qt_windows.h>

#include <cstdlib>
#include <string>

/// The one main window, as in main.cpp.
TForm1 *Form1 = nullptr;

namespace {

QRect nativeFrame(const QWidget *widget)
{
    RECT frame {};
    GetWindowRect(reinterpret_cast<HWND>(widget->winId()), &frame);
    return QRect(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
}

QString text(const QRect &r)
{
    return QStringLiteral("(%1,%2) %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

/// Where a window of `size` is centred in `area`, halves truncated.
QPoint centredIn(const QRect &area, const QSize &size)
{
    return { area.x() + area.width() / 2 - size.width() / 2,
        area.y() + area.height() / 2 - size.height() / 2 };
}

class Probe : public QObject
{
public:
    explicit Probe(TForm1 *form)
        : form_(form)
        , folder_(QString::fromLocal8Bit(qgetenv("COMPOUND_PROBE_DIR")))
        , results_(folder_ + QStringLiteral("/behaviour.txt"))
        , asks_(folder_ + QStringLiteral("/ask.txt"))
    {
        if (!results_.open(QIODevice::WriteOnly | QIODevice::Text)
            || !asks_.open(QIODevice::WriteOnly | QIODevice::Text)) {
            std::fprintf(stderr, "behaviour_probe: cannot write into %s\n", qPrintable(folder_));
            std::exit(2);
        }
        QTimer::singleShot(0, this, [this] { run(); });
    }

private:
    void check(bool passed, const QString &what)
    {
        results_.write(
            ((passed ? QStringLiteral("ok      ") : QStringLiteral("FAILED  ")) + what + u'\n')
                .toUtf8());
        results_.flush();
    }

    /// Asks the script to do `name` and waits, 60 s at most, until it says it is done.
    bool ask(const QString &name, const QString &arguments = QString())
    {
        asks_.write(QStringLiteral("ask %1 %2\n").arg(name, arguments).toUtf8());
        asks_.flush();
        const QString done = folder_ + u'/' + name + QStringLiteral(".done");
        QElapsedTimer waited;
        waited.start();
        while (!QFileInfo::exists(done) && waited.elapsed() < 60000)
            QTest::qWait(100);
        return QFileInfo::exists(done);
    }

    void run()
    {
        QElapsedTimer waited;
        waited.start();
        while (
            !(form_->isVisible() && form_->windowHandle()->isExposed() && form_->isActiveWindow())
            && waited.elapsed() < 20000)
            QTest::qWait(100);
        QTest::qWait(1000);
        windowCentred();
        focusRectangle();
        boxesCentred();
        sizeLimit();
        doubleClick();
        settingsChange();
        results_.write("end\n");
        results_.flush();
        form_->close();
    }

    void windowCentred()
    {
        const QScreen *screen = form_->screen();
        const QRect frame = nativeFrame(form_);
        const QPoint expected = centredIn(screen->virtualGeometry(), frame.size());
        const QMargins qt = form_->windowHandle()->frameMargins();
        check(frame.topLeft() == expected,
            QStringLiteral("the window first shown centred on the desktop %1: frame %2, corner "
                           "expected at (%3,%4); client %5x%6, Qt's frame margins %7 %8 %9 %10")
                .arg(text(screen->virtualGeometry()), text(frame))
                .arg(expected.x())
                .arg(expected.y())
                .arg(form_->width())
                .arg(form_->height())
                .arg(qt.left())
                .arg(qt.top())
                .arg(qt.right())
                .arg(qt.bottom()));
    }

    void focusRectangle()
    {
        // The focused button as the style paints it: along the top of its focus rectangle, the
        // dots alternate with the face, where a solid frame has one colour.
        QPushButton *button = form_->Button1;
        check(button->hasFocus(), QStringLiteral("Calculate Total has the focus at start"));
        const QImage image = button->grab().toImage();
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect focus
            = button->style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, button);
        const int dpr = int(image.devicePixelRatio());
        int changes = 0;
        for (int x = focus.left() + 2; x < focus.right() - 2; ++x) {
            const bool dark = qGray(image.pixel(x * dpr, focus.top() * dpr)) < 96;
            const bool nextDark = qGray(image.pixel((x + 1) * dpr, focus.top() * dpr)) < 96;
            changes += dark != nextDark ? 1 : 0;
        }
        check(changes >= (focus.width() - 4) / 2 - 2,
            QStringLiteral("the focused button's focus rectangle is dotted (%1 changes between "
                           "dot and face along its %2 px top)")
                .arg(changes)
                .arg(focus.width()));
    }

    void boxesCentred()
    {
        // The main window away from the centre, as a user may leave it.
        const HWND window = reinterpret_cast<HWND>(form_->winId());
        SetWindowPos(window, nullptr, 600, 250, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        QTest::qWait(500);
        const QRect workArea = form_->screen()->availableGeometry();
        int boxes = 0;
        QTimer watch;
        watch.setInterval(100);
        watch.callOnTimeout([&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box->property("probed").toBool())
                return;
            box->setProperty("probed", true);
            // Placed and painted.
            QTest::qWait(300);
            const QRect frame = nativeFrame(box);
            const QPoint expected = centredIn(workArea, frame.size());
            const QPoint off = frame.topLeft() - expected;
            check(std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1,
                QStringLiteral("box \"%1\" in the centre of the work area %2 with the main window "
                               "at %3: frame %4")
                    .arg(box->text().left(40), text(workArea), text(nativeFrame(form_)),
                        text(frame)));
            ++boxes;
            box->accept();
        });
        watch.start();
        // Empty fields: a message dialog for each input; then a failure (0 times a year).
        form_->Button1->click();
        QTest::qWait(500);
        form_->Button5->click();
        form_->setText(4, u"0");
        form_->Button1->click();
        QTest::qWait(500);
        watch.stop();
        check(boxes >= 2,
            QStringLiteral("message dialogs and a failure box appeared (%1)").arg(boxes));
    }

    void sizeLimit()
    {
        const HWND window = reinterpret_cast<HWND>(form_->winId());
        const QRect workArea = form_->screen()->availableGeometry();
        const QSize normalSize = nativeFrame(form_).size();
        // Pulled larger than the screen, as a drag of the frame's corner past it would.
        SetWindowPos(
            window, nullptr, 0, 0, workArea.width() + 300, workArea.height() + 300, SWP_NOZORDER);
        QTest::qWait(500);
        const QRect frame = nativeFrame(form_);
        check(frame.width() <= workArea.width() && frame.height() <= workArea.height(),
            QStringLiteral("the window made larger than the screen stays within the work area "
                           "%1: frame %2, maximum client size %3x%4")
                .arg(text(workArea), text(frame))
                .arg(form_->maximumWidth())
                .arg(form_->maximumHeight()));
        // A real drag of the frame's top-left corner, by the script through the X server, from
        // a window that reaches past the screen's bottom-right to the screen's top-left corner.
        form_->showNormal();
        QTest::qWait(300);
        SetWindowPos(window, nullptr, workArea.width() / 2, workArea.height() / 2,
            normalSize.width(), normalSize.height(), SWP_NOZORDER);
        QTest::qWait(500);
        const QRect start = nativeFrame(form_);
        if (ask(QStringLiteral("drag"),
                QStringLiteral("%1 %2 0 0").arg(start.left() + 2).arg(start.top() + 2))) {
            QTest::qWait(800);
            const QRect dragged = nativeFrame(form_);
            check(dragged.width() <= workArea.width() && dragged.height() <= workArea.height()
                    && dragged.size() != start.size(),
                QStringLiteral("the frame's corner dragged from %1 to the screen's corner: frame "
                               "%2, within the work area %3")
                    .arg(text(start), text(dragged), text(workArea)));
        } else {
            check(false, QStringLiteral("the script dragged the frame's corner"));
        }
        form_->showMaximized();
        QTest::qWait(800);
        const QRect client(form_->mapToGlobal(QPoint(0, 0)), form_->size());
        check(workArea.contains(client) && form_->width() >= workArea.width() - 16,
            QStringLiteral("maximised, the window fills the work area %1: client %2")
                .arg(text(workArea), text(client)));
        form_->showNormal();
        QTest::qWait(800);
    }

    void doubleClick()
    {
        EditField *field = form_->Edit2;
        form_->setText(2, u"9876.25");
        QTest::qWait(300);
        // Over the "25", right of the full stop.
        const QPoint point = field->mapToGlobal(field->cursorRectAt(6).center());
        if (!ask(QStringLiteral("dclick"), QStringLiteral("%1 %2").arg(point.x()).arg(point.y()))) {
            check(false, QStringLiteral("the script double-clicked the field"));
            return;
        }
        QTest::qWait(500);
        check(field->selectedText() == QStringLiteral("9876.25"),
            QStringLiteral("a double click on \"25\" of \"9876.25\" selects \"%1\"")
                .arg(field->selectedText()));
    }

    /// One setting of the user's locale, as GetLocaleInfoW reads it.
    static std::wstring userSetting(LCTYPE type)
    {
        wchar_t value[256] = {};
        GetLocaleInfoW(LOCALE_USER_DEFAULT, type, value, 256);
        return value;
    }

    static void broadcastSettingChange()
    {
        // As the Region panel announces a change, to every top-level window.
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"),
            SMTO_ABORTIFHUNG, 5000, &ignored);
        QTest::qWait(300);
    }

    QString settingsNow(DateValue day) const
    {
        return QStringLiteral("4 January 2027 reads \"%1\", the decimal separator is \"%2\"")
            .arg(QString::fromStdU16String(shortDateText(day, regionalSettings())),
                QChar(regionalSettings().decimalSeparator));
    }

    void settingsChange()
    {
        // The Region panel sets the user's settings with SetLocaleInfoW, then announces them.
        // Wine keeps each process's settings once read, and only SetLocaleInfoW in the process
        // itself changes them there: so the probe sets them, as the panel would.
        const DateValue day = dateValue(2027, 1, 4);
        const struct
        {
            LCTYPE type;
            std::wstring changed;
            std::wstring old;
        } settings[] = {
            { LOCALE_SDECIMAL, L",", userSetting(LOCALE_SDECIMAL) },
            { LOCALE_SDATE, L".", userSetting(LOCALE_SDATE) },
            { LOCALE_SSHORTDATE, L"dd.MM.yyyy", userSetting(LOCALE_SSHORTDATE) },
        };
        const QString before = settingsNow(day);
        for (const auto &setting : settings)
            SetLocaleInfoW(LOCALE_USER_DEFAULT, setting.type, setting.changed.c_str());
        QTest::qWait(300);
        const QString unannounced = settingsNow(day);
        broadcastSettingChange();
        const QString announced = settingsNow(day);
        for (const auto &setting : settings)
            SetLocaleInfoW(LOCALE_USER_DEFAULT, setting.type, setting.old.c_str());
        broadcastSettingChange();
        const QString restored = settingsNow(day);
        check(announced
                    == QStringLiteral("4 January 2027 reads \"04.01.2027\", the decimal separator "
                                      "is \",\"")
                && unannounced == before && restored == before,
            QStringLiteral("regional settings read anew on WM_SETTINGCHANGE \"intl\": before, %1; "
                           "changed but not yet announced, %2; announced, %3; put back, %4")
                .arg(before, unannounced, announced, restored));
    }

    TForm1 *form_;
    QString folder_;
    QFile results_;
    QFile asks_;
};

} // namespace

int main(int argc, char **argv)
{
    return runEntrySequence(argc, argv, [] {
        Form1 = new TForm1;
        new Probe(Form1); // a child of nothing: it lives until the program ends
        return Form1;
    });
}
