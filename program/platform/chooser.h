// The directory chooser's accept path made safe where the toolkit's own is not.
// A platform service of the window's screens.
#pragma once

class wxDirDialog;

namespace program::platform {

// Makes "Open" with nothing chosen leave the chooser open instead of
// reaching the toolkit's accept code, which on GTK takes the last of an
// empty list of chosen paths (an assertion, then a read out of bounds); and
// on GTK takes away "Create Folder", whose popover can crash the toolkit.
// Call once, before ShowModal. Nothing to do on Windows.
void guard_directory_chooser(wxDirDialog& chooser);

}  // namespace program::platform
