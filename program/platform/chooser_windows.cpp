// The directory chooser on Windows: the system's own dialog needs no guard.
#include "platform/chooser.h"

namespace program::platform {

void guard_directory_chooser(wxDirDialog&) {}

}  // namespace program::platform
