// Presses and drags on a field's selection, and text dropped on a field from another program,
// each compared with a QLineEdit at its default settings: a selection is never dragged out of a
// field, a press on it selects anew, and a drop types its text where it falls.

#include "design_font.h"
#include "edit_field.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

#include <limits>
#include <memory>
#include <tuple>

namespace {

// A window with a QLineEdit at its default settings and an EditField, alike in font and size.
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
        layout->addWidget(&other_);
        line_.setMaxLength(std::numeric_limits<int>::max());
        for (QWidget *widget : { static_cast<QWidget *>(&line_), static_cast<QWidget *>(&field_) })
            widget->setFixedSize(120, 21);
        window_.show();
        window_.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window_));
    }
    QWidget window_;
    QLineEdit line_;
    EditField field_;
    QLineEdit other_; // takes the focus away
};

// What a user sees of a field after the steps.
struct State
{
    QString text;
    int cursor;
    int selectionStart;
    QString selected;
    bool focused;
    bool operator==(const State &) const = default;
};

char *toString(const State &state)
{
    return QTest::toString(QStringLiteral("\"%1\" caret %2, selection %3 \"%4\"%5")
                               .arg(state.text)
                               .arg(state.cursor)
                               .arg(state.selectionStart)
                               .arg(state.selected, state.focused ? " focused" : ""));
}

template<typename Field> State stateOf(const Field &field)
{
    return { field.text(), field.cursorPosition(), field.selectionStart(), field.selectedText(),
        field.hasFocus() };
}

// The middle of character `character` of the field's text, or its left edge before the first.
QPoint placeOf(const EditField &field, int character)
{
    const QRect from = field.cursorRectAt(character);
    const QRect to = field.cursorRectAt(character + 1);
    return QPoint(character < 0 ? from.left() - 1 : (from.center().x() + to.center().x()) / 2,
        from.center().y());
}

} // namespace

class EditFieldDragDropTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pressOnTheSelectionSelectsAnew_data();
    void pressOnTheSelectionSelectsAnew();
    void dropFromAnotherProgram_data();
    void dropFromAnotherProgram();
};

void EditFieldDragDropTest::pressOnTheSelectionSelectsAnew_data()
{
    QTest::addColumn<int>("pressed"); // the character pressed on in the selected word "brave"
    QTest::addColumn<int>("draggedTo"); // the character dragged to, -1 for the text's left edge
    QTest::addColumn<bool>("shift");

    QTest::newRow("dragged to the start of the text") << 8 << -1 << false;
    QTest::newRow("dragged right, past the word") << 7 << 14 << false;
    QTest::newRow("dragged within the word") << 9 << 7 << false;
    QTest::newRow("clicked, no drag") << 8 << 8 << false;
    QTest::newRow("Shift and dragged to the start") << 8 << -1 << true;
}

// A double click selects "brave"; a press on it a moment later and a drag select from the press,
// and move no text, as in a QLineEdit that does not drag: the selection is what the primary
// selection offers, and nothing is left to undo.
void EditFieldDragDropTest::pressOnTheSelectionSelectsAnew()
{
    QFETCH(int, pressed);
    QFETCH(int, draggedTo);
    QFETCH(bool, shift);
    Pair pair;
    const QString text = QStringLiteral("hello brave world");
    pair.field_.setText(text);
    const QPoint word = placeOf(pair.field_, 8);
    const QPoint press = placeOf(pair.field_, pressed);
    const QPoint to = placeOf(pair.field_, draggedTo);
    QClipboard *clipboard = QGuiApplication::clipboard();
    const auto run = [&](auto &field) {
        field.setText(text);
        field.setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(&field, Qt::LeftButton, {}, word);
        QTest::mouseDClick(&field, Qt::LeftButton, {}, word);
        QTest::mouseRelease(&field, Qt::LeftButton, {}, word);
        const QString doubleClicked = field.selectedText();
        // Past the double-click interval, so that the press is no triple click.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QTest::mousePress(
            &field, Qt::LeftButton, shift ? Qt::ShiftModifier : Qt::NoModifier, press);
        QTest::mouseMove(&field, (press + to) / 2);
        QTest::mouseMove(&field, to);
        QTest::mouseRelease(&field, Qt::LeftButton, {}, to);
        const QString primary
            = clipboard->supportsSelection() ? clipboard->text(QClipboard::Selection) : QString();
        return std::tuple(doubleClicked, stateOf(field), primary, field.isUndoAvailable());
    };
    const auto expected = run(pair.line_);
    const auto actual = run(pair.field_);
    QCOMPARE(std::get<0>(actual), QStringLiteral("brave"));
    QCOMPARE(std::get<0>(actual), std::get<0>(expected));
    QCOMPARE(std::get<1>(actual), std::get<1>(expected));
    QCOMPARE(std::get<1>(actual).text, text);
    QCOMPARE(std::get<2>(actual), std::get<2>(expected));
    QCOMPARE(std::get<3>(actual), std::get<3>(expected));
    QVERIFY(!std::get<3>(actual));
}

