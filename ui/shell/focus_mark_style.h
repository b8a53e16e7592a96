#pragma once

#include <QProxyStyle>

/// The application's widget style with a plainly visible keyboard focus on push buttons, as an
/// ordinary push button shows it: the button that has the focus gets its style's focused frame
/// and a dotted focus rectangle just inside its edge, whether the focus came by keyboard, by
/// mouse or with the window. On Windows the rectangle is the one its style draws, the system's
/// own mark. Everything else is drawn by the style it wraps.
class FocusMarkStyle : public QProxyStyle
{
    Q_OBJECT
public:
    /// Wraps the style named key (the application's own when key is empty).
    explicit FocusMarkStyle(const QString &key = QString());

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
};
