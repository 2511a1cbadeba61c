// The main window's own part: construction, installing a screen, leaving,
// and the ownership of its timer.
#include "window/mywin.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/display.h>
#include <wx/sizer.h>

#include "platform/accessibility.h"
#include "scanning/scan_file.h"
#include "window/app_icon.h"
#include "window/screen_layout.h"

namespace program {

Mywin::Mywin(wxWindow* parent, const wxString& title)
    : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxSize(350, 250), wxDEFAULT_FRAME_STYLE), frame(this)
{
    SetName("Tilvo File Searcher.");
    // The sizes a title bar and taskbar draw before the window is first shown;
    // the window switchers' larger ones, which would make it appear a tenth of
    // a second later, once it is up (the first events after showing it).
    SetIcons(app_icons(largest_title_bar_icon));
    CallAfter([this] { SetIcons(app_icons()); });
    // Each screen panel goes into this sizer, so that fitting the window
    // follows the shown screen's own best size, not its current size.
    SetSizer(new wxBoxSizer(wxVERTICAL));
    // On a monitor of another DPI (Windows) the toolkit has already scaled the
    // fonts; the icons of the new size and the new work area follow.
    Bind(wxEVT_DPI_CHANGED, [this](wxDPIChangedEvent& event) {
        event.Skip();
        CallAfter([this] {
            SetIcons(GetIcons());
            keep_within_work_area();
        });
    });
    platform::name_message_boxes_by_caption();
    mainscreen();
}

Mywin::~Mywin()
{
    if (timer) timer->Stop();
    // The report lists still send events while they are destroyed; they must
    // go while the members their handlers use still exist.
    DestroyChildren();
}

wxPanel* Mywin::open_secondary_screen()
{
    drop_secondary_screen();
    panel->Hide();
    panel2 = new_screen_panel(this);
    return panel2;
}

void Mywin::show_screen(wxPanel* screen, ScreenRow* row, wxWindow* focus, const platform::RowSpeech& speech)
{
    set_screen_row(screen, row);
    platform::name_for_screen_readers(screen, speech);
    showpanel(screen);
    focus->SetFocus();
}

void Mywin::back_to_form()
{
    drop_secondary_screen();
    showpanel(panel);
    t2->SetFocus();
}

void Mywin::showpanel(wxPanel* p)
{
    p->Show();
    p->Fit();
    p->Layout();
    p->Update();
    Show();
    keep_within_work_area();
    Update();
    Refresh();
    Center();
}

void Mywin::keep_within_work_area()
{
    const wxRect area = wxDisplay(this).GetClientArea();
    const auto hold_screens_to = [this](int width) {
        for (wxWindow* child : GetChildren())
            if (auto* screen = dynamic_cast<wxPanel*>(child)) hold_screen_to_width(screen, width);
        InvalidateBestSize();
        Fit();
    };
    hold_screens_to(0);            // the screen's own size first: the display may have changed
    if (GetSize().x > area.width)  // the row flows onto lines as wide as the work area lets the window be
        hold_screens_to(area.width - (GetSize().x - GetClientSize().x));
    const wxSize size = GetSize();
    if (size.x > area.width || size.y > area.height)
        SetSize(std::min(size.x, area.width), std::min(size.y, area.height));
    const wxRect now = GetRect();
    if (!area.Contains(now))  // back inside, nearest to where it was
        Move(std::clamp(now.x, area.x, area.GetRight() - now.width + 1),
             std::clamp(now.y, area.y, area.GetBottom() - now.height + 1));
}

void Mywin::endit(wxCommandEvent&)
{
    frame->Destroy();
    // The window is deleted, and the event loop ended, at the next idle
    // time. A click that came as an event from the display starts one; one
    // that came another way (a screen reader's action) does not, and the
    // application would stay, invisible, until something else happened.
    wxWakeUpIdle();
}

void Mywin::drop_secondary_screen()
{
    if (panel2) panel2->Destroy();
    panel2 = nullptr;
    t3 = nullptr;
    progress = nullptr;
    t4 = nullptr;
    info1 = info2 = nullptr;
}

void Mywin::replace_timer(void (Mywin::*handler)(wxTimerEvent&))
{
    if (timer) {
        timer->Stop();
        const int old_id = timer->GetId();
        Unbind(wxEVT_TIMER, &Mywin::handle_wait, this, old_id);
        Unbind(wxEVT_TIMER, &Mywin::handle_search, this, old_id);
        timer.reset();
        wxWindow::UnreserveControlId(old_id);
    }
    timer = std::make_unique<wxTimer>(this, wxWindow::NewControlId());
    Bind(wxEVT_TIMER, handler, this, timer->GetId());
}

}  // namespace program
