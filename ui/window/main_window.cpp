/*
 * Assembles the calculator window from stored settings and a stored layout, then links its buttons
 * to the calculation and printing functions. The constructor's steps depend on one another:
 * controls are built, looked up by name into the members, connected to their handlers and finally
 * given to the resize kit. From then on each click handler passes the window itself as the set of
 * fields. The called functions come back through text, setText and showMessage, which convert
 * between Qt strings and UTF-16 standard strings and find a field by its number.
 */
#include "main_window.h"

#include "calculator_values.h"
#include "design_font.h"
#include "edit_field.h"
#include "failure_box.h"
#include "gathering.h"
#include "message_dialog.h"
#include "print_action.h"
#include "print_dialog.h"
#include "printer.h"
#include "proportional_layout.h"
#include "regional_settings.h"
#include "solve_operations.h"
#include "window_accessibility.h"
#include "window_builder.h"
#include "window_layout.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace {

using ClickHandler = void (TForm1::*)(QObject *);

// Pairs of member pointers rather than addresses of buttons, so the table can exist before any
// window does; each entry is resolved against a particular window when the constructor connects
// it.
const std::pair<QPushButton * TForm1::*, ClickHandler> clickHandlers[] = {
    { &TForm1::Button1, &TForm1::Button1Click },
    { &TForm1::Button2, &TForm1::Button2Click },
    { &TForm1::Button3, &TForm1::Button3Click },
    { &TForm1::Button4, &TForm1::Button4Click },
    { &TForm1::Button5, &TForm1::Button5Click },
    { &TForm1::Button6, &TForm1::Button6Click },
};

// Edit1 to Edit11, indexed by field number - 1.
const std::array<EditField * TForm1::*, 11> editMembers = { &TForm1::Edit1, &TForm1::Edit2,
    &TForm1::Edit3, &TForm1::Edit4, &TForm1::Edit5, &TForm1::Edit6, &TForm1::Edit7, &TForm1::Edit8,
    &TForm1::Edit9, &TForm1::Edit10, &TForm1::Edit11 };

} // namespace

TForm1::TForm1(QWidget *parent)
    : QWidget(parent)
{
    installWindowAccessibility();
    const FormSettings &settings = formSettings();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(settings.caption));

    // The margin around the client area, and everything the labels and panels do not cover, is
    // the window colour.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(settings.red, settings.green, settings.blue));
    setPalette(palette);
    setAutoFillBackground(true);
    registerDesignFace();
    setFont(designFont(settings.fontPoints));

    // The layout gives the client area whatever the margins leave, so resizing the window resizes
    // the client area, and that resize event is what makes TResizeKit lay the controls out again.
    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(
        settings.borderWidth, settings.borderWidth, settings.borderWidth, settings.borderWidth);
    auto *clientArea = new QWidget(this);
    clientArea->setObjectName(QStringLiteral("clientArea"));
    // The first layout pass scales by this widget's current size, so it must already have the
    // design size here for the controls to start unscaled.
    clientArea->resize(settings.clientSize);
    frame->addWidget(clientArea);

    const std::vector<BuiltControl> built = buildControls(clientArea);

    // These lookups need the controls built above, and must come before the connections below,
    // which read the button members.
    Label1 = control<QLabel>("Label1");
    Edit1 = control<EditField>("Edit1");
    Edit2 = control<EditField>("Edit2");
    Edit3 = control<EditField>("Edit3");
    Edit4 = control<EditField>("Edit4");
    Edit5 = control<EditField>("Edit5");
    Label2 = control<QLabel>("Label2");
    Label3 = control<QLabel>("Label3");
    Label4 = control<QLabel>("Label4");
    Label5 = control<QLabel>("Label5");
    Label6 = control<QLabel>("Label6");
    Button1 = control<QPushButton>("Button1");
    Button2 = control<QPushButton>("Button2");
    Edit6 = control<EditField>("Edit6");
    Label7 = control<QLabel>("Label7");
    Edit7 = control<EditField>("Edit7");
    Label8 = control<QLabel>("Label8");
    Edit8 = control<EditField>("Edit8");
    Edit9 = control<EditField>("Edit9");
    Button3 = control<QPushButton>("Button3");
    Button4 = control<QPushButton>("Button4");
    Label9 = control<QLabel>("Label9");
    Label10 = control<QLabel>("Label10");
    Label11 = control<QLabel>("Label11");
    Edit10 = control<EditField>("Edit10");
    Label13 = control<QLabel>("Label13");
    Edit11 = control<EditField>("Edit11");
    Label14 = control<QLabel>("Label14");
    Panel1 = control<QFrame>("Panel1");
    Panel2 = control<QFrame>("Panel2");
    Panel3 = control<QFrame>("Panel3");
    Panel4 = control<QFrame>("Panel4");
    Panel5 = control<QFrame>("Panel5");
    Label12 = control<QLabel>("Label12");
    Label15 = control<QLabel>("Label15");
    Label16 = control<QLabel>("Label16");
    Label17 = control<QLabel>("Label17");
    Label18 = control<QLabel>("Label18");
    Label19 = control<QLabel>("Label19");
    Label20 = control<QLabel>("Label20");
    Label21 = control<QLabel>("Label21");
    Label22 = control<QLabel>("Label22");
    Label23 = control<QLabel>("Label23");
    Label24 = control<QLabel>("Label24");
    Button5 = control<QPushButton>("Button5");
    ResizeKit1 = new TResizeKit(this, clientArea, settings.clientSize);
    Button6 = control<QPushButton>("Button6");
    PrintDialog1 = new PrintDialog(this);

    for (const auto &[button, handler] : clickHandlers)
        connect(this->*button, &QPushButton::clicked, this, guarded(this, handler));

    // Runs the first layout pass at once and records the size it was made for, so a later resize
    // event with that same size causes no second pass.
    ResizeKit1->takeReferences(layoutReferences(built), settings.fontPoints);
    // The margins are added on both sides: a 400 by 300 client area with a border of 5 needs a
    // window of 410 by 310.
    resize(settings.clientSize.grownBy(QMargins(
        settings.borderWidth, settings.borderWidth, settings.borderWidth, settings.borderWidth)));
    // The first control in the keyboard order has the focus when the window becomes active.
    Button1->setFocus();
}

