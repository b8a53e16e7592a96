#include "entry_sequence.h"
#include "main_window.h"

/// The one main window, filled while the program starts and kept until it ends.
TForm1 *Form1 = nullptr;

int main(int argc, char **argv)
{
    return runEntrySequence(argc, argv, [] { return Form1 = new TForm1; });
}
