// What the edit field tests share: a field's state, keys, mouse steps and input-method events
// sent alike to a QLineEdit and an EditField side by side.
#pragma once

#include "design_font.h"
#include "edit_field.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QStyleHints>
#include <QTest>
#include <QTextCharFormat>
#include <QVBoxLayout>

#include <memory>
#include <optional>

using Keys = QList<QPair<int, Qt::KeyboardModifiers>>;

inline constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
inline constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;
inline constexpr Qt::KeyboardModifiers control = Qt::ControlModifier;

// A field's state as a user sees it.
struct State
{
    QString text;
    int cursor;
    QString selected;
    bool operator==(const State &) const = default;
};

inline char *toString(const State &state)
{
    const QString shown = state.text.size() > 60 ? state.text.left(20) + QStringLiteral("...(")
            + QString::number(state.text.size()) + QStringLiteral(")...") + state.text.right(20)
                                                 : state.text;
    return QTest::toString(
        QStringLiteral("'%1' caret %2 selected '%3'")
            .arg(shown)
            .arg(state.cursor)
            .arg(state.selected.size() > 60
                    ? QString::number(state.selected.size()) + QStringLiteral(" units")
                    : state.selected));
}

template<typename Field> State stateOf(const Field &field)
{
    return { field.text(), field.cursorPosition(), field.selectedText() };
}

template<typename Field> void type(Field &field, const Keys &keys, const QString &typed)
{
    for (const auto &[key, modifiers] : keys)
        QTest::keyClick(&field, Qt::Key(key), modifiers);
    if (!typed.isEmpty())
        QTest::keyClicks(&field, typed);
}

// What a mouse does, at the middle of a character of the text (or past its end), at a height in
// the field.
struct MouseStep
{
    enum Kind { Press, ShiftPress, Move, Release, Click, ShiftClick, DoubleClick } kind;
    int character;
    int y = 10;
};
using MouseSteps = QList<MouseStep>;

// Where each place of a field's text lies across it, from before the first character to after
// the last.
inline QList<int> placesOf(const EditField &field)
{
    QList<int> places;
    for (int i = 0; i <= field.text().size(); ++i)
        places.append(field.cursorRectAt(i).center().x());
    return places;
}

// The steps at the characters of a line whose places are `places`.
template<typename Field>
void sendMouse(Field &field, const MouseSteps &steps, const QList<int> &places)
{
    const int size = int(places.size()) - 1;
    for (const MouseStep &step : steps) {
        const int x = step.character >= size
            ? places.at(size) + 10
            : (places.at(step.character) + places.at(step.character + 1)) / 2;
        const QPoint point(x, step.y);
        switch (step.kind) {
        case MouseStep::Press:
        case MouseStep::ShiftPress:
            QTest::mousePress(
                &field, Qt::LeftButton, step.kind == MouseStep::ShiftPress ? shift : none, point);
            break;
        case MouseStep::Move:
            QTest::mouseMove(&field, point);
            break;
        case MouseStep::Release:
            QTest::mouseRelease(&field, Qt::LeftButton, {}, point);
            break;
        case MouseStep::Click:
        case MouseStep::ShiftClick:
            QTest::mouseClick(
                &field, Qt::LeftButton, step.kind == MouseStep::ShiftClick ? shift : none, point);
            break;
        case MouseStep::DoubleClick:
            // As a display sends it: a click, then a press that comes as a double click.
            QTest::mouseClick(&field, Qt::LeftButton, {}, point);
            QTest::mouseDClick(&field, Qt::LeftButton, {}, point);
            break;
        }
    }
}

// The steps at the characters of the text of `geometry`.
template<typename Field>
void sendMouse(Field &field, const MouseSteps &steps, const EditField &geometry)
{
    sendMouse(field, steps, placesOf(geometry));
}

// A window with a QLineEdit and an EditField side by side at the design font.
class Pair
{
public:
    Pair()
    {
        registerDesignFace();
        window_.setFont(designFont(8));
        auto *layout = new QVBoxLayout(&window_);
        layout->addWidget(&line_);
        layout->addWidget(&field_);
        line_.setMaxLength(std::numeric_limits<int>::max());
        for (QWidget *widget : { static_cast<QWidget *>(&line_), static_cast<QWidget *>(&field_) })
            widget->setFixedSize(97, 21);
        window_.show();
        window_.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window_));
    }
    QWidget window_;
    QLineEdit line_;
    EditField field_;
};

// An input method's event as a real one sends it: a preedit with its format and caret, a commit
// that may replace text around the caret, a selection.
struct ImEvent
{
    QString preedit;
    QString commit;
    int replacementStart = 0;
    int replacementLength = 0;
    std::optional<std::pair<int, int>> selection;
    int preeditCursor = 0;
};
using ImEvents = QList<ImEvent>;

inline ImEvent preedit(const QString &text, int cursor)
{
    return { text, QString(), 0, 0, std::nullopt, cursor };
}

inline ImEvent committing(const QString &text)
{
    ImEvent event;
    event.commit = text;
    return event;
}

inline void send(QWidget &field, const ImEvent &event)
{
    QList<QInputMethodEvent::Attribute> attributes;
    if (!event.preedit.isEmpty()) {
        QTextCharFormat underlined;
        underlined.setFontUnderline(true);
        attributes << QInputMethodEvent::Attribute(
            QInputMethodEvent::TextFormat, 0, int(event.preedit.size()), underlined);
        attributes << QInputMethodEvent::Attribute(
            QInputMethodEvent::Cursor, event.preeditCursor, 1, QVariant());
    }
    if (event.selection) {
        attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Selection,
            event.selection->first, event.selection->second, QVariant());
    }
    QInputMethodEvent sent(event.preedit, attributes);
    sent.setCommitString(event.commit, event.replacementStart, event.replacementLength);
    QApplication::sendEvent(&field, &sent);
}

Q_DECLARE_METATYPE(ImEvents)

// QLineEdit scrolls when it paints, and reports its caret where it was painted last.
inline void paintNow(QLineEdit &line)
{
    line.repaint();
}

// A field composing `preedit` at `caret` in `text`, as an input method starts it, with the
// places of the line it shows, preedit included.
template<typename Field>
QList<int> startComposing(
    Field &field, EditField &geometry, const QString &text, int caret, const QString &preedit)
{
    geometry.setText(text.left(caret) + preedit + text.mid(caret));
    const QList<int> places = placesOf(geometry);
    field.setFocus(Qt::MouseFocusReason);
    field.setText(text);
    field.setCursorPosition(caret);
    send(field, ::preedit(preedit, int(preedit.size())));
    return places;
}
