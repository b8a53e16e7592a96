#pragma once

#include <optional>

/// Answers the two options the program reads itself, before the window system is touched:
/// "--help" prints a short usage and "--version" the program's name and version, on standard
/// output (on Windows, see writeCommandLineAnswer). Returns the exit code for such a command line
/// (0, or 1 if the text could not be written), and nothing for any other, which is left to Qt and
/// its standard options.
std::optional<int> answerCommandLine(int argc, char **argv);
