// tilvo-walk: runs the file-collection walk on a directory and prints every
// file it collects, one per line, as `find DIR -type f` would.
#include <cstdio>
#include <iostream>

#include "setup/walk.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: tilvo-walk DIR\n";
        return 2;
    }
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    for (const std::string_view path : program::get_all_files(argv[1])) {
        std::fwrite(path.data(), 1, path.size(), stdout);
        std::fputc('\n', stdout);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
