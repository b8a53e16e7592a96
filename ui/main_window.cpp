/*
 * Gives the window its title and a starting size of 653 by 479, which is not fixed.
 */
#include "main_window.h"

TForm1::TForm1(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Compound interest"));
    resize(613 + 40, 439 + 40);
}
