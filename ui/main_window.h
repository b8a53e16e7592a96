#pragma once

#include <QWidget>

// Placeholder until the window's controls land: the one main window of the program.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
};
