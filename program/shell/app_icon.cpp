// Decodes the icon's PNGs, which the build turns into byte arrays
// (packaging/icons, by program/CMakeLists.txt), into one wxIconBundle.
#include "shell/app_icon.h"

#include <span>

#include <wx/icon.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include "app_icon_data.h"

namespace program {

wxIconBundle app_icons()
{
    // wxImage owns its handlers once added.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxIconBundle bundle;
    for (const std::span<const unsigned char> png : app_icon_pngs) {
        wxMemoryInputStream in(png.data(), png.size());
        const wxImage image(in, wxBITMAP_TYPE_PNG);
        if (!image.IsOk()) continue;  // a size missing costs only that size
        wxIcon icon;
        icon.CopyFromBitmap(wxBitmap(image));
        bundle.AddIcon(icon);
    }
    return bundle;
}

}  // namespace program
