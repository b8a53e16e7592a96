#pragma once

#include "calculator_fields.h"

#include <QWidget>

#include <string>

// The main window, the program's whole user interface.
//
// TForm1 is the window and nothing more: its members are the controls, its methods the six click
// handlers. The controls are not written out here but built from the stored layout
// (window/window_layout.h, one table per parent) by buildControls (window/window_builder.h), which
// also chains the keyboard order; the constructor then looks each member up by its name.
// TResizeKit (window/proportional_layout.h), the member ResizeKit1, keeps every control and font
// proportional to the client area and places the window when it is first shown. EditField
// (field/edit_field.h) is the fields' own control, cheap however long its text; PushButton
// (window/window_controls.h) adds the buttons' keyboard behaviour.
//
// A click runs through guarded() (shell/failure_box.h) into ButtonNClick, which calls one
// operation of the calculation core (core/solve_operations.h) with the process-wide calculator
// values and regional settings and with the window itself as the core's CalculatorFields: the core
// reads and writes the eleven fields' whole texts through text() and setText(), and reports a bad
// input through showMessage(), which is the shell's message dialog (shell/message_dialog.h).
// Button6Click hands the fields to the print action of the report (report/print_action.h)
// instead. Any failure that leaves a handler (an arithmetic fault of a solve, a printer failure)
// is caught by guarded() and shown in the failure message box; the window itself catches nothing
// and keeps no state beyond its fields' texts. The regional settings the core reads are loaded
// by the shell (shell/locale_settings.h) at start-up and on every locale change.

class QFrame;
class QLabel;
class EditField;
class PrintDialog;
class QPushButton;
class TResizeKit;

class TForm1 : public QWidget, public CalculatorFields
{
    Q_OBJECT
public:
    /// Builds every control from the stored layout, all fields empty; touches no calculator value.
    explicit TForm1(QWidget *parent = nullptr);

    QLabel *Label1;
    EditField *Edit1;
    EditField *Edit2;
    EditField *Edit3;
    EditField *Edit4;
    EditField *Edit5;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;
    QLabel *Label5;
    QLabel *Label6;
    QPushButton *Button1;
    QPushButton *Button2;
    EditField *Edit6;
    QLabel *Label7;
    EditField *Edit7;
    QLabel *Label8;
    EditField *Edit8;
    EditField *Edit9;
    QPushButton *Button3;
    QPushButton *Button4;
    QLabel *Label9;
    QLabel *Label10;
    QLabel *Label11;
    EditField *Edit10;
    QLabel *Label13;
    EditField *Edit11;
    QLabel *Label14;
    QFrame *Panel1;
    QFrame *Panel2;
    QFrame *Panel3;
    QFrame *Panel4;
    QFrame *Panel5;
    QLabel *Label12;
    QLabel *Label15;
    QLabel *Label16;
    QLabel *Label17;
    QLabel *Label18;
    QLabel *Label19;
    QLabel *Label20;
    QLabel *Label21;
    QLabel *Label22;
    QLabel *Label23;
    QLabel *Label24;
    QPushButton *Button5;
    TResizeKit *ResizeKit1;
    QPushButton *Button6;
    /// The print dialog of "Print results", owned by the window.
    PrintDialog *PrintDialog1;

    /// Calculate Total: Edit6, Edit10 and Edit11 from items 2 to 5; Edit6 copied into Edit1.
    void Button1Click(QObject *Sender);
    /// Calculate years: Edit7 from items 1 to 4, copied into Edit5.
    void Button2Click(QObject *Sender);
    /// Calculate Principal: Edit8 from items 1, 3, 4 and 5, copied into Edit2.
    void Button3Click(QObject *Sender);
    /// Calculate Interest %: Edit9 from items 1, 2, 4 and 5, copied into Edit3.
    void Button4Click(QObject *Sender);
    /// Gathers every input item but ItemNo into the calculator values.
    void BringInData(int ItemNo);
    /// Load test defaults: the example into Edit1 to Edit5, Edit6 to Edit11 emptied.
    void Button5Click(QObject *Sender);
    /// Print results.
    void Button6Click(QObject *Sender);

    std::u16string text(int editNumber) const override;
    void setText(int editNumber, const std::u16string &text) override;
    void showMessage(const std::u16string &text) override;

private:
    template<typename Control> Control *control(const char *name) const;
    EditField *edit(int editNumber) const;
};
