// The real program (its entry sequence, main window, print dialog and failure box) with a probe
// that a test script asks, line by line on standard input, what is on the screen. The script
// itself acts as a person would, with xdotool on the X server; the probe only looks.
//
// Commands, each answered by lines ending with "end":
//   where NAME      where to click the visible control named NAME (its object name, or its text
//                   without "&") in the active window: its centre, or a check box's or radio
//                   button's box; in screen pixels: "at X Y", or "none"
//   wait CLASS      waits up to 20 s until the active window is of class CLASS (TForm1,
//                   QPrintDialog, QMessageBox, QPrintPropertiesDialog, ...) and keeps its place,
//                   then answers "ok" with a report of that window, or "timeout" with the
//                   report of the window there is instead
//   report          the report of the active window: "window CLASS", then for a print dialog
//                   "queues: A,B" (the printers it lists) and "queue: A" (the one chosen), for
//                   a message box "text: ...", and one line for each control a person can see:
//                   "control CLASS NAME enabled|disabled checked|- TEXT"
//   printer         "printer: NAME" of the program's current printer, or "printer: none", and
//                   "ascent: POINTS", the ascent of the report's font on it; asked after a
//                   print, as with no current printer it looks the default printer up

#include "entry_sequence.h"
#include "main_window.h"
#include "printer.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QSocketNotifier>
#include <QTabBar>
#include <QTimer>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

namespace {

void say(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

/// The window a person is looking at: the modal one, else the active one, else the main window.
QWidget *activeWindow()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->inherits("TForm1"))
            return top;
    return nullptr;
}

QString className(const QWidget *widget)
{
    return QString::fromLatin1(widget ? widget->metaObject()->className() : "none");
}

QString textOf(const QWidget *widget)
{
    QString text;
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        text = button->text();
    else if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        text = combo->currentText();
    else if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(widget))
        text = spin->text();
    else if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        text = edit->text();
    return text.remove(u'&');
}

/// The controls a person can see and use in a window: buttons, lists, spin boxes, fields, tabs.
QList<QWidget *> controlsOf(QWidget *window)
{
    QList<QWidget *> controls;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(window))
            continue;
        const bool inSpinBox = qobject_cast<QAbstractSpinBox *>(widget->parentWidget());
        if (qobject_cast<QAbstractButton *>(widget) || qobject_cast<QComboBox *>(widget)
            || qobject_cast<QAbstractSpinBox *>(widget) || qobject_cast<QTabBar *>(widget)
            || (qobject_cast<QLineEdit *>(widget) && !inSpinBox))
            controls << widget;
    }
    return controls;
}

QWidget *findControl(QWidget *window, const QString &name)
{
    if (!window)
        return nullptr;
    for (QWidget *control : controlsOf(window))
        if (control->objectName() == name || textOf(control) == name)
            return control;
    return nullptr;
}

void report(QWidget *window)
{
    say(QStringLiteral("window ") + className(window));
    if (!window)
        return;
    if (auto *dialog = qobject_cast<QPrintDialog *>(window)) {
        if (auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"))) {
            QStringList queues;
            for (int i = 0; i < printers->count(); ++i)
                queues << printers->itemText(i);
            say(QStringLiteral("queues: ") + queues.join(u','));
            say(QStringLiteral("queue: ") + printers->currentText());
        }
    }
    if (auto *box = qobject_cast<QMessageBox *>(window))
        say(QStringLiteral("text: ") + box->text());
    for (QWidget *control : controlsOf(window)) {
        const auto *button = qobject_cast<QAbstractButton *>(control);
        say(QStringLiteral("control %1 %2 %3 %4 %5")
                .arg(className(control),
                    control->objectName().isEmpty() ? "-" : control->objectName(),
                    control->isEnabled() ? "enabled" : "disabled",
                    button && button->isChecked() ? "checked" : "-", textOf(control)));
    }
}

void waitFor(const QString &wanted)
{
    QElapsedTimer elapsed;
    elapsed.start();
    auto *poll = new QTimer;
    // A window manager may still move a window that has just been shown: it is reported once
    // it has kept its place for a few polls, so that the places reported are where it stays.
    auto steady = std::make_shared<int>(0);
    auto lastPlace = std::make_shared<QRect>();
    QObject::connect(poll, &QTimer::timeout, [poll, wanted, elapsed, steady, lastPlace] {
        QWidget *window = activeWindow();
        const bool there = window && className(window) == wanted && window->isVisible();
        if (there) {
            const QRect place(window->mapToGlobal(QPoint(0, 0)), window->size());
            *steady = place == *lastPlace ? *steady + 1 : 0;
            *lastPlace = place;
        }
        if ((!there || *steady < 4) && elapsed.elapsed() < 20000)
            return;
        poll->stop();
        poll->deleteLater();
        say(there ? QStringLiteral("ok") : QStringLiteral("timeout ") + className(window));
        report(window);
        say(QStringLiteral("end"));
    });
    poll->start(50);
}

void command(const QString &line)
{
    const QString verb = line.section(u' ', 0, 0);
    const QString argument = line.section(u' ', 1);
    if (verb == QLatin1String("wait")) {
        waitFor(argument);
        return;
    }
    if (verb == QLatin1String("where")) {
        QWidget *control = findControl(activeWindow(), argument);
        if (control) {
            // A check box or radio button takes clicks only on its box and label, which may be
            // far narrower than the button: the box is where a person clicks.
            const bool box
                = qobject_cast<QCheckBox *>(control) || qobject_cast<QRadioButton *>(control);
            const QPoint point = control->mapToGlobal(box
                    ? QPoint(qMin(8, control->width() / 2), control->height() / 2)
                    : control->rect().center());
            say(QStringLiteral("at %1 %2").arg(point.x()).arg(point.y()));
        } else {
            say(QStringLiteral("none"));
        }
    } else if (verb == QLatin1String("report")) {
        report(activeWindow());
    } else if (verb == QLatin1String("printer")) {
        try {
            QPrinter &printer = Printer().current();
            say(QStringLiteral("printer: ") + printer.printerName());
            const QFontMetricsF metrics(Printer().font(), &printer);
            say(QStringLiteral("ascent: %1").arg(metrics.ascent() * 72.0 / printer.resolution()));
        } catch (...) {
            say(QStringLiteral("printer: none"));
        }
    } else {
        say(QStringLiteral("unknown command ") + verb);
    }
    say(QStringLiteral("end"));
}

} // namespace

int main(int argc, char **argv)
{
    return runEntrySequence(argc, argv, [] {
        auto *window = new TForm1;
        auto *input = new QSocketNotifier(0, QSocketNotifier::Read, window);
        QObject::connect(input, &QSocketNotifier::activated, window, [input] {
            std::string line;
            if (!std::getline(std::cin, line)) {
                input->setEnabled(false);
                QApplication::exit(0);
                return;
            }
            command(QString::fromStdString(line));
        });
        return window;
    });
}
