// The yardstick for the calculator's start-up: a bare Qt window with as many controls of each
// kind as the main window (24 labels, 11 fields, 6 buttons, 5 framed panels), placed at fixed
// positions, with nothing else: no layout tables, no own fonts, no proportional layout.

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal window"));
    window.resize(653, 479);

    for (int i = 0; i < 5; ++i) {
        auto *panel = new QFrame(&window);
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setGeometry(20 + 125 * i, 200, 120, 130);
    }
    for (int i = 0; i < 24; ++i) {
        auto *label = new QLabel(QStringLiteral("Label %1").arg(i + 1), &window);
        label->setGeometry(20 + 150 * (i % 4), 340 + 20 * (i / 4), 140, 13);
    }
    for (int i = 0; i < 11; ++i)
        (new QLineEdit(&window))->setGeometry(20 + 110 * (i % 5), 40 + 40 * (i / 5), 100, 21);
    for (int i = 0; i < 6; ++i) {
        auto *button = new QPushButton(QStringLiteral("Button %1").arg(i + 1), &window);
        button->setGeometry(20 + 100 * i, 160, 95, 33);
    }

    window.show();
    return application.exec();
}
