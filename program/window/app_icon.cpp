// Decodes the icon's .ico file, which the build turns into a byte array
// (from packaging/icons, by program/CMakeLists.txt), into one wxIconBundle.
#include "window/app_icon.h"

#include <wx/icon.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include "app_icon_data.h"

namespace program {

wxIconBundle app_icons()
{
    // The toolkit's own ICO reader, on both systems; wxImage owns its handlers once added.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_ICO)) wxImage::AddHandler(new wxICOHandler);
    wxMemoryInputStream in(app_icon_ico, sizeof app_icon_ico);
    return wxIconBundle(in, wxBITMAP_TYPE_ICO);
}

}  // namespace program
