// The virtual report list of the results screen: rows asked for by index.
#include "window/virtual_list.h"

namespace program {

VirtualList::VirtualList(wxWindow* parent, RowText text)
    : wxListView(parent, -1, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_VIRTUAL), text_(std::move(text))
{
}

wxString VirtualList::OnGetItemText(long item, long) const
{
    return text_(item);
}

}  // namespace program
