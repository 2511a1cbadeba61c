// The file-collection worker: buildpath (the thread body) and get_all_files
// (the walk). They report only through g and never touch the toolkit.
#pragma once

#include <stop_token>
#include <string>

#include "shell/path_list.h"

namespace program {

// Collects the regular files of `path` (and of every directory below it when
// `rec`) into g.files, then publishes the end of the collection (g.filepos = 0)
// whatever happened on the way. A stop request ends the walk early.
void buildpath(const std::wstring& path, bool rec, std::stop_token stop = {});

// Every regular file at any depth below `path`, depth first in listing order.
// Writes g.currently on entering each directory. A directory that cannot be
// listed is skipped with one line on standard error, and a link back to a
// directory on the current path is not entered again (where the platform
// tells directories apart). Uses an explicit stack, so any depth is safe.
// A stop request ends the walk between two entries; what was found is kept.
PathList get_all_files(const std::string& path, std::stop_token stop = {});

}  // namespace program
