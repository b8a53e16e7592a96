// The main window built from its stored layout: every control as stored, the proportional layout
// at the sizes users meet, the keyboard, and each button end to end through the core.

#include "calculator_values.h"
#include "design_font.h"
#include "edit_field.h"
#include "main_window.h"
#include "modal_box.h"
#include "proportional_layout.h"
#include "required_font.h"
#include "window_layout.h"

#include <QFile>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

QColor teal()
{
    return QColor(0, 128, 128);
}
QColor white()
{
    return QColor(255, 255, 255);
}
QColor aqua()
{
    return QColor(0, 255, 255);
}

// Client area size at which the stored geometry holds unscaled. The expected values below are
// worked out from it: at 1226 x 439 the horizontal factor is 2 and the vertical one 1.
const QSize designClient(613, 439);
// Width of the border around the client area on each of its four sides, so the window at the
// design size is 613 + 40 by 439 + 40, that is 653 x 479.
const int margin = 20;

// Found by object name at any depth below the form, so the name must stay unique in the window and
// match the one the window gives it.
QWidget *clientAreaOf(TForm1 &form)
{
    return form.findChild<QWidget *>(QStringLiteral("clientArea"));
}

// The search is recursive: it returns the panels and also the controls inside them, not just the
// direct children of the client area.
QList<QWidget *> controlsOf(TForm1 &form)
{
    // Labels, fields, buttons and panels all carry the name of their row.
    QList<QWidget *> controls;
    for (QWidget *widget : clientAreaOf(form)->findChildren<QWidget *>()) {
        // Unnamed widgets and those named "qt_..." are helpers Qt creates inside its own widgets.
        // Counting them would upset the total in noOtherControlsAndNoOtherHints.
        if (!widget->objectName().isEmpty() && !widget->objectName().startsWith(u"qt_"))
            controls.append(widget);
    }
    return controls;
}

// Tahoma's cell height as the design measured it, at the pixel sizes the tests meet: its
// usWinAscent of 2049 and usWinDescent of 423 (of 2048 units per em, read from fonts-wine's
// tahoma.ttf), each scaled and rounded to whole pixels. 0 for a size not listed here.
int tahomaCellHeight(int pixels)
{
    // For 11 pixels: 2049 * 11 / 2048 rounds to 11 and 423 * 11 / 2048 = 2.27 to 2, which gives
    // 13. For 27 pixels: 27 and 5.58, rounded to 6, give 33. A test that meets a new font size
    // needs a new entry here.
    static const QHash<int, int> heights { { 11, 13 }, { 13, 16 }, { 21, 25 }, { 27, 33 } };
    return heights.value(pixels);
}

// A label is as large as the layout makes it, and larger only where this platform's Tahoma
// needs a few more pixels for its caption; Label9 keeps its size and clips. An empty size, which
// no label has, for a font size the table above does not know.
QSize labelSize(const QLabel *label, const QSize &scaledSize)
{
    // Has to come before the size table is asked: this label's expected size is the scaled one,
    // whatever its caption would need.
    if (label->objectName() == u"Label9")
        return scaledSize;
    // pixelSize() is -1 for a font that was set in points; the table does not hold that either, so
    // such a label also ends in the empty size.
    const int cellHeight = tahomaCellHeight(label->font().pixelSize());
    // A default QSize is -1 x -1, which equals no real widget's size. An unlisted font size
    // therefore fails the comparison instead of passing with a guessed height.
    if (cellHeight == 0)
        return {};
    const QFontMetrics metrics(label->font());
    // expandedTo takes the larger value in each direction separately, so a label may be wider than
    // scaled and still exactly as high, or the other way round.
    return scaledSize.expandedTo(QSize(metrics.horizontalAdvance(label->text()), cellHeight));
}

// The boxes shown while a test runs: message dialogs and failure boxes alike.
struct BoxRecord
{
    // Tells the two kinds apart: the input messages come with NoIcon, the failure boxes with
    // Critical.
    QMessageBox::Icon icon;
    QString text;
};

} // namespace

