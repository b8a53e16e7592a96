/*
 * Scans the arguments from left to right; the first that is exactly --help or --version is
 * answered through writeCommandLineAnswer, whose result becomes the exit code.
 */
#include "command_line.h"

#include "command_line_output.h"
#include "program_version.h"

#include <string>
#include <string_view>

namespace {

// Written out verbatim, so the line break before the closing delimiter is what ends the last line.
constexpr std::string_view usage = R"(Usage: compound-interest [--help | --version | QT-OPTION...]
Opens the compound-interest calculator: a window that solves A = P(1 + r/n)^(nt) for the
total, the principal, the rate or the years from the other four quantities, and prints a
report of the figures.

  --help       show this help and exit
  --version    show the program's name and version and exit

Every other argument is left to Qt, which takes its standard options, among them
-platform NAME, -display DISPLAY, -style STYLE and -reverse (see QGuiApplication and
QApplication in the Qt documentation). The window itself reads no command line.
)";

} // namespace

std::optional<int> answerCommandLine(int argc, char **argv)
{
    // Index 0 holds the name the program was started by, so the scan begins at 1; "--version
    // --help" prints only the version.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help")
            return writeCommandLineAnswer(usage);
        if (argument == "--version") {
            std::string line = programName;
            line += ' ';
            line += programVersion;
            line += '\n';
            return writeCommandLineAnswer(line);
        }
    }
    return std::nullopt;
}