namespace {

enum class Ending { Drop, Leave };

// What a drag from another program carries.
QMimeData *dragged(const QString &kind, const QString &text)
{
    auto *data = new QMimeData;
    if (kind == QLatin1String("text"))
        data->setText(text);
    else if (kind == QLatin1String("html"))
        data->setHtml(QStringLiteral("<b>%1</b>").arg(text));
    else if (kind == QLatin1String("url"))
        data->setUrls({ QUrl(QStringLiteral("file:///tmp/%1").arg(text)) });
    return data;
}

} // namespace

Q_DECLARE_METATYPE(Ending)

void EditFieldDragDropTest::dropFromAnotherProgram_data()
{
    QTest::addColumn<QString>("kind"); // what the drag carries: text, html or url
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<int>("at"); // the character it falls on, -1 for the text's left edge
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("selected"); // the field's text all selected beforehand
    QTest::addColumn<Ending>("ending");

    QTest::newRow("text at the start") << "text"
                                       << "12" << -1 << false << false << Ending::Drop;
    QTest::newRow("text inside, field focused") << "text"
                                                << "12" << 2 << true << false << Ending::Drop;
    QTest::newRow("text over a selection") << "text"
                                           << "7" << 1 << true << true << Ending::Drop;
    QTest::newRow("text past the end") << "text"
                                       << "9" << 30 << false << false << Ending::Drop;
    QTest::newRow("text with a line break") << "text"
                                            << "1\n2" << 3 << false << false << Ending::Drop;
    QTest::newRow("an empty text") << "text"
                                   << "" << 1 << true << true << Ending::Drop;
    QTest::newRow("rich text only") << "html"
                                    << "12" << 1 << true << true << Ending::Drop;
    QTest::newRow("a file only") << "url"
                                 << "12" << 1 << true << true << Ending::Drop;
    QTest::newRow("text that passes over and leaves") << "text"
                                                      << "12" << 2 << true << true << Ending::Leave;
}

// A drag from another program (no source in this one) over the field and dropped, or taken away
// again; then a key typed and undone, which shows where the drop's step of undo ends.
void EditFieldDragDropTest::dropFromAnotherProgram()
{
    QFETCH(QString, kind);
    QFETCH(QString, dropped);
    QFETCH(int, at);
    QFETCH(bool, focused);
    QFETCH(bool, selected);
    QFETCH(Ending, ending);
    Pair pair;
    const QString text = QStringLiteral("5000.0");
    pair.field_.setText(text);
    const QPoint point = placeOf(pair.field_, at);
    const auto run = [&](auto &field) {
        field.setText(text);
        if (focused)
            field.setFocus(Qt::MouseFocusReason);
        else
            pair.other_.setFocus(Qt::OtherFocusReason);
        if (selected)
            field.selectAll();
        std::unique_ptr<QMimeData> data(dragged(kind, dropped));
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(point, actions, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&field, &enter);
        QDragMoveEvent move(point, actions, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&field, &move);
        bool accepted = false;
        if (ending == Ending::Drop) {
            QDropEvent drop(point, actions, data.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&field, &drop);
            accepted = drop.isAccepted();
        } else {
            QDragLeaveEvent leave;
            QApplication::sendEvent(&field, &leave);
        }
        const State afterDrop = stateOf(field);
        field.setFocus(Qt::MouseFocusReason);
        QTest::keyClick(&field, Qt::Key_3);
        field.undo();
        return std::tuple(enter.isAccepted(), accepted, afterDrop, field.text());
    };
    const auto expected = run(pair.line_);
    const auto actual = run(pair.field_);
    QCOMPARE(std::get<0>(actual), std::get<0>(expected));
    QCOMPARE(std::get<1>(actual), std::get<1>(expected));
    QCOMPARE(std::get<2>(actual), std::get<2>(expected));
    QCOMPARE(std::get<3>(actual), std::get<3>(expected));
}

QTEST_MAIN(EditFieldDragDropTest)
#include "edit_field_drag_drop_test.moc"
