// A keystroke at the end of a text of ten million characters, and the paste that puts the text
// into an empty field, each timed with the repaint that follows, for digits, Hebrew words and a
// mix of Hebrew, figures and Latin. Prints the paste time and the median, 99th percentile and
// slowest of 200 keystrokes (the first, which lays out and caches the glyphs, is the slowest).
//   QT_QPA_PLATFORM=offscreen field_keystroke_bench

#include "design_font.h"
#include "edit_field.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QString repeated(const QString &piece, int size)
{
    QString text;
    text.reserve(size + piece.size());
    while (text.size() < size)
        text += piece;
    text.truncate(size);
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    registerDesignFace();
    QWidget window;
    window.setFont(designFont(8));
    EditField field(&window);
    field.setGeometry(10, 10, 200, 24);
    window.show();
    QApplication::processEvents();
    field.setFocus(Qt::MouseFocusReason);
    const struct
    {
        const char *name;
        QString piece;
        QString key;
    } rows[] = {
        { "digits", QStringLiteral("1234567890"), QStringLiteral("7") },
        { "Hebrew words", QStringLiteral("שלום עולם "), QStringLiteral("ש") },
        { "mixed", QStringLiteral("שלום 5851.562 abc "), QStringLiteral("x") },
    };
    std::printf(
        "%-14s %9s %15s %15s %15s\n", "text", "paste ms", "keystroke ms", "99th ms", "slowest ms");
    for (const auto &row : rows) {
        QGuiApplication::clipboard()->setText(repeated(row.piece, 10'000'000));
        field.setText(QString());
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        field.paste();
        field.repaint();
        const qint64 paste = timer.elapsed();
        std::vector<qint64> times;
        for (int i = 0; i < 200; ++i) {
            timer.restart();
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, row.key);
            QApplication::sendEvent(&field, &press);
            field.repaint();
            times.push_back(timer.nsecsElapsed());
        }
        std::sort(times.begin(), times.end());
        std::printf("%-14s %9lld %15.3f %15.3f %15.3f\n", row.name, paste,
            times[times.size() / 2] / 1e6, times[times.size() * 99 / 100] / 1e6,
            times.back() / 1e6);
    }
    return 0;
}
