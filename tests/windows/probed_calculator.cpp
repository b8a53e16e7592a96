// The calculator with a probe inside it, for scripts/test-windows.sh under wine.
//
// The program starts through the calculator's own entry sequence (application object, regional
// settings, arithmetic environment, main window) and then a probe, driven by timers on the GUI
// thread, writes one JSON object a line into $COMPOUND_PROBE_DIR/probe.jsonl:
//   - the window: its caption (Qt's and the native window's text), frame and client rectangles,
//     the screen, and every control of the client area with its class, parent, geometry, text,
//     hint and font;
//   - "Load test defaults" then "Calculate Total": the eleven fields after each;
//   - a run of input errors: every box that appears (caption, text, icon, buttons), each
//     dismissed with a key, and the fields afterwards; then a failure box;
//   - "Print results" twice, when $COMPOUND_PROBE_PRINT is set: the native print dialog (found
//     among this thread's windows), cancelled the first time and confirmed the second.
// Where a picture is wanted it writes {"event":"shot","name":N} and waits until N.done exists in
// the same folder: the script takes the screenshot from the X server and creates that file.
// The last line is {"event":"end"}; the program then closes its window and exits.

#include "calculator_values.h"
#include "date_text.h"
#include "edit_field.h"
#include "entry_sequence.h"
#include "main_window.h"
#include "regional_settings.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QWindow>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

#include <functional>
#include <utility>

/// The one main window, as in main.cpp.
TForm1 *Form1 = nullptr;

namespace {

QJsonObject rect(const QRect &r)
{
    return { { "x", r.x() }, { "y", r.y() }, { "w", r.width() }, { "h", r.height() } };
}

#ifdef Q_OS_WIN
QString windowText(HWND window)
{
    wchar_t text[512] = {};
    const int length = GetWindowTextW(window, text, 512);
    return QString::fromWCharArray(text, length);
}

QString className(HWND window)
{
    wchar_t name[256] = {};
    const int length = GetClassNameW(window, name, 256);
    return QString::fromWCharArray(name, length);
}

#endif

/// The text of the widget's native window: what the task bar and the title bar show.
QString nativeCaption(QWidget *widget)
{
#ifdef Q_OS_WIN
    return windowText(reinterpret_cast<HWND>(widget->winId()));
#else
    return widget->windowTitle();
#endif
}

/// The widget's native window with its frame, in screen coordinates.
QRect nativeFrame(QWidget *widget)
{
#ifdef Q_OS_WIN
    RECT frame {};
    GetWindowRect(reinterpret_cast<HWND>(widget->winId()), &frame);
    return QRect(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
#else
    return widget->frameGeometry();
#endif
}

/// The native window's class: the platform's own for Qt's windows.
QString nativeClass(QWidget *widget)
{
#ifdef Q_OS_WIN
    return className(reinterpret_cast<HWND>(widget->winId()));
#else
    Q_UNUSED(widget);
    return QString();
#endif
}

class Probe : public QObject
{
public:
    explicit Probe(TForm1 *form)
        : form_(form)
        , folder_(QDir::fromNativeSeparators(qEnvironmentVariable("COMPOUND_PROBE_DIR")))
        , log_(folder_ + QStringLiteral("/probe.jsonl"))
    {
        log_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
        boxWatch_.setInterval(100);
        boxWatch_.callOnTimeout(this, [this] { watchBoxes(); });
        boxWatch_.start();
        steps_ = {
            [this] { waitForWindow(); },
            [this] { reportWindow(); },
            [this] { shot(QStringLiteral("window")); },
            [this] { click(form_->Button5, QStringLiteral("Load test defaults")); },
            [this] { click(form_->Button1, QStringLiteral("Calculate Total")); },
            [this] { shot(QStringLiteral("results")); },
            [this] { inputErrors(); },
            [this] { click(form_->Button1, QStringLiteral("Calculate Total, empty fields")); },
            [this] { failureBox(); },
            [this] { click(form_->Button1, QStringLiteral("Calculate Total, 0 times a year")); },
            [this] { printRuns(); },
            [this] { finish(); },
        };
        QTimer::singleShot(0, this, [this] { next(); });
    }

private:
    void write(const QJsonObject &object)
    {
        log_.write(QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n');
        log_.flush();
    }

    void next()
    {
        if (step_ < steps_.size())
            steps_[step_++]();
    }

    void later(int milliseconds = 200)
    {
        QTimer::singleShot(milliseconds, this, [this] { next(); });
    }

    QJsonArray fields() const
    {
        QJsonArray texts;
        for (int field = 1; field <= 11; ++field)
            texts.append(QString::fromStdU16String(form_->text(field)));
        return texts;
    }

    void waitForWindow()
    {
        QElapsedTimer waited;
        waited.start();
        while (!(form_->isVisible() && form_->windowHandle() && form_->windowHandle()->isExposed()
            && form_->isActiveWindow())
            && waited.elapsed() < 20000)
            QTest::qWait(100);
        // The first layout pass and paint.
        QTest::qWait(500);
        later(0);
    }

    void reportWindow()
    {
        QJsonArray controls;
        QWidget *clientArea = form_->findChild<QWidget *>(QStringLiteral("clientArea"));
        for (QWidget *widget : clientArea->findChildren<QWidget *>()) {
            if (widget->objectName().isEmpty() || widget->objectName().startsWith(u"qt_"))
                continue;
            QJsonObject control {
                { "name", widget->objectName() },
                { "parent", widget->parentWidget()->objectName() },
                { "geometry", rect(widget->geometry()) },
                { "global", rect(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size())) },
                { "visible", widget->isVisible() },
                { "hint", widget->toolTip() },
                { "font_pixels", widget->font().pixelSize() },
                { "bold", widget->font().bold() },
                { "family", widget->font().family() },
            };
            if (auto *label = qobject_cast<QLabel *>(widget)) {
                control["kind"] = QStringLiteral("label");
                control["text"] = label->text();
            } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
                control["kind"] = QStringLiteral("button");
                control["text"] = button->text();
            } else if (auto *field = qobject_cast<EditField *>(widget)) {
                control["kind"] = QStringLiteral("field");
                control["text"] = field->text();
            } else if (qobject_cast<QFrame *>(widget)) {
                control["kind"] = QStringLiteral("panel");
                control["text"] = QString();
            } else {
                control["kind"] = QString::fromLatin1(widget->metaObject()->className());
            }
            controls.append(control);
        }
        const QScreen *screen = form_->screen();
        write({
            { "event", "window" },
            { "caption", form_->windowTitle() },
            { "native_caption", nativeCaption(form_) },
            { "native_class", nativeClass(form_) },
            { "frame", rect(nativeFrame(form_)) },
            { "client", rect(form_->rect()) },
            { "client_area", rect(clientArea->geometry()) },
            { "screen", rect(screen->geometry()) },
            { "available", rect(screen->availableGeometry()) },
            { "dpi", screen->logicalDotsPerInch() },
            { "focus", QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                   : QString() },
            { "platform", QGuiApplication::platformName() },
            { "style", QApplication::style()->name() },
            { "controls", controls },
        });
        later(0);
    }

    // Asks the script for a screenshot named `name` and waits, 30 s at most, until it is taken.
    void takeShot(const QString &name)
    {
        write({ { "event", "shot" }, { "name", name } });
        const QString done = folder_ + u'/' + name + QStringLiteral(".done");
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(done) && waited.elapsed() < 30000)
            QTest::qWait(100);
    }

