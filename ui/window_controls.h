#pragma once

#include <QLineEdit>
#include <QPushButton>

// The two controls whose keyboard behaviour the window relies on and Qt does not give by default.

/// A single-line field that selects its whole text when the focus is moved into it other than by
/// a mouse click (Tab, Shift+Tab, a program's setFocus), so typing replaces the old figure.
class EditField : public QLineEdit
{
    Q_OBJECT
public:
    explicit EditField(QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *event) override;
};

/// A push button that is clicked by Enter as well as by Space while it has the focus, and is never
/// a default button, so Enter in a field clicks nothing.
class PushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit PushButton(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
