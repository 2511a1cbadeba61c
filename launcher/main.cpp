// The "Tilvo File Searcher" executable: ignores its arguments and runs the
// library's entry function once; a start-up failure becomes one line on
// stderr, or on Windows, where a windowed program has none, a message box.
#include <exception>
#include <iostream>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

#include "window/entry.h"

namespace {

int run()
{
    try {
        program::main();
    } catch (const std::exception& e) {
        const std::string line = std::string("Tilvo File Searcher: ") + e.what();
#ifdef _WIN32
        MessageBoxA(nullptr, line.c_str(), "Tilvo File Searcher.", MB_OK | MB_ICONERROR);
#else
        std::cerr << line << '\n';
#endif
        return 1;
    }
    return 0;
}

}  // namespace

#ifdef _WIN32
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    return run();
}
#else
int main()
{
    return run();
}
#endif
