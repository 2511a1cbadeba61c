// The row of controls every screen has, flowing onto lines where the
// screen is narrower than the row asks for.
#include "window/screen_row.h"

#include <algorithm>
#include <vector>

#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include "core/row_widths.h"

namespace program {
namespace {

// The text metrics a row measures its controls by: those of the window the
// row is in. Asking each control for its own is far slower on GTK (each asks
// the theme afresh) and, with the toolkit's one default font, no different.
struct TextMetrics {
    int char_width = 0;
    int char_height = 0;
};

// How narrow a control of the row may become. Text fields still serve showing
// eight characters and lists twenty; the others need their best width to
// show their labels whole. None is drawn narrower than three lines of its
// text are tall: below that a button or check box has no room for its frame
// or its mark (GTK then complains on standard error).
RowControl row_control(const wxWindow* control, int best, TextMetrics text)
{
    int characters = 0;
    if (dynamic_cast<const wxTextCtrl*>(control)) characters = 8;
    if (dynamic_cast<const wxListCtrl*>(control)) characters = 20;
    const int usable = characters > 0 ? std::min(best, characters * text.char_width) : best;
    return {best, usable, std::min(usable, 3 * text.char_height)};
}

}  // namespace

void ScreenRow::hold_to_width(int width)
{
    held_width_ = std::max(width, 0);
}

std::vector<ScreenRow::Line> ScreenRow::lines_at(int width) const
{
    const wxWindow* window = GetContainingWindow();
    if (!window && !m_children.empty()) window = m_children.front()->GetWindow();
    const TextMetrics text = window ? TextMetrics{window->GetCharWidth(), window->GetCharHeight()} : TextMetrics{};
    std::vector<wxSizerItem*> items;
    std::vector<RowControl> controls;
    std::vector<int> borders;
    for (wxSizerItem* item : m_children) {
        if (!item->IsShown()) continue;
        const int best = item->GetMinSize().x;
        borders.push_back(item->GetMinSizeWithBorder().x - best);
        controls.push_back(item->GetWindow() ? row_control(item->GetWindow(), best, text)
                                             : RowControl{best, best, best});
        items.push_back(item);
    }
    std::vector<Line> lines;
    const std::vector<RowPlace> places = flow_row(controls, borders, width);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (lines.size() <= places[i].line) lines.emplace_back();
        Line& line = lines.back();
        line.items.push_back(items[i]);
        line.widths.push_back(places[i].width);
        const int height = items[i]->GetMinSizeWithBorder().y;
        line.height = std::max(line.height, height);
        // A list still serves showing a few rows.
        const bool list = dynamic_cast<const wxListCtrl*>(items[i]->GetWindow()) != nullptr;
        const int border = height - items[i]->GetMinSize().y;
        line.least_height =
            std::max(line.least_height, list ? std::min(height, 6 * text.char_height + border) : height);
    }
    return lines;
}

wxSize ScreenRow::CalcMin()
{
    natural_ = wxBoxSizer::CalcMin();
    if (held_width_ == 0 || held_width_ >= natural_.x) return natural_;
    int height = 0;
    for (const Line& line : lines_at(held_width_)) height += line.height;
    return {held_width_, height};
}

void ScreenRow::RepositionChildren(const wxSize&)
{
    if (m_size.x >= natural_.x) {
        wxBoxSizer::RepositionChildren(natural_);
        return;
    }
    const std::vector<Line> lines = lines_at(m_size.x);
    // The heights of the lines: height to spare goes to them alike, as the one
    // line had it all; height wanting is taken from the lines that can give
    // it (those with lists), in proportion to what each can give.
    int wanted = 0, can_give = 0;
    for (const Line& line : lines) {
        wanted += line.height;
        can_give += line.height - line.least_height;
    }
    const int spare = m_size.y - wanted;
    const int count = static_cast<int>(lines.size());
    std::vector<int> heights;
    for (const Line& line : lines) heights.push_back(line.height + (spare > 0 ? spare / count : 0));
    if (spare > 0) heights.front() += spare % count;
    if (int short_by = std::min(-spare, can_give); short_by > 0) {
        const int wanting = short_by;
        for (std::size_t l = 0; l < lines.size(); ++l) {
            const int give = static_cast<int>(static_cast<long long>(wanting) *
                                              (lines[l].height - lines[l].least_height) / can_give);
            heights[l] -= give;
            short_by -= give;
        }
        for (std::size_t l = 0; l < lines.size() && short_by > 0; ++l) {  // what rounding left, a pixel each
            if (heights[l] > lines[l].least_height) {
                --heights[l];
                --short_by;
            }
        }
    }
    int y = m_position.y;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const int line_height = heights[l];
        int x = m_position.x;
        for (std::size_t i = 0; i < lines[l].items.size(); ++i) {
            wxSizerItem* item = lines[l].items[i];
            const wxSize border = item->GetMinSizeWithBorder() - item->GetMinSize();
            const int height = item->GetFlag() & wxEXPAND ? line_height : item->GetMinSizeWithBorder().y;
            item->SetDimension(wxPoint(x, y), wxSize(lines[l].widths[i] + border.x, height));
            x += lines[l].widths[i] + border.x;
        }
        y += line_height;
    }
}

}  // namespace program
