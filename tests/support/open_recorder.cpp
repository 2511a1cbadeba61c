// A stand-in for the application Windows opens a file with: writes its
// arguments after the first, as UTF-8 one per line, to the file the first names.
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) return 2;
    std::string text;
    for (int i = 2; i < argc; ++i) {
        const int n = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
        std::string arg(n > 0 ? n - 1 : 0, '\0');
        if (n > 1) WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, arg.data(), n, nullptr, nullptr);
        text += arg + "\n";
    }
    // Written whole under another name first, so that the record appears complete.
    const std::wstring record = argv[1];
    const std::wstring partial = record + L".tmp";
    std::FILE* out = _wfopen(partial.c_str(), L"wb");
    if (!out) return 1;
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (std::fclose(out) != 0 || !written) return 1;
    return MoveFileExW(partial.c_str(), record.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
