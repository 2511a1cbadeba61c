// The directory walk: every regular file of a directory, and on request of
// every directory below it. Reports through a sink; knows nothing of g.
#pragma once

#include <stop_token>
#include <string>

#include "core/path_list.h"

namespace program {

// What a walk tells as it goes.
class WalkSink {
public:
    virtual ~WalkSink() = default;
    // A directory the walk enters, before it is listed (the top one too);
    // only in a walk with subdirectories.
    virtual void entered(const std::string& directory) = 0;
    // A regular file, in listing order.
    virtual void found(const std::string& path) = 0;
};

// How deep a walk goes: the directory's own files, or every file below it.
enum class Depth { one_directory, whole_tree };

// Walks `path`: its regular files, and with the whole tree those at any depth below
// it, depth first in listing order. A directory that cannot be listed is
// skipped with one line on standard error, and a link back to a directory on
// the current path is not entered again (where the platform tells
// directories apart). Uses an explicit stack, so any depth is safe. A stop
// request ends the walk between two entries.
void walk(const std::string& path, Depth depth, WalkSink& sink, std::stop_token stop = {});

// Every regular file at any depth below `path`, as the walk finds them; what
// was found before a stop request is kept.
PathList get_all_files(const std::string& path, std::stop_token stop = {});

}  // namespace program
