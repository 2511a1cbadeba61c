// The application's icon at every size it is drawn in, for the window, its
// taskbar button and the window switcher.
#pragma once

#include <wx/iconbndl.h>

namespace program {

// The largest size a title bar or taskbar draws a window's icon at; larger
// ones are for window switchers and can follow once the window is up.
inline constexpr int largest_title_bar_icon = 64;

// The icon at every size from 16 up to `largest` pixels, decoded from the
// .ico built into the library (only those sizes are decoded).
wxIconBundle app_icons(int largest = 256);

}  // namespace program
