/*
 * Turns the stored rows into live widgets under the client area. buildControls follows
 * creationOrder(), which puts a panel ahead of its children, so a parent can be looked up by name
 * when its child is made. Captions and the tab chain come after that, once all widgets exist.
 * layoutReferences then pairs each widget with its row's geometry, font size and sizing rule. Rows
 * are borrowed from the static tables; widgets belong to their Qt parents.
 */
#include "window_builder.h"

#include "design_font.h"
#include "edit_field.h"
#include "window_controls.h"
#include "window_layout.h"

#include <QFrame>
#include <QHash>
#include <QLabel>

namespace {

QColor textColour(TextColour colour)
{
    switch (colour) {
    case TextColour::White:
        return QColor(255, 255, 255);
    case TextColour::Aqua:
        return QColor(0, 255, 255);
    case TextColour::WindowText:
        break;
    }
    // An invalid QColor means no fixed colour; the label rows in the tables all name White or
    // Aqua.
    return {};
}

QWidget *createLabel(const ControlRow &row, QWidget *parent)
{
    auto *label = new QLabel(QString::fromUtf8(row.caption), parent);
    // Plain text from the top-left corner; no access keys, no wrapping. A label paints no
    // background, so its text lies straight on the teal beneath it.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(designFont(row.font.points, row.font.bold));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, textColour(row.font.colour));
    label->setPalette(palette);
    return label;
}

QWidget *createPanel(QWidget *parent)
{
    // A 1-pixel raised bevel and no background of its own: the window's teal shows through.
    auto *panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    return panel;
}

QWidget *createControl(const ControlRow &row, QWidget *parent)
{
    switch (row.kind) {
    case ControlKind::Label:
        return createLabel(row, parent);
    case ControlKind::Field:
        return new EditField(parent);
    case ControlKind::Button: {
        auto *button = new PushButton(parent);
        button->setText(QString::fromUtf8(row.caption));
        return button;
    }
    case ControlKind::Panel:
        return createPanel(parent);
    }
    return nullptr;
}

Sizing sizingOf(const ControlRow &row)
{
    if (row.kind == ControlKind::Field)
        return Sizing::FitsFont;
    // Label9 is marked fixedSize and so falls through to Scaled with the buttons and panels; the
    // other labels grow to fit their captions.
    if (row.kind == ControlKind::Label && !row.fixedSize)
        return Sizing::FitsCaption;
    return Sizing::Scaled;
}

// What a screen reader announces: a field by the caption below it (the label also names the
// field as its buddy), a button by its caption; the hint, where there is one, as the description.
void describeForAssistiveTechnology(const std::vector<BuiltControl> &built,
    const QHash<QString, QWidget *> &byName)
{
    for (const BuiltControl &control : built) {
        const ControlRow &row = *control.row;
        if (row.kind == ControlKind::Field) {
            const std::string_view labelName = captionLabelOf(row.name);
            // The view carries its own length, so the size is passed along. A field without a
            // caption label gives an empty name, the lookup returns null, and only the description
            // below is set.
            auto *label = qobject_cast<QLabel *>(
                byName.value(QString::fromLatin1(labelName.data(), labelName.size())));
            if (label) {
                label->setBuddy(control.widget);
                control.widget->setAccessibleName(label->text());
            }
        } else if (row.kind == ControlKind::Button) {
            control.widget->setAccessibleName(QString::fromUtf8(row.caption));
        } else {
            continue;
        }
        control.widget->setAccessibleDescription(QString::fromUtf8(row.hint));
    }
}

} // namespace

std::vector<BuiltControl> buildControls(QWidget *clientArea)
{
    QHash<QString, QWidget *> byName;
    std::vector<BuiltControl> built;
    for (const ControlRow *row : creationOrder()) {
        const QString parentName = QString::fromLatin1(row->parent);
        // The parent must already be in byName: an unknown name would yield null, and the control
        // would become a window of its own.
        QWidget *parent = parentName.isEmpty() ? clientArea : byName.value(parentName);
        QWidget *control = createControl(*row, parent);
        control->setObjectName(QString::fromLatin1(row->name));
        control->setGeometry(row->geometry);
        if (*row->hint)
            control->setToolTip(QString::fromUtf8(row->hint));
        byName.insert(control->objectName(), control);
        built.push_back({ row, control });
    }

    // Runs after the loop so that a field finds its label whichever of the two was created first.
    describeForAssistiveTechnology(built, byName);

    QWidget *previous = nullptr;
    // Links neighbours pair by pair, front to back: A to B, then B to C. The first control has no
    // predecessor and only starts the chain.
    for (const ControlRow *row : keyboardOrder()) {
        QWidget *control = byName.value(QString::fromLatin1(row->name));
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
    return built;
}

std::vector<LayoutReference> layoutReferences(const std::vector<BuiltControl> &controls)
{
    std::vector<LayoutReference> references;
    references.reserve(controls.size());
    for (const BuiltControl &control : controls) {
        // Geometry comes from the row, not the widget, so the reference stays the design rectangle
        // even if the widget has been resized.
        references.push_back({ control.widget, control.row->geometry, control.row->font.points,
            sizingOf(*control.row) });
    }
    return references;
}