// Runs each test function, and each row of a data-driven one, on a window of its own: init()
// builds it with an empty record and a box recorder in place, and cleanup() takes both down again.
// A test may therefore leave the window resized, minimised or filled in without touching the next
// one.
class MainWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test pairs a slot with the one of the same name plus "_data": the table is filled once,
    // then the test runs per row, with init() and cleanup() around each row.
    void controlsMatchTheStoredLayout_data();
    void controlsMatchTheStoredLayout();
    void noOtherControlsAndNoOtherHints();
    void windowSettings();

    void layoutFollowsTheClientSize_data();
    void layoutFollowsTheClientSize();
    void doubleSizeDoublesEverythingButFieldHeights();
    void returningToASizeRestoresItsLayout();
    void nothingVanishesAtATinySize();
    void minimisingLeavesTheLayout();
    void maximisedTheLimitGivesWay();

    void keyboardOrderRoundTrip();
    void focusStartsOnCalculateTotal();
    void fieldsSelectAllOnKeyboardFocusOnly();
    void selectionHiddenWhileTheWindowIsInactive();
    void fieldsHaveNoLengthLimit();
    void enterAndSpaceClickTheFocusedButtonOnly();

    void buttonsRunTheCoreEndToEnd();
    void emptyFieldsReportItemsTwoToFive();
    void zeroTimesCompoundedShowsTheFailureBox();

private:
    // Sets the window to the size that gives the client area exactly this size, margins included,
    // and checks that it got it.
    void resizeClient(const QSize &client);

    // Created in init() and destroyed in cleanup(), so it is valid only while a test function
    // runs.
    std::unique_ptr<TForm1> form_;
    // Filled by the presenter set in init(), in the order the boxes would have appeared. The tests
    // compare both the order and the number.
    QList<BoxRecord> boxes_;
    // What setModalBoxPresenter returned in init(); cleanup() hands it back so that the recorder,
    // which captures this object, does not stay installed.
    ModalBoxPresenter previousPresenter_;
};

// Registers the face before requiring it, so that the check sees the fonts the tests will really
// run with.
void MainWindowTest::initTestCase()
{
    // Every size below is Tahoma's; any other face would fail them for a reason they do not tell.
    registerDesignFace();
    REQUIRE_FONT("Tahoma", "fonts-wine");
}

