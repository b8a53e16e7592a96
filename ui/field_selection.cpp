#include "field_selection.h"

#include <QEvent>
#include <QLineEdit>
#include <QPalette>

namespace {

/// Keeps the inactive selection colours equal to the field's own background and text colours,
/// also after the palette of the field, the window or the desktop changes.
class InactiveSelection : public QObject
{
public:
    explicit InactiveSelection(QLineEdit *field)
        : QObject(field)
        , field_(field)
    {
        apply();
        field->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == field_ && event->type() == QEvent::PaletteChange)
            apply();
        return QObject::eventFilter(watched, event);
    }

private:
    void apply()
    {
        const QPalette current = field_->palette();
        const QColor background = current.color(QPalette::Inactive, QPalette::Base);
        const QColor text = current.color(QPalette::Inactive, QPalette::Text);
        // Setting the palette raises another PaletteChange, which then finds nothing to do.
        if (current.color(QPalette::Inactive, QPalette::Highlight) == background
            && current.color(QPalette::Inactive, QPalette::HighlightedText) == text)
            return;
        // Only these two colours are the field's own; every other one still follows the window
        // and the desktop.
        QPalette own;
        own.setColor(QPalette::Inactive, QPalette::Highlight, background);
        own.setColor(QPalette::Inactive, QPalette::HighlightedText, text);
        field_->setPalette(own);
    }

    QLineEdit *field_;
};

} // namespace

void hideSelectionWhileInactive(QLineEdit *field)
{
    new InactiveSelection(field);
}
