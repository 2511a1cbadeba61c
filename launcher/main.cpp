// The "Tilvo File Searcher" executable: ignores its arguments and runs the
// library's entry function once; a start-up failure becomes one line on stderr.
#include <exception>
#include <iostream>

#include "shell/entry.h"

int main()
{
    try {
        program::main();
    } catch (const std::exception& e) {
        std::cerr << "Tilvo File Searcher: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