void MainWindowTest::init()
{
    // The record is shared by the whole process and outlives the form; without this, an ErrorFlag
    // or a number left by one test would reach the next.
    calculatorValues() = {};
    boxes_.clear();
    // Set before the form is built, so a box raised as early as its construction is recorded too.
    // Recording instead of showing also keeps a modal box from halting the run while it waits for
    // a click.
    previousPresenter_ = setModalBoxPresenter([this](const ModalBox &box) {
        boxes_.append({ box.icon, box.text });
    });
    form_ = std::make_unique<TForm1>();
    form_->show();
    // Layout, frame and position are only settled once the window is on the screen, and the tests
    // read all three.
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void MainWindowTest::cleanup()
{
    // The window goes first: while it is being destroyed the recorder is still in place.
    form_.reset();
    setModalBoxPresenter(previousPresenter_);
}

// A failed check in here returns from this helper only; Qt Test marks the test as failed, but the
// calling function carries on with its next line.
void MainWindowTest::resizeClient(const QSize &client)
{
    // The offscreen screen is smaller than the largest size tested here; the size limit has its
    // own check in windowSettings.
    form_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Works backwards from the client area: for 700 x 500 the window becomes 740 x 540.
    form_->resize(client + QSize(2 * margin, 2 * margin));
    QCOMPARE(clientAreaOf(*form_)->size(), client);
}

void MainWindowTest::controlsMatchTheStoredLayout_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<int>("points"); // 0: the window's font
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("colour");

    // The rows are the tests' one copy of the layout, which the Windows checker reads too.
    QFile table(QStringLiteral(EXPECTED_LAYOUT_TABLE));
    QVERIFY2(table.open(QIODevice::ReadOnly | QIODevice::Text), EXPECTED_LAYOUT_TABLE);
    const QHash<QString, QColor> colours { { QStringLiteral("white"), white() },
        { QStringLiteral("aqua"), aqua() }, { QString(), QColor() } };
    int rows = 0;
    while (!table.atEnd()) {
        const QString line = QString::fromUtf8(table.readLine()).chopped(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList cells = line.split(u'\t');
        QCOMPARE(cells.size(), 11);
        QVERIFY2(colours.contains(cells[10]), qPrintable(line));
        QTest::newRow(qPrintable(cells[0]))
            << cells[1]
            << QRect(cells[2].toInt(), cells[3].toInt(), cells[4].toInt(), cells[5].toInt())
            << cells[6] << cells[7] << cells[8].toInt() << (cells[9] == u"true")
            << colours.value(cells[10]);
        ++rows;
    }
    QCOMPARE(rows, 46);
}

// Checks one control against its row: first what all kinds have in common, then what is particular
// to a label, button, field or panel.
void MainWindowTest::controlsMatchTheStoredLayout()
{
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(int, points);
    QFETCH(bool, bold);
    QFETCH(QColor, colour);

    // The tag of the current row doubles as the name to look up, so a misspelt tag shows up as a
    // control that is not found.
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    QWidget *control = clientAreaOf(*form_)->findChild<QWidget *>(name);
    QVERIFY(control);
    // The lookup searches all levels, so this is what proves that the control sits in the right
    // panel.
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->toolTip(), hint);
    QCOMPARE(control->pos(), geometry.topLeft());

    const int windowPixels = pixelsForPoints(8);
    QCOMPARE(form_->font().pixelSize(), windowPixels);
    // Labels must be handled before the panel branch below: QLabel derives from QFrame, so a cast
    // to QFrame would accept a label as well.
    if (auto *label = qobject_cast<QLabel *>(control)) {
        QCOMPARE(label->text(), caption);
        QCOMPARE(label->font().pixelSize(), pixelsForPoints(points));
        QCOMPARE(label->font().bold(), bold);
        QCOMPARE(label->palette().color(QPalette::WindowText), colour);
        QVERIFY(!label->autoFillBackground());
        QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignTop);
        // Only labels may exceed their stored size. Position was compared exactly above, so any
        // growth is to the right and downwards.
        QCOMPARE(label->size(), labelSize(label, geometry.size()));
        // labelSize measures with the label's own font, so it would go along with a much too wide
        // face. This bound of 8 pixels catches that.
        QVERIFY(label->width() - geometry.width() <= 8);
        return;
    }

    // Guards the table itself: a font size entered for a button, field or panel would otherwise be
    // ignored without notice.
    QCOMPARE(points, 0);
    QCOMPARE(control->font().pixelSize(), windowPixels);
    QCOMPARE(control->size(), geometry.size());
    if (auto *button = qobject_cast<QPushButton *>(control)) {
        QCOMPARE(button->text(), caption);
        // A default or auto-default button could answer Enter pressed elsewhere in a dialog. With
        // both off, only the focused button does, which enterAndSpaceClickTheFocusedButtonOnly
        // relies on.
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    } else if (auto *field = qobject_cast<EditField *>(control)) {
        QCOMPARE(field->text(), QString());
        QVERIFY(!field->isReadOnly());
        QCOMPARE(field->maxLength(), std::numeric_limits<int>::max()); // no limit of its own
        QVERIFY(field->hasFrame());
        // Only the horizontal part is compared, since a line edit's alignment also carries a
        // vertical flag.
        QCOMPARE(field->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    } else {
        // What is neither label, button nor field has to be one of the panels; any other class
        // gives a null pointer here and fails.
        auto *panel = qobject_cast<QFrame *>(control);
        QVERIFY(panel);
        QCOMPARE(panel->frameShape(), QFrame::Panel);
        QCOMPARE(panel->frameShadow(), QFrame::Raised);
        QCOMPARE(panel->lineWidth(), 1);
        QVERIFY(!panel->autoFillBackground());
    }
}

// Complements the table-driven test, which looks only at the names it lists and would not notice
// an extra control or hint.
void MainWindowTest::noOtherControlsAndNoOtherHints()
{
    // 24 labels, 11 fields, 6 buttons, 5 panels; only the 11 rows with a hint show one.
    const QList<QWidget *> controls = controlsOf(*form_);
    QCOMPARE(controls.size(), 46);
    int hinted = 0;
    for (QWidget *control : controls)
        hinted += control->toolTip().isEmpty() ? 0 : 1;
    QCOMPARE(hinted, 11);
    QCOMPARE(form_->toolTip(), QString());
}

