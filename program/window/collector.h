// The file-collection worker and its one owner: buildpath walks on a thread
// of its own into g, and is joined before the process ends, never abandoned.
#pragma once

#include <stop_token>
#include <string>

namespace program {

// The worker's body: walks `path` (with every directory below it when
// `rec`) into g.files, writing g.currently on entering each directory, then
// publishes the end of the collection (g.filepos = 0) whatever happened on
// the way. A stop request ends the walk early. The one place on the
// worker's side that writes g.
void buildpath(const std::wstring& path, bool rec, std::stop_token stop = {});

// Joins the previous worker (long finished by then) and starts buildpath on
// a new thread. Throws std::system_error if no thread can be started.
void start_collection(const std::wstring& path, bool subdirectories);

// Waits for a running worker to finish. Safe to call at any time, repeatedly.
void join_collection();

// Asks a running worker to stop, then waits for it: the walk ends between two
// entries, so this returns within a moment. For leaving the application.
void stop_collection();

}  // namespace program
