// Decodes the icon's .ico file, which the build turns into a byte array
// (from packaging/icons, by program/CMakeLists.txt), into one wxIconBundle.
#include "window/app_icon.h"

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include "app_icon_data.h"
#include "core/ico_directory.h"

namespace program {

wxIconBundle app_icons(int largest)
{
    // The toolkit's own ICO reader, on both systems; wxImage owns its handlers once added.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_ICO)) wxImage::AddHandler(new wxICOHandler);
    const std::vector<int> sizes = ico_image_sizes(app_icon_ico);
    wxMemoryInputStream in(app_icon_ico, sizeof app_icon_ico);
    wxIconBundle icons;
    for (int index = 0; index < static_cast<int>(sizes.size()); ++index) {
        if (sizes[index] > largest) continue;
        in.SeekI(0);
        wxImage image;
        if (!image.LoadFile(in, wxBITMAP_TYPE_ICO, index)) continue;
        wxIcon icon;
        icon.CopyFromBitmap(wxBitmap(image));
        icons.AddIcon(icon);
    }
    return icons;
}

}  // namespace program
