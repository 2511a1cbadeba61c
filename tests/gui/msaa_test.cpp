// What a Windows screen reader reads (MSAA): each named control's accessible
// object, asked for through its window handle as a screen reader asks, must
// answer the window name; the list views report their rows themselves.
// Windows only (run under Wine); on Linux the AT-SPI test covers the same ground.
#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

#include <string>
#include <vector>

#include <wx/gauge.h>
#include <wx/listctrl.h>

#include "harness.h"

namespace gui_test {
namespace {

// The accessible name of the window's client object (or of its child
// `child`, a list view's row from 1), as a screen reader reads it when the
// control takes the focus; "<none>" where there is none.
std::wstring accessible_name(HWND hwnd, long child = CHILDID_SELF)
{
    IAccessible* object = nullptr;
    // MinGW's import-library IID_IAccessible is not usable; __uuidof is.
    if (FAILED(
            AccessibleObjectFromWindow(hwnd, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&object))) ||
        !object)
        return L"<no object>";
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = child;
    BSTR name = nullptr;
    const HRESULT got = object->get_accName(self, &name);
    std::wstring text = SUCCEEDED(got) && name ? std::wstring(name, SysStringLen(name)) : L"<none>";
    if (name) SysFreeString(name);
    object->Release();
    return text;
}

HWND handle(wxWindow* w)
{
    return static_cast<HWND>(w->GetHWND());
}

// Every child of the screen whose window name ends with a full stop answers it.
void expect_named_children(wxWindow* screen)
{
    int named = 0;
    for (wxWindow* child : screen->GetChildren()) {
        const wxString name = child->GetName();
        if (!name.EndsWith(".")) continue;
        ++named;
        EXPECT_EQ(accessible_name(handle(child)), name.ToStdWstring()) << name;
    }
    EXPECT_GT(named, 0);
    EXPECT_NE(accessible_name(handle(screen)), L"panel");  // a screen is no place to announce
}

using FormScreenReaderTest = WindowTest;

TEST_F(FormScreenReaderTest, EveryNamedControlOfTheFormAnswersItsName)
{
    EXPECT_EQ(accessible_name(handle(win)), L"Tilvo File Searcher.");
    expect_named_children(win->panel);
    EXPECT_EQ(accessible_name(handle(win->t2)), L"Search String.");
    EXPECT_EQ(accessible_name(handle(win->cb7)), L"Ignore case.");
}

TEST_F(FormScreenReaderTest, WaitingAndScanScreensAnswerTheirNames)
{
    win->wait_for_complete();  // g.filepos is -1: the screen waits
    EXPECT_EQ(accessible_name(handle(win->t3)), L"Currently compiling.");
    expect_named_children(win->panel2);

    open_scan_screen({"a.txt", "b.txt"});
    EXPECT_EQ(accessible_name(handle(win->progress)), L"Search Progress.");
    EXPECT_EQ(accessible_name(handle(win->t4)), L"File count.");
    expect_named_children(win->panel2);
}

TEST_F(FormScreenReaderTest, ResultListsAnswerTheirNamesAndReadTheirRows)
{
    open_results_screen({{"C:\\notes\\shopping.txt", 1, "buy milk\n"}, {"C:\\notes\\shopping.txt", 3, "milk again"}});
    EXPECT_EQ(accessible_name(handle(win->info1)), L"Files.");
    EXPECT_EQ(accessible_name(handle(win->info2)), L"Results.");
    expect_named_children(win->panel2);
    // What a screen reader reads of a native list view: its row count and
    // the focused row's text, through the list view's own messages.
    for (wxListView* list : {win->info1, win->info2}) {
        EXPECT_EQ(SendMessageW(handle(list), LVM_GETITEMCOUNT, 0, 0), 2);
        const auto focused = SendMessageW(handle(list), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED);
        ASSERT_EQ(focused, 0);
        wchar_t text[256] = {};
        LVITEMW item{};
        item.iSubItem = 0;
        item.pszText = text;
        item.cchTextMax = 256;
        SendMessageW(handle(list), LVM_GETITEMTEXTW, static_cast<WPARAM>(focused), reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(std::wstring(text),
                  list == win->info1 ? L"shopping.txt" : L"Line 1: buy milk\n");  // the label as stored
    }
    // A file's rows are told apart by the line each stands for.
    EXPECT_EQ(accessible_name(handle(win->info1), 1), L"shopping.txt, line 1");
    EXPECT_EQ(accessible_name(handle(win->info1), 2), L"shopping.txt, line 3");
}

}  // namespace
}  // namespace gui_test
