/*
 * Keeps the window's controls as constant rows, one table per parent, and derives the orders the
 * builder needs. childrenOf finds a table by its parent's name; creationOrder and keyboardOrder
 * start from the window's table, "", and recurse through childrenOf wherever a row's name is
 * itself a parent. Both return pointers into the static tables, so the rows are never copied and
 * stay valid while the program runs. The recursion relies on no panel containing itself, directly
 * or through another.
 */
#include "window_layout.h"

#include <algorithm>
#include <utility>

namespace {

// All defaults: the 0 points tell the proportional layout that the control shows its parent's font
// instead of one of its own.
constexpr ControlFont windowFont {};
constexpr ControlFont white { TextColour::White, false, 8 };
constexpr ControlFont whiteBold { TextColour::White, true, 8 };
constexpr ControlFont whiteBold10 { TextColour::White, true, 10 };
constexpr ControlFont aqua { TextColour::Aqua, false, 8 };
constexpr ControlFont aqua10 { TextColour::Aqua, false, 10 };

// Captions are kept exactly as the window has always shown them, double spaces and typos included.
// One row per line, so the tables read like the layout they are.
// clang-format off

const ControlRow windowChildren[] = {
    { "Label9", ControlKind::Label, "", { 460, 424, 149, 30 }, "Written by Tolvo  6 June 2024", "", white, -1, true },
    { "Label19", ControlKind::Label, "", { 170, 303, 60, 13 }, "Definitions", "", whiteBold, -1 },
    { "Label20", ControlKind::Label, "", { 170, 322, 383, 13 }, "Compound interest is when interest earned  is paid into the account each period", "", white, -1 },
    { "Label21", ControlKind::Label, "", { 172, 341, 252, 13 }, "resulting in an increased principal. A snowball effect.", "", white, -1 },
    { "Label22", ControlKind::Label, "", { 170, 360, 158, 13 }, "The formula is :  A= P(1+r/n)^nt", "", white, -1 },
    { "Label23", ControlKind::Label, "", { 167, 389, 279, 13 }, "Simple interest is  only calculated at the end of the period.", "", white, -1 },
    { "Label24", ControlKind::Label, "", { 167, 408, 213, 13 }, "The formula is : P*R*T where R is Rate/100)", "", white, -1 },
    { "Panel1", ControlKind::Panel, "", { 2, 168, 145, 233 }, "", "", windowFont, 0 },
    { "Panel2", ControlKind::Panel, "", { 170, 168, 126, 129 }, "", "", windowFont, 1 },
    { "Panel3", ControlKind::Panel, "", { 482, 168, 127, 129 }, "", "", windowFont, 2 },
    { "Panel4", ControlKind::Panel, "", { 328, 168, 136, 129 }, "", "", windowFont, 3 },
    { "Panel5", ControlKind::Panel, "", { 0, 0, 609, 153 }, "", "", windowFont, 4 },
    { "Button5", ControlKind::Button, "", { 488, 355, 121, 31 }, "Load test defaults", "Experiment with the calculator with examples", windowFont, 5 },
    { "Button6", ControlKind::Button, "", { 488, 392, 121, 26 }, "Print results", "", windowFont, 6 },
};

// The entry section across the top.
const ControlRow panel5Children[] = {
    { "Label1", ControlKind::Label, "Panel5", { 177, 8, 230, 16 }, "Calculations  for compound interest", "", whiteBold10, -1 },
    { "Label2", ControlKind::Label, "Panel5", { 19, 67, 103, 13 }, "(1) Final Total in bank", "", white, -1 },
    { "Label3", ControlKind::Label, "Panel5", { 182, 67, 85, 13 }, "(2) Initial principal", "", white, -1 },
    { "Label4", ControlKind::Label, "Panel5", { 331, 67, 81, 13 }, "(3) Interest in %", "", white, -1 },
    { "Label5", ControlKind::Label, "Panel5", { 479, 67, 122, 13 }, "(4) Compounded times/yr", "", white, -1 },
    { "Label6", ControlKind::Label, "Panel5", { 484, 128, 113, 13 }, "(5) tenure (decimal yrs)", "", white, -1 },
    { "Label12", ControlKind::Label, "Panel5", { 19, 103, 75, 16 }, "Entry Section", "", aqua10, -1 },
    { "Label15", ControlKind::Label, "Panel5", { 126, 105, 154, 13 }, "Calculate Final bank use 2,3,4,5", "", aqua, -1 },
    { "Label16", ControlKind::Label, "Panel5", { 328, 128, 119, 13 }, "Calulate Yrs use  1,2,3,4", "", aqua, -1 },
    { "Label17", ControlKind::Label, "Panel5", { 128, 128, 151, 13 }, "Calculate Principal  use  1,3,4,5", "", aqua, -1 },
    { "Label18", ControlKind::Label, "Panel5", { 328, 105, 118, 13 }, "Interest %   use 1,2,4,5", "", aqua, -1 },
    { "Edit1", ControlKind::Field, "Panel5", { 19, 40, 105, 21 }, "", "The amount after interest", windowFont, 0 },
    { "Edit2", ControlKind::Field, "Panel5", { 182, 40, 97, 21 }, "", "Starting principal", windowFont, 1 },
    { "Edit3", ControlKind::Field, "Panel5", { 331, 40, 103, 21 }, "", "Interest rate as a percentage", windowFont, 2 },
    { "Edit4", ControlKind::Field, "Panel5", { 484, 40, 97, 21 }, "", "Usually monthly (12) but could be daily (365) or annually (1)", windowFont, 3 },
    { "Edit5", ControlKind::Field, "Panel5", { 484, 101, 97, 21 }, "", "Number of years as a decimal", windowFont, 4 },
};

// The Calculate Total box, at the left and taller than the others.
const ControlRow panel1Children[] = {
    { "Label7", ControlKind::Label, "Panel1", { 19, 95, 61, 13 }, "Total in Bank", "", white, -1 },
    { "Label13", ControlKind::Label, "Panel1", { 19, 151, 93, 13 }, "Compound Interest", "", white, -1 },
    { "Label14", ControlKind::Label, "Panel1", { 19, 207, 120, 13 }, "Simple interest for period", "", white, -1 },
    { "Button1", ControlKind::Button, "Panel1", { 16, 16, 108, 33 }, "Calculate Total", "Button click for total", windowFont, 0 },
    { "Edit6", ControlKind::Field, "Panel1", { 16, 68, 108, 21 }, "", "", windowFont, 1 },
    { "Edit10", ControlKind::Field, "Panel1", { 19, 124, 103, 21 }, "", "", windowFont, 2 },
    { "Edit11", ControlKind::Field, "Panel1", { 19, 180, 103, 21 }, "", "It's worth chasing compound interest", windowFont, 3 },
};

// The Calculate years box.
const ControlRow panel2Children[] = {
    { "Label8", ControlKind::Label, "Panel2", { 16, 100, 80, 13 }, "Result dec years", "", white, -1 },
    { "Button2", ControlKind::Button, "Panel2", { 13, 16, 97, 33 }, "Calculate years", "Button click for years required", windowFont, 0 },
    { "Edit7", ControlKind::Field, "Panel2", { 13, 73, 97, 21 }, "", "", windowFont, 1 },
};

// The Calculate Interest % box, the rightmost of the four.
const ControlRow panel3Children[] = {
    { "Label10", ControlKind::Label, "Panel3", { 10, 99, 84, 13 }, "Result interest %", "", white, -1 },
    { "Button4", ControlKind::Button, "Panel3", { 8, 16, 113, 33 }, "Calculate Interest %", "Button click to find interest rate needed", windowFont, 0 },
    { "Edit9", ControlKind::Field, "Panel3", { 8, 72, 113, 21 }, "", "", windowFont, 1 },
};

// The Calculate Principal box, third from the left.
const ControlRow panel4Children[] = {
    { "Label11", ControlKind::Label, "Panel4", { 18, 98, 78, 13 }, "Original principal", "", white, -1 },
    { "Button3", ControlKind::Button, "Panel4", { 14, 16, 107, 33 }, "Calculate Principal", "Button click finds original principal", windowFont, 0 },
    { "Edit8", ControlKind::Field, "Panel4", { 15, 71, 105, 21 }, "", "", windowFont, 1 },
};

// Each field and the label that captions it, just below it on screen.
const std::pair<std::string_view, std::string_view> fieldCaptions[] = {
    { "Edit1", "Label2" }, { "Edit2", "Label3" }, { "Edit3", "Label4" }, { "Edit4", "Label5" },
    { "Edit5", "Label6" }, { "Edit6", "Label7" }, { "Edit7", "Label8" }, { "Edit8", "Label11" },
    { "Edit9", "Label10" }, { "Edit10", "Label13" }, { "Edit11", "Label14" },
};

// clang-format on

struct ParentTable
{
    // Matched against ControlRow::parent and ControlRow::name by text, so the spelling must be the
    // same in all three places.
    std::string_view parent;
    std::span<const ControlRow> rows;
};

// Each panel with children needs an entry here. Without one, childrenOf returns nothing for it and
// its controls drop out of both orders with no error.
const ParentTable parentTables[] = {
    { "", windowChildren },
    { "Panel1", panel1Children },
    { "Panel2", panel2Children },
    { "Panel3", panel3Children },
    { "Panel4", panel4Children },
    { "Panel5", panel5Children },
};

// Values follow the field order of FormSettings: caption, client size, border 20, then red 0,
// green 128, blue 128, and font size 8.
const FormSettings form { "Compound interest", { 613, 439 }, 20, 0, 128, 128, 8 };

// Depth first: a row is added before its own children, so Panel1 is followed by Label7 through
// Edit11, and only then comes Panel2. The builder depends on this to find a parent already made.
void appendInCreationOrder(std::string_view parent, std::vector<const ControlRow *> &order)
{
    for (const ControlRow &row : childrenOf(parent)) {
        // The address is that of the element in the static table, not of anything in the span, so
        // it outlives this loop.
        order.push_back(&row);
        // Called for every row, not just panels; a label, field or button has no table, so its
        // call loops over nothing and returns.
        appendInCreationOrder(row.name, order);
    }
}

void appendInTabOrder(std::string_view parent, std::vector<const ControlRow *> &order)
{
    std::vector<const ControlRow *> stops;
    for (const ControlRow &row : childrenOf(parent)) {
        // Place 0 is a real stop, the first one; only the -1 of labels is left out.
        if (row.tab >= 0)
            stops.push_back(&row);
    }
    // Tab places count within one parent only, so each table is sorted by itself. Rows with the
    // same place would keep their creation order.
    std::ranges::stable_sort(stops, {}, &ControlRow::tab);
    for (const ControlRow *row : stops) {
        // A panel takes no focus, so its children stand in its place. With the present tables Tab
        // goes through Panel1 (Button1, Edit6, Edit10, Edit11), Panel2, Panel3, Panel4, then Edit1
        // to Edit5 in Panel5, and ends with Button5 and Button6.
        if (row->kind == ControlKind::Panel)
            appendInTabOrder(row->name, order);
        else
            order.push_back(row);
    }
}

} // namespace

const FormSettings &formSettings()
{
    return form;
}

std::span<const ControlRow> childrenOf(std::string_view parent)
{
    // A linear search that compares text, not pointers, so a name from any row or literal will
    // match.
    for (const ParentTable &table : parentTables) {
        if (table.parent == parent)
            return table.rows;
    }
    return {};
}

// Yields all 46 rows: 14 from the window's table and 32 from the five panels.
std::vector<const ControlRow *> creationOrder()
{
    std::vector<const ControlRow *> order;
    appendInCreationOrder("", order);
    return order;
}

// Yields 17 stops, the 11 fields and 6 buttons; buildControls chains them in just this sequence.
std::vector<const ControlRow *> keyboardOrder()
{
    std::vector<const ControlRow *> order;
    appendInTabOrder("", order);
    return order;
}

std::string_view captionLabelOf(std::string_view field)
{
    // Looked up rather than computed, because the numbers do not run in step: Edit7 goes with
    // Label8, but Edit8 with Label11 and Edit9 with Label10. A new field needs a pair here to be
    // announced by its caption.
    for (const auto &[edit, label] : fieldCaptions) {
        if (edit == field)
            return label;
    }
    return {};
}