// Covers what belongs to the window as a whole: title, size, colour, font, size limit and position
// on the screen.
void MainWindowTest::windowSettings()
{
    QCOMPARE(form_->windowTitle(), QStringLiteral("Compound interest"));
    QCOMPARE(form_->size(), QSize(653, 479));
    QCOMPARE(clientAreaOf(*form_)->geometry(), QRect(QPoint(20, 20), designClient));
    QCOMPARE(form_->palette().color(QPalette::Window), teal());
    QVERIFY(form_->autoFillBackground());
    // QFontInfo reports the face actually used, while QFont::family() would merely repeat the name
    // asked for, even after a substitution.
    QCOMPARE(QFontInfo(form_->font()).family(), QStringLiteral("Tahoma"));
    QCOMPARE(QFontInfo(form_->Label1->font()).family(), QStringLiteral("Tahoma"));
    // The height the fields are built on: 13 + 8 gives the 21 pixels of every field at the design
    // size.
    QCOMPARE(textHeight(form_->font()), 13);

    // The framed window fits the screen less the task bar; the offscreen platform frames every
    // window with 2 pixels on each side.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QMargins frame = form_->windowHandle()->frameMargins();
    // With a frame of zero width the next comparison would hold even if the limit left the frame
    // out.
    QVERIFY(!frame.isNull());
    QCOMPARE(form_->maximumSize(), available.size().shrunkBy(frame));
    // Centred on the offscreen platform's one screen of 800 x 800: the framed window is
    // 657 x 483, so 400 - 328 and 400 - 241, the halves truncated.
    QCOMPARE(QGuiApplication::primaryScreen()->virtualGeometry(), QRect(0, 0, 800, 800));
    // The outer size is 653 + 4 by 479 + 4, with the 2-pixel frame on each side; the corner comes
    // to 400 - 328 = 72 and 400 - 241 = 159.
    QCOMPARE(form_->frameGeometry(), QRect(72, 159, 657, 483));
}

// Each row names a client size, one control with its expected geometry there, and the font sizes
// expected for the window and for Label1.
void MainWindowTest::layoutFollowsTheClientSize_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("windowPoints");
    QTest::addColumn<int>("label1Points");

    // Only the width changes, so x and width double while y, height and fonts stay: Panel1 goes
    // from (2, 168, 145, 233) to (4, 168, 290, 233).
    const QSize wide(1226, 439);
    QTest::newRow("twice as wide: Panel1")
        << wide << "Panel1" << QRect(4, 168, 290, 233) << 8 << 10;
    QTest::newRow("twice as wide: Button1")
        << wide << "Button1" << QRect(32, 16, 216, 33) << 8 << 10;
    QTest::newRow("twice as wide: Label9")
        << wide << "Label9" << QRect(920, 424, 298, 30) << 8 << 10;
    // A field is as high as its text plus 8: Tahoma 8 is 13 pixels high.
    QTest::newRow("twice as wide: Edit1") << wide << "Edit1" << QRect(38, 40, 210, 21) << 8 << 10;
    // 700 / 613 and 500 / 439: 8 and 10 points grow to 9.1 and 11.4, kept as 9 and 11.
    QTest::newRow("700 x 500: Panel3")
        << QSize(700, 500) << "Panel3" << QRect(550, 191, 145, 147) << 9 << 11;
    // Rounded to the nearest pixel, not cut off: 460 * 700 / 613 = 525.3 gives 525, 424 * 500 /
    // 439 = 482.9 gives 483, 149 becomes 170.1 and so 170, 30 becomes 34.2 and so 34.
    QTest::newRow("700 x 500: Label9")
        << QSize(700, 500) << "Label9" << QRect(525, 483, 170, 34) << 9 << 11;
    // Half the height: the font factor is the vertical one.
    QTest::newRow("half as high: Panel1")
        << QSize(613, 220) << "Panel1" << QRect(2, 84, 145, 117) << 4 << 5;
}

void MainWindowTest::layoutFollowsTheClientSize()
{
    QFETCH(QSize, client);
    QFETCH(QString, control);
    QFETCH(QRect, geometry);
    QFETCH(int, windowPoints);
    QFETCH(int, label1Points);

    resizeClient(client);
    QWidget *widget = clientAreaOf(*form_)->findChild<QWidget *>(control);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
    QCOMPARE(form_->font().pixelSize(), pixelsForPoints(windowPoints));
    // Button1 has no font size of its own and must follow the window's. Label2 below has one, but
    // as it is stored with the same 8 points it ends at the same size.
    QCOMPARE(form_->Button1->font().pixelSize(), pixelsForPoints(windowPoints));
    QCOMPARE(form_->Label1->font().pixelSize(), pixelsForPoints(label1Points));
    QCOMPARE(form_->Label2->font().pixelSize(), pixelsForPoints(windowPoints));
    // Scaling the font must change its size only; the bold of the stored caption has to survive.
    QVERIFY(form_->Label1->font().bold());
}

