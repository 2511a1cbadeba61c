// A screen's row of controls: a horizontal box sizer that flows its controls
// onto lines when it is given less width than it asks for.
#pragma once

#include <vector>

#include <wx/sizer.h>

namespace program {

// A screen's row of controls. Given at least the width it asks for, it is a
// plain horizontal box sizer: every control alike. Given less, it lays the
// controls out as flow_row does: one line while every best width fits, else
// the controls in their order on as few lines as keep every best width, each
// line filling the row's width and the lines sharing its height.
class ScreenRow : public wxBoxSizer {
public:
    ScreenRow() : wxBoxSizer(wxHORIZONTAL) {}

    // Holds the row to `width` pixels (0 lets it go): narrower than it asks
    // for, its minimum is then that width and the height of its lines.
    void hold_to_width(int width);

    wxSize CalcMin() override;
    void RepositionChildren(const wxSize& minimum) override;

private:
    struct Line {
        std::vector<wxSizerItem*> items;
        std::vector<int> widths;  // each item's width, borders left out
        int height = 0;           // the tallest item's, borders included
        int least_height = 0;     // the least it serves at (lists shown a few rows high)
    };
    // The shown items on lines `width` pixels wide.
    std::vector<Line> lines_at(int width) const;

    int held_width_ = 0;
    wxSize natural_;  // the plain box sizer's minimum
};

}  // namespace program
