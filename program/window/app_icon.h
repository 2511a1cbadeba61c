// The application's icon at every size it is drawn in, for the window, its
// taskbar button and the window switcher.
#pragma once

#include <wx/iconbndl.h>

namespace program {

// The icon at 16 to 256 pixels, decoded from the .ico built into the library.
wxIconBundle app_icons();

}  // namespace program
