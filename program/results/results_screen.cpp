// The results screen: two report lists kept in step (file names, and line
// numbers with lines), opening a result's file, and going back to the form.
#include <iostream>

#include <wx/button.h>
#include <wx/wupdlock.h>

#include "platform/accessibility.h"
#include "platform/desktop.h"
#include "results/log_format.h"
#include "setup/pattern.h"
#include "shell/mywin.h"
#include "shell/screen_layout.h"
#include "shell/wxg.h"

namespace program {

// Builds the results screen and handles its events, all resting on one rule: row i of info1, row i
// of info2 and entry i of wxg::g.results are the same result. Selecting a row in either list moves
// the other to it, and activating one opens the file of info1's focused row. goback undoes the
// screen, clearing its pointers and the results before the form is shown again.
void Mywin::display_results()
{
    auto* p = new_screen_panel(this);
    if (panel2) panel2->Destroy();
    panel2 = p;
    progress = nullptr;  // the scan screen's controls went with it
    t4 = nullptr;
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);

    info1 = new wxListView(p, -1, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
    add_to_row(row, info1);
    info1->InsertColumn(0, "File.");
    info1->Bind(wxEVT_LIST_ITEM_SELECTED, &Mywin::change1, this);
    info1->Bind(wxEVT_LIST_ITEM_ACTIVATED, &Mywin::acti, this);
    info1->SetName("Files.");

    info2 = new wxListView(p, -1, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
    add_to_row(row, info2);
    info2->InsertColumn(0, "Result.");
    info2->Bind(wxEVT_LIST_ITEM_SELECTED, &Mywin::change2, this);
    info2->SetName("Results.");
    info2->Bind(wxEVT_LIST_ITEM_ACTIVATED, &Mywin::acti, this);

    auto button = [&](const char* label, void (Mywin::*handler)(wxCommandEvent&)) {
        auto* b = new wxButton(p, -1, label);
        b->Bind(wxEVT_BUTTON, handler, this);
        add_to_row(row, b);
    };
    button("Write to log.", &Mywin::log);
    button("Back.", &Mywin::goback);
    button("Exit!", &Mywin::endit);

    const auto& results = wxg::g.results;
    {
        // Holds back repainting of both lists while rows go in; the inner scope ends the lock
        // before a row is selected.
        wxWindowUpdateLocker freeze_files(info1), freeze_lines(info2);
        for (std::size_t i = 0; i < results.size(); ++i) {
            const long index = static_cast<long>(i);
            info1->InsertItem(index, to_display(base_name(results[i].path)));
            info2->InsertItem(index, to_display(result_label(results[i])));
        }
    }
    if (!results.empty()) {
        // Focus comes before Select because the selection event runs change1, which reads the
        // focused row. Both lists are full by now, so change1 finds row 0 in info2 too.
        info1->Focus(0);
        info1->Select(0);
    }
    column->Add(row);
    p->SetSizer(column);
    name_for_screen_readers(p);
    showpanel(p);
    info1->SetFocus();
}

void Mywin::change1(wxListEvent&)
{
    // Selecting in info2 would otherwise run change2, which selects in info1 again. change2 needs
    // no such step: the change1 it sets off ends the chain here.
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
    // Serves both lists but asks only info1, relying on change2 to have moved its focus when the
    // row was activated in info2.
    const long item = info1->GetFocusedItem();
    const auto& results = wxg::g.results;
    if (item < 0 || static_cast<std::size_t>(item) >= results.size()) return;
    const std::string& path = results[static_cast<std::size_t>(item)].path;
    if (const auto failure = platform::open_with_default_app(path))
        std::cerr << "Tilvo File Searcher: cannot open " << printable(path) << ": " << *failure << std::endl;
}

void Mywin::goback(wxCommandEvent&)
{
    panel2->Destroy();
    // display_results tests this pointer before destroying the old screen, so it must not be left
    // dangling.
    panel2 = nullptr;
    info1 = info2 = nullptr;  // they went with the screen
    wxg::g.filepos = -1;
    wxg::g.results = {};
    showpanel(panel);
    t2->SetFocus();
}

}  // namespace program