    void shot(const QString &name)
    {
        takeShot(name);
        later(0);
    }

    /// Clicks a button as the mouse does; the click returns once its handler is done, including
    /// any modal box it showed, which watchBoxes() answers meanwhile.
    void click(QPushButton *button, const QString &what)
    {
        write({ { "event", "click" }, { "button", button->objectName() }, { "what", what } });
        QTest::mouseClick(button, Qt::LeftButton);
        write({ { "event", "clicked" }, { "button", button->objectName() }, { "what", what },
            { "fields", fields() }, { "error_flag", calculatorValues().ErrorFlag } });
        later();
    }

    void inputErrors()
    {
        for (EditField *field : { form_->Edit1, form_->Edit2, form_->Edit3, form_->Edit4,
                 form_->Edit5, form_->Edit6, form_->Edit7, form_->Edit8, form_->Edit9,
                 form_->Edit10, form_->Edit11 })
            field->setText(QString());
        // Each box is answered with another key: Enter, Escape, Space and Enter.
        keys_ = { Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space, Qt::Key_Return };
        shotOfFirstBox_ = QStringLiteral("message-dialog");
        later(0);
    }

    void failureBox()
    {
        QTest::mouseClick(form_->Button5, Qt::LeftButton); // the example
        form_->Edit4->setText(QStringLiteral("0"));
        keys_ = { Qt::Key_Return };
        shotOfFirstBox_ = QStringLiteral("failure-box");
        later(0);
    }

    /// Answers every Qt modal box that is up: reports it, asks for its picture when one is
    /// wanted, and dismisses it with the next key in keys_ (Enter when none is left).
    void watchBoxes()
    {
        if (answering_)
            return;
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == lastBox_)
            return;
        answering_ = true;
        lastBox_ = box;
        QTest::qWait(300);
        QJsonArray buttons;
        for (QAbstractButton *button : box->buttons())
            buttons.append(button->text());
        write({ { "event", "box" }, { "caption", box->windowTitle() },
            { "native_caption", nativeCaption(box) }, { "text", box->text() },
            { "icon", int(box->icon()) }, { "buttons", buttons },
            { "owner", box->parentWidget() ? box->parentWidget()->objectName() : QString() },
            { "geometry", rect(box->frameGeometry()) } });
        if (!shotOfFirstBox_.isEmpty())
            takeShot(std::exchange(shotOfFirstBox_, QString()));
        const Qt::Key key = keys_.isEmpty() ? Qt::Key_Return : keys_.takeFirst();
        write({ { "event", "key" }, { "key", QKeySequence(key).toString() } });
        // To the box's focus control, as a key press goes: the OK button.
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, key);
        answering_ = false;
    }

