#pragma once

#include <QMessageBox>

/// The platform's message box, opened with its frame in the centre of the work area of its
/// owner's screen (of the primary screen when it has no owner), wherever the owner stands; with
/// no window manager, the work area is the screen and there is no frame. An empty caption stays
/// empty.
class CentredMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void centre(const QMargins &frame);

    bool awaitingFrame_ = false;
    /// The box's frame as last known, or its stand-in.
    QMargins frame_;
};
