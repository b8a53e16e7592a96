#pragma once

#include <string_view>

/// Writes the answer to --help or --version where the user sees it, and returns the exit code:
/// 0, or 1 if the text could not be written ("--version > /dev/full" is a failure).
/// On Windows a GUI program has no standard output of its own: the text goes to standard output
/// when it was redirected, else to the console of the parent that has one (a command prompt),
/// else into a message box.
int writeCommandLineAnswer(std::string_view text);
