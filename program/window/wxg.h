// The shared search state g: the one record through which the screens and the
// file-collection worker exchange the data of a search. No toolkit here.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "core/path_list.h"
#include "core/result_list.h"
#include "platform/memory.h"

namespace wxg {

// The hand-off between the two threads:
// - While a collection runs (filepos -1), the worker alone writes `files` and
//   `currently`, and the user-interface thread reads `currently`; both hold
//   `mutex`. The worker's last act, under `mutex`, sets filepos to 0.
// - Once the user-interface thread has read filepos 0 under `mutex`, the
//   worker has ended and the lock has ordered all its writes before that
//   read: from then on, until the next search starts a new worker, only the
//   user-interface thread touches g, and it reads `files`, `filepos` and
//   `currently` without the lock (the scan tick, the results screen).
// - `dc`, `results` and `errors` belong to the user-interface thread alone.
struct State {
    std::string dc;                        // the 32 ASCII punctuation bytes
    program::PathList files;               // UTF-8 paths to scan, in collection order
    std::int64_t filepos = -1;             // -1 collecting or idle; else next file to scan
    std::optional<std::string> currently;  // the directory the worker entered last (UTF-8)
    program::ResultList results{program::ResultList::default_block_bytes,
                                program::platform::large_block};  // matches of the current scan, in scan order
    std::int64_t errors = 0;                                      // files of the current scan that failed
    std::mutex mutex;  // guards files, filepos and currently while a worker runs
};

extern State g;

}  // namespace wxg
