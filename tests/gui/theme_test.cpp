// Every screen as a person sees it in the theme this process runs with (on
// GTK, GTK_THEME): each control's text against what is behind it, from the pixels.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/image.h>
#include <wx/stattext.h>
#ifdef __WXGTK__
#include <gtk/gtk.h>
#else
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#endif

#include "core/contrast.h"
#include "harness.h"
#include "support/temp_dir.h"
#include "window/screen_layout.h"

namespace gui_test {
namespace {

using program::Rgb;
using program::testing_support::TempDir;

// The colours of a control's text as it stands on the screen: the commonest
// is the background, and the one that stands out most from it the text.
struct Seen {
    Rgb background, text;
    double contrast() const { return program::contrast_ratio(background, text); }
};

// The pixels of a rectangle of the screen, as the display shows them.
wxImage screen_pixels(const wxRect& r)
{
#ifdef __WXGTK__
    // Read through GDK: the toolkit's screen device context gives black here.
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), r.x, r.y, r.width, r.height);
    wxImage image(r.width, r.height);
    if (!shot) return image;
    const int channels = gdk_pixbuf_get_n_channels(shot), stride = gdk_pixbuf_get_rowstride(shot);
    const guchar* pixels = gdk_pixbuf_get_pixels(shot);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            const guchar* p = pixels + y * stride + x * channels;
            image.SetRGB(x, y, p[0], p[1], p[2]);
        }
    g_object_unref(shot);
    return image;
#else
    wxBitmap shot(r.width, r.height);
    {
        wxScreenDC screen;
        wxMemoryDC memory(shot);
        memory.Blit(0, 0, r.width, r.height, &screen, r.x, r.y);
    }
    return shot.ConvertToImage();
#endif
}

Seen seen(wxWindow* control)
{
    wxRect r = control->GetScreenRect();
    // Where the text stands, and little else, so that a look is quick: a check
    // box's label without its box, a list's heading and first rows, the
    // middle of a tall button.
    if (dynamic_cast<wxCheckBox*>(control)) {
        r.x += r.height;
        r.width -= r.height;
    } else if (dynamic_cast<wxListCtrl*>(control)) {
        r.height = std::min(r.height, 60);
    } else if (r.height > 60) {
        r.y += r.height / 2 - 30;
        r.height = 60;
    }
    const wxImage image = screen_pixels(r);
    std::map<unsigned, int> counts;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            ++counts[(image.GetRed(x, y) << 16) | (image.GetGreen(x, y) << 8) | image.GetBlue(x, y)];
    auto rgb = [](unsigned c) {
        return Rgb{static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c)};
    };
    unsigned background = 0;
    int most = -1;
    for (const auto& [colour, count] : counts)
        if (count > most) most = count, background = colour;
    Seen out{rgb(background), rgb(background)};
    for (const auto& [colour, count] : counts)
        if (program::contrast_ratio(rgb(colour), out.background) > out.contrast()) out.text = rgb(colour);
    return out;
}

class ThemeTest : public WindowTest {
protected:
    // The text of every label, check box, button and list of the screen shown
    // reads on what is drawn behind it.
    void expect_readable(wxWindow* screen, const char* name)
    {
        win->Raise();
        ASSERT_TRUE(screen->IsShownOnScreen());
        int labels = 0;
        for (wxWindow* child : screen->GetChildren()) {
            if (!dynamic_cast<wxStaticText*>(child) && !dynamic_cast<wxCheckBox*>(child) &&
                !dynamic_cast<wxButton*>(child) && !dynamic_cast<wxListCtrl*>(child))
                continue;
            ++labels;
            // Until the display has drawn it, a control is all one colour, or
            // partly the black of a window not yet drawn: look again until it
            // reads or the wait is over, and judge the last look.
            Seen s;
            (void)wait_for("the label drawn", [&] {
                s = seen(child);
                return s.contrast() >= program::readable_contrast;
            });
            std::ostringstream colours;
            colours << "text " << int(s.text.r) << "," << int(s.text.g) << "," << int(s.text.b) << " on "
                    << int(s.background.r) << "," << int(s.background.g) << "," << int(s.background.b);
            EXPECT_GE(s.contrast(), program::readable_contrast)
                << name << ": \"" << child->GetLabel() << "\", " << colours.str();
        }
        EXPECT_GT(labels, 0) << name;
    }
};

TEST_F(ThemeTest, EveryLabelReadsOnItsPanel)
{
    // The specified white stays wherever the theme's text reads on it. A run
    // in a theme of light text says so (TILVO_DARK_THEME), so that a theme
    // that failed to take effect cannot pass for one.
    const bool dark = std::getenv("TILVO_DARK_THEME") != nullptr;
    EXPECT_EQ(program::theme_text_reads_on_white(), !dark);
    if (!dark) {
        EXPECT_EQ(win->panel->GetBackgroundColour(), wxColour("white"));
    }
    expect_readable(win->panel, "the form");

    TempDir t;
    open_scan_screen({t.write("a.txt", "hello\n")});
    expect_readable(win->panel2, "the scan screen");

    open_results_screen({{t / "a.txt", 1, "hello\n"}});
    expect_readable(win->panel2, "the results screen");
}

}  // namespace
}  // namespace gui_test