// Goes through every stored row at 1226 x 878, where both factors are exactly 2 and no rounding
// can blur the expected values.
void MainWindowTest::doubleSizeDoublesEverythingButFieldHeights()
{
    resizeClient(designClient * 2);
    QCOMPARE(form_->font().pixelSize(), pixelsForPoints(16));
    QCOMPARE(form_->Label1->font().pixelSize(), pixelsForPoints(20));
    QCOMPARE(form_->Label12->font().pixelSize(), pixelsForPoints(20));
    QCOMPARE(form_->Label20->font().pixelSize(), pixelsForPoints(16));
    for (const ControlRow *row : creationOrder()) {
        // A position stored as 0 (Panel5's corner) is laid out as 1, as at every size.
        const QPoint corner(
            std::max(1, 2 * row->geometry.left()), std::max(1, 2 * row->geometry.top()));
        const QRect doubled(corner, row->geometry.size() * 2);
        QWidget *control = clientAreaOf(*form_)->findChild<QWidget *>(row->name);
        QVERIFY(control);
        QCOMPARE(control->pos(), doubled.topLeft());
        // A field's height follows its font, not the scale: twice 21 would be 42, but 33 is
        // expected. Labels may again outgrow their doubled size: Label1 is 2 * 16 = 32 high by
        // scale, yet its 27-pixel font needs 33. Everything else doubles exactly.
        if (qobject_cast<EditField *>(control))
            QCOMPARE(control->size(), QSize(doubled.width(), 33)); // Tahoma 16: 25 + 8
        else if (auto *label = qobject_cast<QLabel *>(control))
            QCOMPARE(control->size(), labelSize(label, doubled.size()));
        else
            QCOMPARE(control->size(), doubled.size());
    }
}

// Resizes away and back and expects every control's geometry and font to be what they were, so
// that no rounding error may build up from one resize to the next.
void MainWindowTest::returningToASizeRestoresItsLayout()
{
    struct Snapshot
    {
        QRect geometry;
        QFont font;
    };
    auto snapshot = [this] {
        QHash<QString, Snapshot> shot;
        // Keyed by object name, so two controls of the same name would overwrite each other in the
        // snapshot.
        for (QWidget *control : controlsOf(*form_))
            shot.insert(control->objectName(), { control->geometry(), control->font() });
        return shot;
    };
    const QHash<QString, Snapshot> before = snapshot();
    resizeClient(QSize(700, 500));
    // Makes sure that the resize really moved something; if the layout ignored it, the comparison
    // at the end would pass for nothing.
    QVERIFY(snapshot().value(QStringLiteral("Panel1")).geometry != before.value("Panel1").geometry);
    // Just 2 pixels short of the design size, so most values round to something close to the
    // stored ones. A layout that scaled from the current geometry would carry these errors into
    // the last step.
    resizeClient(QSize(611, 437));
    resizeClient(designClient);

    const QHash<QString, Snapshot> after = snapshot();
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        // A control missing from the second snapshot yields a default entry, whose null rectangle
        // differs from any real geometry, so a loss is reported as well.
        QCOMPARE(after.value(it.key()).geometry, it.value().geometry);
        QCOMPARE(after.value(it.key()).font, it.value().font);
    }
}

// Positions, sizes and fonts must all stay at 1 or more, even where scaling alone would round them
// to 0.
void MainWindowTest::nothingVanishesAtATinySize()
{
    // Covers both factors at zero, both tiny, and one tiny beside a full one: at 613 x 3 a height
    // of 13 scales to 0.09 and has to be raised to 1.
    for (const QSize &client : { QSize(0, 0), QSize(1, 1), QSize(13, 7), QSize(613, 3) }) {
        // Calls the layout directly, which reaches client sizes without depending on how small the
        // window itself may get.
        form_->ResizeKit1->applyLayout(client);
        for (QWidget *control : controlsOf(*form_)) {
            const QString name = control->objectName();
            QVERIFY2(control->width() >= 1 && control->height() >= 1, qPrintable(name));
            QVERIFY2(control->x() >= 1 && control->y() >= 1, qPrintable(name));
            // Also catches a font left without a pixel size, for which pixelSize() returns -1.
            QVERIFY2(control->font().pixelSize() >= 1, qPrintable(name));
        }
    }
    // And through the window itself: the smallest size Qt allows leaves an empty client area.
    form_->resize(1, 1);
    QVERIFY(form_->Label20->font().pixelSize() >= 1);
    QVERIFY(form_->Panel1->width() >= 1);
}

