// VirtualList: a report list whose rows are not stored in it but produced
// when shown, so that a million results come up as fast as ten.
#pragma once

#include <functional>

#include <wx/listctrl.h>

namespace program {

class VirtualList : public wxListView {
public:
    using RowText = std::function<wxString(long row)>;

    // A list with no rows yet; SetItemCount gives it rows, each row's text
    // comes from `text`.
    VirtualList(wxWindow* parent, RowText text);

private:
    wxString OnGetItemText(long item, long column) const override;

    RowText text_;
};

}  // namespace program
