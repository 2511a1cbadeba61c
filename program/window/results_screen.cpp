// The results screen: two report lists kept in step (file names, and line
// numbers with lines), opening or copying a result, and going back to the form.
#include <algorithm>
#include <utility>

#include <wx/button.h>
#include <wx/clipbrd.h>

#include "core/diagnostic.h"
#include "log/result_text.h"
#include "platform/desktop.h"
#include "scanning/scan_file.h"
#include "window/virtual_list.h"
#include "window/mywin.h"
#include "window/result_rows.h"
#include "window/screen_layout.h"
#include "window/wxg.h"

namespace program {
namespace {

// Each column as wide as its longest label (up to a cap, past which a row
// scrolls sideways), and each list about twenty rows tall and a fifth as wide
// as the search form, whose window the results screen shares.
void size_result_lists(wxListView* files, wxListView* lines, const LongestLabels& longest, int form_width)
{
    const int width = std::max(form_width / 5 - 10, 200);
    for (auto [list, label] : {std::pair{files, &longest.file}, std::pair{lines, &longest.result}}) {
        const int text = list->GetTextExtent(to_display(*label)).x;
        list->SetColumnWidth(0, std::max(text + 4 * list->GetCharWidth(), width - 30));
        wxRect first_row;
        const int row =
            list->GetItemCount() > 0 && list->GetItemRect(0, first_row) ? first_row.height : list->GetCharHeight() + 6;
        list->SetInitialSize(wxSize(width, 21 * row + list->GetCharHeight() + 16));
    }
}

}  // namespace

void Mywin::display_results()
{
    wxPanel* p = open_secondary_screen();  // in place of the scan screen
    auto* row = new ScreenRow();
    const auto& results = wxg::g.results;

    // The rows are made from `results` when the list shows them.
    info1 =
        new VirtualList(p, [&results](long i) { return to_display(file_row(results, static_cast<std::size_t>(i))); });
    add_to_row(row, info1);
    info1->InsertColumn(0, "File.");
    info1->Bind(wxEVT_LIST_ITEM_SELECTED, &Mywin::change1, this);
    info1->Bind(wxEVT_LIST_ITEM_ACTIVATED, &Mywin::acti, this);
    info1->SetName("Files.");

    // A long line's row shows the part around its match, found again by the scan's own matcher.
    ResultRows rows(results, [this](std::string_view line) {
        return scanner ? scanner->match_start(line) : std::optional<std::size_t>();
    });
    const LongestLabels longest = longest_labels(results, rows, 120);
    info2 = new VirtualList(
        p, [rows = std::move(rows)](long i) mutable { return to_display(rows(static_cast<std::size_t>(i))); });
    add_to_row(row, info2);
    info2->InsertColumn(0, "Result.");
    info2->Bind(wxEVT_LIST_ITEM_SELECTED, &Mywin::change2, this);
    info2->SetName("Results.");
    info2->Bind(wxEVT_LIST_ITEM_ACTIVATED, &Mywin::acti, this);

    // Ctrl+C copies the focused row's result; every other key goes on to the list.
    for (wxListView* list : {info1, info2})
        list->Bind(wxEVT_CHAR_HOOK, [this, list](wxKeyEvent& key) { copy_result(list, key); });

    auto button = [&](const char* label, void (Mywin::*handler)(wxCommandEvent&)) {
        auto* b = new wxButton(p, -1, label);
        b->Bind(wxEVT_BUTTON, handler, this);
        add_to_row(row, b);
    };
    button("Write to log.", &Mywin::log);
    button("Back.", &Mywin::goback);
    button("Exit!", &Mywin::endit);

    const long count = static_cast<long>(results.size());
    info1->SetItemCount(count);
    info2->SetItemCount(count);
    size_result_lists(info1, info2, longest, panel->GetBestSize().x);
    if (!results.empty()) {
        info1->Focus(0);
        info1->Select(0);
    }
    // A row of the file list is heard with the line it stands for.
    show_screen(p, row, info1, [this, &results](const wxListCtrl& list, long i) {
        return &list == info1 ? to_display(spoken_file_row(results, static_cast<std::size_t>(i))) : list.GetItemText(i);
    });
}

void Mywin::change1(wxListEvent&)
{
    info2->Unbind(wxEVT_LIST_ITEM_SELECTED, &Mywin::change2, this);
    const long pos = info1->GetFocusedItem();
    if (pos >= 0 && pos < info2->GetItemCount()) {
        info2->Focus(pos);
        info2->Select(pos);
    }
    info2->Bind(wxEVT_LIST_ITEM_SELECTED, &Mywin::change2, this);
}

void Mywin::change2(wxListEvent&)
{
    const long pos = info2->GetFocusedItem();
    if (pos < 0 || pos >= info1->GetItemCount()) return;
    info1->Focus(pos);
    info1->Select(pos);
}

void Mywin::acti(wxListEvent&)
{
    const long item = info1->GetFocusedItem();
    const auto& results = wxg::g.results;
    if (item < 0 || static_cast<std::size_t>(item) >= results.size()) return;
    const std::string path(results.path(static_cast<std::size_t>(item)));
    if (const auto opened = platform::open_with_default_app(path); !opened)
        diagnostic("cannot open " + path + ": " + opened.error().reason);
}

void Mywin::copy_result(wxListView* list, wxKeyEvent& key)
{
    if (key.GetModifiers() != wxMOD_CONTROL || key.GetKeyCode() != 'C') {
        key.Skip();
        return;
    }
    const long item = list->GetFocusedItem();
    const auto& results = wxg::g.results;
    if (item < 0 || static_cast<std::size_t>(item) >= results.size()) return;
    const std::string text = copied_result(results[static_cast<std::size_t>(item)]);
    // Copied as it is shown: a path that is not UTF-8 with U+FFFD for its
    // odd bytes (a line always is UTF-8). The toolkit's own decoding took
    // three times as long on a minified script's line.
    const wxString copied = to_display(text);
    const wxClipboardLocker clipboard;
    if (!clipboard) {
        diagnostic("cannot copy the result: the clipboard cannot be opened");
        return;
    }
    wxTheClipboard->SetData(new wxTextDataObject(copied));
    wxTheClipboard->Flush();  // kept by the desktop's clipboard manager after the window closes, where it has one
}

void Mywin::goback(wxCommandEvent&)
{
    back_to_form();  // the lists that show the results go first
    wxg::g.filepos = -1;
    wxg::g.results.clear();  // a new, empty list: its memory goes back to the system
}

}  // namespace program