void MainWindowTest::minimisingLeavesTheLayout()
{
    const QRect panel = form_->Panel1->geometry();
    form_->showMinimized();
    // Resizes the client area behind the minimised window's back; the panel must not react until
    // the window is shown again.
    clientAreaOf(*form_)->resize(designClient * 2);
    QCOMPARE(form_->Panel1->geometry(), panel);

    // Restoring lays the window out at the size it comes back with.
    form_->showNormal();
    // The stored (2, 168, 145, 233) doubled, which matches the client size set while the window
    // was minimised.
    QCOMPARE(form_->Panel1->geometry(), QRect(4, 336, 290, 466));
}

// The limit counts the normal frame, which a window manager thins when it maximises; the window
// manager's maximised geometry must come through, and the limit apply again once restored.
void MainWindowTest::maximisedTheLimitGivesWay()
{
    const QSize limit = form_->maximumSize();
    // Confirms that there is a limit to begin with, as otherwise the two checks below could not
    // tell it from its absence.
    QVERIFY(limit.width() < QWIDGETSIZE_MAX);
    form_->showMaximized();
    // The change of state may arrive with a later event, so it is polled for; the same holds for
    // the limit after showNormal().
    QTRY_VERIFY(form_->isMaximized());
    // QWIDGETSIZE_MAX in both directions is Qt's way of saying that a widget has no maximum size.
    QCOMPARE(form_->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    form_->showNormal();
    QTRY_COMPARE(form_->maximumSize(), limit);
}

void MainWindowTest::keyboardOrderRoundTrip()
{
    // All 17 stops. The order goes panel by panel, with the entry fields after the results;
    // Button4's panel comes before Button3's, so it does not follow the numbers in the names.
    const QList<QWidget *> order { form_->Button1, form_->Edit6, form_->Edit10, form_->Edit11,
        form_->Button2, form_->Edit7, form_->Button4, form_->Edit9, form_->Button3, form_->Edit8,
        form_->Edit1, form_->Edit2, form_->Edit3, form_->Edit4, form_->Edit5, form_->Button5,
        form_->Button6 };
    // QApplication::focusWidget() is null as long as no window of the program is active, and the
    // lambda below dereferences it.
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    const qsizetype stops = order.size();
    auto focusName = [] { return QApplication::focusWidget()->objectName(); };
    // Step 0 checks the starting point without a key press; steps 1 to 17 press Tab first, and 17
    // % 17 = 0 expects Button1 again.
    for (qsizetype step = 0; step <= stops; ++step) {
        if (step > 0)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The last step is Tab from Button6, which comes back to Button1.
        QCOMPARE(focusName(), order.at(step % stops)->objectName());
    }
    // Starts on Button1, where the loop above ended: step 1 expects index 16, Button6, and step 17
    // expects index 0.
    for (qsizetype step = 1; step <= stops; ++step) {
        // Qt delivers Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier still
        // set.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focusName(), order.at(stops - step)->objectName());
    }
}

void MainWindowTest::focusStartsOnCalculateTotal()
{
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QCOMPARE(QApplication::focusWidget(), form_->Button1);
}

void MainWindowTest::fieldsSelectAllOnKeyboardFocusOnly()
{
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    // Set now for the mouse click at the end: in an empty field "nothing selected" would be true
    // in any case.
    form_->Edit10->setText(QStringLiteral("851.562"));
    form_->Edit6->setText(QStringLiteral("5851.562"));
    QTest::keyClick(form_->Button1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form_->Edit6);
    QCOMPARE(form_->Edit6->selectedText(), QStringLiteral("5851.562"));

    form_->Edit11->setText(QStringLiteral("787.500"));
    // Brings the focus behind Edit11 in the keyboard order, so that Shift+Tab enters the field
    // from the other side.
    form_->Button2->setFocus();
    QTest::keyClick(form_->Button2, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), form_->Edit11);
    QCOMPARE(form_->Edit11->selectedText(), QStringLiteral("787.500"));

    // A click puts the caret where the pointer is and selects nothing.
    QTest::mouseClick(form_->Edit10, Qt::LeftButton, {}, QPoint(4, form_->Edit10->height() / 2));
    QCOMPARE(QApplication::focusWidget(), form_->Edit10);
    QVERIFY(!form_->Edit10->hasSelectedText());
}