#ifdef Q_OS_WIN
    /// The native print dialog's window: a dialog (#32770) of this thread that is up.
    static HWND printDialogWindow()
    {
        HWND found = nullptr;
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND window, LPARAM result) -> BOOL {
                if (IsWindowVisible(window) && className(window) == QStringLiteral("#32770")) {
                    *reinterpret_cast<HWND *>(result) = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }

    static QJsonArray childTexts(HWND dialog)
    {
        QJsonArray texts;
        EnumChildWindows(
            dialog,
            [](HWND child, LPARAM list) -> BOOL {
                const QString text = windowText(child);
                if (!text.isEmpty() && IsWindowVisible(child))
                    reinterpret_cast<QJsonArray *>(list)->append(
                        className(child) + QStringLiteral(": ") + text);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&texts));
        return texts;
    }

    void printRuns()
    {
        if (qEnvironmentVariableIsEmpty("COMPOUND_PROBE_PRINT")) {
            later(0);
            return;
        }
        QTest::mouseClick(form_->Button5, Qt::LeftButton);
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        printDialogAnswers_ = { IDCANCEL, IDOK };
        printRun();
    }

    void printRun()
    {
        if (printDialogAnswers_.isEmpty()) {
            later(0);
            return;
        }
        const int answer = printDialogAnswers_.first();
        // The dialog runs its own modal loop inside the click; a timer answers it meanwhile.
        QTimer::singleShot(500, this, [this] { answerPrintDialog(); });
        write({ { "event", "click" }, { "button", "Button6" },
            { "what", answer == IDOK ? "Print results, then Print" : "Print results, then Cancel" } });
        QTest::mouseClick(form_->Button6, Qt::LeftButton);
        write({ { "event", "clicked" }, { "button", "Button6" }, { "answered", answered_ },
            { "fields", fields() } });
        answered_ = false;
        printDialogAnswers_.removeFirst();
        QTimer::singleShot(500, this, [this] { printRun(); });
    }

    void answerPrintDialog()
    {
        const HWND dialog = printDialogWindow();
        if (!dialog) {
            if (++printDialogPolls_ < 100) {
                QTimer::singleShot(200, this, [this] { answerPrintDialog(); });
                return;
            }
            write({ { "event", "print_dialog" }, { "found", false } });
            return;
        }
        printDialogPolls_ = 0;
        RECT frame {};
        GetWindowRect(dialog, &frame);
        const int answer = printDialogAnswers_.first();
        write({ { "event", "print_dialog" }, { "found", true }, { "caption", windowText(dialog) },
            { "owner_is_window", GetWindow(dialog, GW_OWNER) == reinterpret_cast<HWND>(form_->winId()) },
            { "geometry", rect(QRect(frame.left, frame.top, frame.right - frame.left,
                              frame.bottom - frame.top)) },
            { "controls", childTexts(dialog) } });
        if (answer == IDCANCEL) {
            // One picture of the dialog, taken while it waits.
            write({ { "event", "shot" }, { "name", "print-dialog" } });
            waitForShot(QStringLiteral("print-dialog"), [this, dialog] {
                write({ { "event", "print_dialog_answer" }, { "answer", "Cancel" } });
                answered_ = true;
                PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            });
        } else {
            write({ { "event", "print_dialog_answer" }, { "answer", "Print" } });
            answered_ = true;
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                LPARAM(GetDlgItem(dialog, IDOK)));
        }
    }

    /// Polls (without a nested loop: the dialog's own loop dispatches the timers) until the
    /// script has taken the picture.
    void waitForShot(const QString &name, std::function<void()> then, int polls = 0)
    {
        if (QFile::exists(folder_ + u'/' + name + QStringLiteral(".done")) || polls > 300) {
            then();
            return;
        }
        QTimer::singleShot(100, this, [this, name, then, polls] { waitForShot(name, then, polls + 1); });
    }

#else
    void printRuns()
    {
        later(0); // the native print dialog is Windows'
    }

#endif

    void finish()
    {
        write({ { "event", "end" }, { "error_flag", calculatorValues().ErrorFlag },
            { "today", QString::fromStdU16String(shortDateText(todaysDate(), regionalSettings())) } });
        log_.close();
        form_->close();
    }

    TForm1 *form_;
    QString folder_;
    QFile log_;
    QTimer boxWatch_;
    QList<std::function<void()>> steps_;
    qsizetype step_ = 0;
    QList<Qt::Key> keys_;
    QString shotOfFirstBox_;
    bool answering_ = false;
    QPointer<QMessageBox> lastBox_;
#ifdef Q_OS_WIN
    QList<int> printDialogAnswers_;
#endif
    int printDialogPolls_ = 0;
    bool answered_ = false;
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
