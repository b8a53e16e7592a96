// Prints one line in the face named on the command line on the default printer, through Qt's
// Windows print engine and nothing of the calculator: "print_face FACE". It shows whether a fault
// while printing lies with the face and the printer driver rather than with the calculator
// (tests/windows/print_without_tahoma.sh). "print_face --printable FACE" draws with the font the
// report would take instead (printableFont). Prints the face Qt resolved and "printed" at the end.
#include "printable_font.h"

#include <QApplication>
#include <QFontInfo>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cstdio>
#include <string_view>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const bool printable = argc == 3 && argv[1] == std::string_view("--printable");
    if (argc != 2 && !printable) {
        std::fprintf(stderr, "usage: print_face [--printable] FACE\n");
        return 2;
    }
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    QPainter painter;
    if (!painter.begin(&printer)) {
        std::fprintf(stderr, "print_face: the default printer cannot be opened\n");
        return 1;
    }
    QFont font(QString::fromLocal8Bit(argv[argc - 1]), 12);
    if (printable)
        font = printableFont(font);
    painter.setFont(font);
    std::printf("face asked: %s%s, resolved: %s\n", argv[argc - 1], printable ? " (printable)" : "",
        qPrintable(QFontInfo(font).family()));
    std::fflush(stdout);
    painter.drawText(QPoint(200, 200), QStringLiteral("Total in Bank 5851.562"));
    painter.end();
    std::printf("printed\n");
    return 0;
}
