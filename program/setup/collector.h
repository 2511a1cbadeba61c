// Owns the one file-collection worker thread: starts it for a search and
// joins it before the process ends, so a worker is never abandoned.
#pragma once

#include <string>

namespace program {

// Joins the previous worker (long finished by then) and starts buildpath on
// a new thread. Throws std::system_error if no thread can be started.
void start_collection(const std::wstring& path, bool rec);

// Waits for a running worker to finish. Safe to call at any time, repeatedly.
void join_collection();

// Asks a running worker to stop, then waits for it: the walk ends between two
// entries, so this returns within a moment. For leaving the application.
void stop_collection();

}  // namespace program
