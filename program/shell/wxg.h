// The shared search state g: the one record through which the screens and the
// file-collection worker exchange the data of a search. No toolkit here.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "shell/path_list.h"
#include "shell/result_list.h"

namespace wxg {

struct State {
    std::string dc;                        // the 32 ASCII punctuation bytes
    program::PathList files;               // UTF-8 paths to scan, in collection order
    std::int64_t filepos = -1;             // -1 collecting or idle; else next file to scan
    std::optional<std::string> currently;  // the directory the worker entered last (UTF-8)
    ResultList results;                    // matches of the current scan, in scan order
    std::int64_t errors = 0;               // files of the current scan that failed
    std::mutex mutex;                      // guards files, filepos and currently
};

extern State g;

// Every printable ASCII byte that is neither a letter, a digit nor the space,
// in ascending order.
std::string punctuation_set();

}  // namespace wxg
