#include "focus_mark_style.h"

#include <QPainter>
#include <QStyleOption>

FocusMarkStyle::FocusMarkStyle(const QString &key)
    : QProxyStyle(key)
{
}

void FocusMarkStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
    QPainter *painter, const QWidget *widget) const
{
    const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
    if (element == PE_PanelButtonCommand && button && (button->state & State_HasFocus)) {
        // Styles such as Fusion draw a button's focused frame only after a Tab; the button that
        // has the focus is the one Space and Enter click, however it got the focus.
        QStyleOptionButton focused = *button;
        focused.state |= State_KeyboardFocusChange;
        QProxyStyle::drawPrimitive(element, &focused, painter, widget);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

#ifdef Q_OS_WIN

void FocusMarkStyle::drawControl(ControlElement element, const QStyleOption *option,
    QPainter *painter, const QWidget *widget) const
{
    // Windows' own mark, the dotted focus rectangle that its style draws with the system's
    // pattern: Windows hides it until the keyboard is used, but the focused button is the one
    // Space and Enter click from the start, so it is always shown.
    const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
    if (element == CE_PushButton && button && (button->state & State_HasFocus)) {
        QStyleOptionButton focused = *button;
        focused.state |= State_KeyboardFocusChange;
        QProxyStyle::drawControl(element, &focused, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

#else

void FocusMarkStyle::drawControl(ControlElement element, const QStyleOption *option,
    QPainter *painter, const QWidget *widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
    if (element != CE_PushButton || !button || !(button->state & State_HasFocus)
        || (button->features & QStyleOptionButton::Flat))
        return;
    // The classic dotted focus rectangle just inside the frame. It is drawn here rather than by
    // the classic style, whose dot pattern stays one device pixel fine on a doubled screen: these
    // dots are a pixel of the layout, so they grow with the scale. Dark dots on a light face,
    // light ones on a dark face.
    const QRect inside = subElementRect(SE_PushButtonFocusRect, button, widget);
    const QColor face = button->palette.color(QPalette::Button);
    QPen dots(face.value() >= 128 ? Qt::black : Qt::white, 1);
    dots.setDashPattern({ 1, 1 });
    dots.setCapStyle(Qt::FlatCap);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(dots);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(inside).adjusted(0.5, 0.5, -0.5, -0.5));
    painter->restore();
}

#endif
