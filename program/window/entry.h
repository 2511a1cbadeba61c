// The library's entry function, called once by the launcher.
#pragma once

namespace program {

// Runs the application until its window is destroyed and the file-collection
// worker has finished. Throws std::runtime_error when start-up fails.
void main();

}  // namespace program
