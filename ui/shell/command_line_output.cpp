#include "command_line_output.h"

#include "program_version.h"

#include <QtGlobal>

#ifdef Q_OS_WIN

#include <windows.h>

#include <string>

namespace {

std::wstring wide(std::string_view text)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring result(length, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), result.data(), length);
    return result;
}

bool writeToFile(HANDLE output, std::string_view text)
{
    DWORD written = 0;
    return WriteFile(output, text.data(), DWORD(text.size()), &written, nullptr)
        && written == text.size();
}

bool writeToConsole(HANDLE console, std::string_view text)
{
    // The console shows lines ended by CR LF; its code page is not necessarily UTF-8.
    std::wstring lines;
    for (const wchar_t character : wide(text)) {
        if (character == L'\n')
            lines += L'\r';
        lines += character;
    }
    DWORD written = 0;
    return WriteConsoleW(console, lines.data(), DWORD(lines.size()), &written, nullptr)
        && written == lines.size();
}

} // namespace

int writeCommandLineAnswer(std::string_view text)
{
    // Started with a standard output of its own: a console, a file or a pipe.
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (output != nullptr && output != INVALID_HANDLE_VALUE) {
        const bool written = GetConsoleMode(output, &mode) ? writeToConsole(output, text)
                                                           : writeToFile(output, text);
        return written ? 0 : 1;
    }
    // Started from a command prompt, which gives a GUI program no standard output: the text goes
    // to the prompt's console.
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        const bool written = console != INVALID_HANDLE_VALUE && writeToConsole(console, text);
        if (console != INVALID_HANDLE_VALUE)
            CloseHandle(console);
        FreeConsole();
        return written ? 0 : 1;
    }
    // Started from Explorer or a shortcut: nothing but a box shows the text.
    MessageBoxW(nullptr, wide(text).c_str(), wide(programName).c_str(), MB_OK | MB_ICONINFORMATION);
    return 0;
}

#else

#include <cerrno>
#include <cstdio>
#include <cstring>

int writeCommandLineAnswer(std::string_view text)
{
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (written && std::fflush(stdout) == 0)
        return 0;
    const int error = errno;
    std::fprintf(stderr, "%s: cannot write to standard output: %s\n", programName,
        error != 0 ? std::strerror(error) : "write error");
    return 1;
}

#endif