// The selection stays while another window is active, but is not painted: the field looks as it
// would with nothing selected, and shows the selection again when its window comes back.
void MainWindowTest::selectionHiddenWhileTheWindowIsInactive()
{
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    EditField *field = form_->Edit2;
    field->setText(QStringLiteral("5000.0"));
    // The focus reason stands in for a real Tab key: it is what makes the field select its text,
    // where a mouse click does not.
    field->setFocus(Qt::TabFocusReason);
    QCOMPARE(field->selectedText(), QStringLiteral("5000.0"));
    const QImage selectedActive = field->grab().toImage();

    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!form_->isActiveWindow());
    QCOMPARE(field->selectedText(), QStringLiteral("5000.0"));
    // Compared with an image taken in the same inactive state, since the active field may differ
    // in more than its selection.
    const QImage selectedInactive = field->grab().toImage();
    field->deselect();
    const QImage unselectedInactive = field->grab().toImage();
    // Undoes the deselect() above, so that the field returns to the active window with its text
    // selected as in the first image.
    field->selectAll();
    QCOMPARE(selectedInactive, unselectedInactive);

    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QCOMPARE(field->selectedText(), QStringLiteral("5000.0"));
    QCOMPARE(field->grab().toImage(), selectedActive);
}

// A field keeps whatever it is given, however long (a line edit stops at 32767 characters unless
// told otherwise): the report prints field texts as they stand.
void MainWindowTest::fieldsHaveNoLengthLimit()
{
    // More than three times the 32767 characters at which a line edit would cut the text by
    // default.
    const std::u16string longText(100000, u'7');
    // Goes through the numbered access that the core uses, with 1 to 11 standing for Edit1 to
    // Edit11.
    for (int edit = 1; edit <= 11; ++edit) {
        form_->setText(edit, longText);
        QCOMPARE(form_->text(edit).size(), longText.size());
    }
}

void MainWindowTest::enterAndSpaceClickTheFocusedButtonOnly()
{
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    // Button5 serves as the probe, as its click leaves a visible trace: it writes "12" into Edit4.
    form_->Button5->setFocus();
    QTest::keyClick(form_->Button5, Qt::Key_Return);
    QCOMPARE(form_->Edit4->text(), QStringLiteral("12"));

    // Emptied before each further key, so that the "12" found afterwards can only come from that
    // key's click.
    form_->Edit4->clear();
    form_->Button5->setFocus();
    QTest::keyClick(form_->Button5, Qt::Key_Space);
    QCOMPARE(form_->Edit4->text(), QStringLiteral("12"));

    form_->Edit4->clear();
    // The Enter key of the number pad is a separate key code from Return and has to be tried on
    // its own.
    QTest::keyClick(form_->Button5, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(form_->Edit4->text(), QStringLiteral("12"));

    // Enter in a field clicks nothing: no gathering, so no message for the empty fields.
    form_->Edit4->clear();
    form_->Edit2->setFocus();
    QTest::keyClick(form_->Edit2, Qt::Key_Return);
    QTest::keyClick(form_->Edit2, Qt::Key_Enter, Qt::KeypadModifier);
    // An empty Edit4 shows that Button5 was not clicked, and no boxes show that no solve was: with
    // Edit4 empty it would have reported item (4).
    QCOMPARE(form_->Edit4->text(), QString());
    QCOMPARE(boxes_.size(), 0);
}

void MainWindowTest::buttonsRunTheCoreEndToEnd()
{
    // Member pointers let the table name a button and its fields before they are looked up in the
    // form of the running test.
    struct Step
    {
        QPushButton *TForm1::*button;
        EditField *TForm1::*result;
        const char *text;
        EditField *TForm1::*copy; // the input field the result is copied into
    };
    // The order matters, because each result is copied into an input field that later steps read.
    // All four solve the same example for a different unknown, so the values must come round to
    // where they began: 5000 at 3.5% for 4.5 years, compounded 12 times a year, gives 5851.562 and
    // back.
    const Step chain[] = {
        { &TForm1::Button1, &TForm1::Edit6, "5851.562", &TForm1::Edit1 },
        { &TForm1::Button2, &TForm1::Edit7, "4.500", &TForm1::Edit5 },
        { &TForm1::Button3, &TForm1::Edit8, "5000.000", &TForm1::Edit2 },
        { &TForm1::Button4, &TForm1::Edit9, "3.500", &TForm1::Edit3 },
    };

    // A leftover in a result field, to show that loading the defaults fills fields 1 to 5 and also
    // empties 6 to 11.
    form_->Edit9->setText(QStringLiteral("typed"));
    QTest::mouseClick(form_->Button5, Qt::LeftButton);
    const QStringList example { "5851.562", "5000.0", "3.50", "12", "4.5" };
    for (int field = 1; field <= 11; ++field) {
        QCOMPARE(QString::fromStdU16String(form_->text(field)),
            field <= 5 ? example.at(field - 1) : QString());
    }

    for (const Step &step : chain) {
        // std::unique_ptr has no ->* operator, hence the plain pointer from get().
        QTest::mouseClick(form_.get()->*step.button, Qt::LeftButton);
        QCOMPARE((form_.get()->*step.result)->text(), QString::fromLatin1(step.text));
        // The copy is visible in the format: "4.5", "5000.0" and "3.50" were loaded, and the
        // results replace them with three decimals.
        QCOMPARE((form_.get()->*step.copy)->text(), QString::fromLatin1(step.text));
        // The two interest figures belong to the total only: 5851.562 - 5000 = 851.562 compounded,
        // and 5000 * 3.5 / 100 * 4.5 = 787.5 simple.
        if (step.button == &TForm1::Button1) {
            QCOMPARE(form_->Edit10->text(), QStringLiteral("851.562"));
            QCOMPARE(form_->Edit11->text(), QStringLiteral("787.500"));
        }
    }
    QCOMPARE(boxes_.size(), 0);

    // Print results with no printing system (CUPS_SERVER names no server): the print dialog is
    // never shown, and the failure box says why.
    QTest::mouseClick(form_->Button6, Qt::LeftButton);
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_.first().icon, QMessageBox::Critical);
    QCOMPARE(boxes_.first().text,
        QStringLiteral("System Error.  Code: 1282.\nserver-error-service-unavailable."));
}