void TForm1::Button1Click(QObject *Sender)
{
    Q_UNUSED(Sender);
    calculateTotal(calculatorValues(), *this, regionalSettings());
}

void TForm1::Button2Click(QObject *Sender)
{
    Q_UNUSED(Sender);
    calculateYears(calculatorValues(), *this, regionalSettings());
}

void TForm1::Button3Click(QObject *Sender)
{
    Q_UNUSED(Sender);
    calculatePrincipal(calculatorValues(), *this, regionalSettings());
}

void TForm1::Button4Click(QObject *Sender)
{
    Q_UNUSED(Sender);
    calculateInterestPercent(calculatorValues(), *this, regionalSettings());
}

// The leading :: selects the free function; the plain name would find this member instead.
void TForm1::BringInData(int ItemNo)
{
    ::BringInData(ItemNo, calculatorValues(), *this, regionalSettings());
}

void TForm1::Button5Click(QObject *Sender)
{
    Q_UNUSED(Sender);
    loadTestDefaults(*this);
}

void TForm1::Button6Click(QObject *Sender)
{
    Q_UNUSED(Sender);
    printResults(*this, calculatorValues(), *PrintDialog1, Printer());
}

std::u16string TForm1::text(int editNumber) const
{
    return edit(editNumber)->text().toStdU16String();
}

void TForm1::setText(int editNumber, const std::u16string &text)
{
    edit(editNumber)->setText(QString::fromStdU16String(text));
}

void TForm1::showMessage(const std::u16string &text)
{
    ShowMessage(QString::fromStdU16String(text));
}

// Searches all descendants, so controls nested in panels are found too. Both the object name and
// the class must match; otherwise the result is null, which stops a build with assertions enabled.
template<typename Control> Control *TForm1::control(const char *name) const
{
    auto *found = findChild<Control *>(QString::fromLatin1(name));
    Q_ASSERT_X(found, "TForm1", name);
    return found;
}

// Field numbers run from 1 to 11, so 11 reads index 10, Edit11. For other numbers at() throws
// std::out_of_range; 0 becomes a huge unsigned index and is refused as well.
EditField *TForm1::edit(int editNumber) const
{
    return this->*editMembers.at(editNumber - 1);
}
