// Prints the version resource of a Windows program as Windows itself reads it
// (GetFileVersionInfo): the fixed file version, then one "Name=Value" line for each string of
// its U.S. English, Unicode block, the block Explorer's Properties show on an English system.
#include <windows.h>

#include <cstdio>
#include <vector>

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: version_info PROGRAM.exe\n");
        return 2;
    }
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(argv[1], &ignored);
    std::vector<char> data(size);
    if (size == 0 || !GetFileVersionInfoW(argv[1], 0, size, data.data())) {
        std::fprintf(stderr, "version_info: no version resource (error %lu)\n", GetLastError());
        return 1;
    }
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    if (VerQueryValueW(data.data(), L"\\", reinterpret_cast<void **>(&fixed), &length)) {
        std::printf("FILEVERSION=%u.%u.%u.%u\n", unsigned(HIWORD(fixed->dwFileVersionMS)),
            unsigned(LOWORD(fixed->dwFileVersionMS)), unsigned(HIWORD(fixed->dwFileVersionLS)),
            unsigned(LOWORD(fixed->dwFileVersionLS)));
    }
    const wchar_t *names[] = { L"CompanyName", L"FileDescription", L"FileVersion", L"InternalName",
        L"LegalCopyright", L"OriginalFilename", L"ProductName", L"ProductVersion" };
    for (const wchar_t *name : names) {
        wchar_t path[128];
        swprintf(path, 128, L"\\StringFileInfo\\040904B0\\%ls", name);
        wchar_t *value = nullptr;
        if (VerQueryValueW(data.data(), path, reinterpret_cast<void **>(&value), &length)) {
            char text[512];
            WideCharToMultiByte(CP_UTF8, 0, value, -1, text, sizeof text, nullptr, nullptr);
            std::printf("%ls=%s\n", name, text);
        }
    }
    return 0;
}
