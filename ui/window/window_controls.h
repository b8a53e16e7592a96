#pragma once

#include <QPushButton>

// The button whose keyboard behaviour the window relies on and Qt does not give by default; the
// fields are EditField (edit_field.h).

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