// A first Enter on an untouched window: gathering does not stop at the first unreadable field but
// reports each one in turn, and then nothing is calculated.
void MainWindowTest::emptyFieldsReportItemsTwoToFive()
{
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    // Relies on the focus starting on Button1, so Return clicks "Calculate Total", which reads
    // items 2 to 5.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    const QStringList expected {
        QStringLiteral("Input error in (2) \"Initial principal\""),
        QStringLiteral("Input error in (3) \"Interest in %\""),
        QStringLiteral("Input error in (4) \"Compounded times/yr\""),
        QStringLiteral("Input error in (5) \"Tenure\""),
    };
    QStringList shown;
    for (const BoxRecord &box : std::as_const(boxes_)) {
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        shown.append(box.text);
    }
    QCOMPARE(shown, expected);
    // The flag stays set after the click, and both the result field and its copy in Edit1 remain
    // empty.
    QCOMPARE(calculatorValues().ErrorFlag, 1);
    QCOMPARE(form_->Edit6->text(), QString());
    QCOMPARE(form_->Edit1->text(), QString());
}

void MainWindowTest::zeroTimesCompoundedShowsTheFailureBox()
{
    QTest::mouseClick(form_->Button5, Qt::LeftButton);
    // "0" reads as a valid number, so no input message appears; the failure comes later, when the
    // rate is divided by the number of periods.
    form_->Edit4->setText(QStringLiteral("0"));
    QTest::mouseClick(form_->Button1, Qt::LeftButton);

    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_.first().icon, QMessageBox::Critical);
    QCOMPARE(boxes_.first().text, QStringLiteral("Floating point division by zero."));
    // The failure strikes before anything is written: the result stays empty and Edit1 keeps the
    // total that the defaults put there.
    QCOMPARE(form_->Edit6->text(), QString());
    QCOMPARE(form_->Edit1->text(), QStringLiteral("5851.562"));

    // The window carries on: the next solve works as if nothing had happened.
    form_->Edit4->setText(QStringLiteral("12"));
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QCOMPARE(form_->Edit6->text(), QStringLiteral("5851.562"));
    // Still the one box from before, so the second click raised none.
    QCOMPARE(boxes_.size(), 1);
}

// Supplies a main() that creates the QApplication the widgets need and runs the private slots in
// the order of their declaration.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
