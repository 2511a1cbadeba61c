// msaa_reader: reads a running window's controls from another process, as a
// screen reader does, printing each accessible name on a line of its own.
// With a search string and a directory it also drives the application from
// outside (text put into the fields, "Search." pressed, the summary box
// answered) and reads each screen it passes: the form, the scan screen
// behind the summary box, the summary box itself and the results screen,
// each list under a heading line ("form:", "scan:", "summary:", "results:").
// With --layout it also reads where each screen lies, as a magnifier does: every
// control of the row inside the work area of the window's monitor, in reading
// order (left to right, line by line); each fault is a line "outside: ..." or "out of order: ..." under the
// screen's heading.
// Usage: msaa_reader.exe [--layout] "WINDOW TITLE" [SEARCH DIRECTORY] (waits up to 30 s for each step).
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

std::string utf8(const std::wstring& text)
{
    if (text.empty()) return {};
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

// The accessible name of the window's client object; the object crosses
// from the application's process through COM marshalling.
std::wstring accessible_name(HWND hwnd)
{
    IAccessible* object = nullptr;
    if (FAILED(
            AccessibleObjectFromWindow(hwnd, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&object))) ||
        !object)
        return {};
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    std::wstring name;
    if (SUCCEEDED(object->get_accName(self, &text)) && text) name.assign(text, SysStringLen(text));
    if (text) SysFreeString(text);
    object->Release();
    return name;
}

struct Control {
    HWND hwnd;
    std::wstring name;
};

// The window and every window below it that is visible, with its name.
std::vector<Control> controls(HWND top)
{
    std::vector<Control> found{{top, accessible_name(top)}};
    EnumChildWindows(
        top,
        [](HWND hwnd, LPARAM into) {
            if (IsWindowVisible(hwnd))
                reinterpret_cast<std::vector<Control>*>(into)->push_back({hwnd, accessible_name(hwnd)});
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

bool layout = false;  // --layout: also check where each control lies

std::string describe(HWND hwnd, const RECT& r)
{
    wchar_t kind[64] = {}, text[128] = {};
    GetClassNameW(hwnd, kind, 64);
    GetWindowTextW(hwnd, text, 128);
    char where[96];
    std::snprintf(where, sizeof where, " (%ld, %ld)-(%ld, %ld)", r.left, r.top, r.right, r.bottom);
    return utf8(kind) + " \"" + utf8(text) + "\"" + where;
}

bool inside(const RECT& r, const RECT& area)
{
    return r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
}

// The window and the controls of the screen it shows (the children of its
// visible panel, in reading order, the row going on onto lines below on a
// narrow screen) against its monitor's work area.
void check_layout(HWND top)
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(top, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& area = monitor.rcWork;
    RECT r;
    GetWindowRect(top, &r);
    if (!inside(r, area)) std::printf("outside: the window%s\n", describe(top, r).c_str());
    for (HWND panel = GetWindow(top, GW_CHILD); panel; panel = GetWindow(panel, GW_HWNDNEXT)) {
        if (!IsWindowVisible(panel)) continue;
        // The panel's own controls, in the order the system lists them: the row's order.
        std::vector<HWND> row;
        for (const Control& c : controls(panel))
            if (GetParent(c.hwnd) == panel) row.push_back(c.hwnd);
        // Reading order: along a line, then on to a line below it.
        RECT previous{area.left, area.top, area.left, area.top};
        for (HWND c : row) {
            GetWindowRect(c, &r);
            if (!inside(r, area)) std::printf("outside: %s\n", describe(c, r).c_str());
            const bool same_line = r.top < previous.bottom && previous.top < r.bottom;
            const bool in_order = same_line ? r.left >= previous.right : r.top >= previous.bottom;
            if (!in_order || r.right <= r.left) std::printf("out of order: %s\n", describe(c, r).c_str());
            previous = r;
        }
    }
}

void print(const char* heading, HWND top)
{
    std::printf("%s\n", heading);
    for (const Control& c : controls(top))
        if (!c.name.empty()) std::printf("%s\n", utf8(c.name).c_str());
    if (layout && std::string(heading) != "summary:") check_layout(top);
    std::fflush(stdout);
}

// Polls `found` every 100 ms for up to 30 s.
template <typename T>
T wait_for(const std::function<T()>& found)
{
    for (int i = 0; i < 300; ++i) {
        if (T t = found()) return t;
        Sleep(100);
    }
    return T{};
}

// The control so named; a static text (the label "Directory to search."
// reads like the field after it) is never the one.
HWND named(HWND top, const wchar_t* name)
{
    for (const Control& c : controls(top)) {
        wchar_t kind[64] = {};
        GetClassNameW(c.hwnd, kind, 64);
        if (c.name == name && std::wstring(kind) != L"Static") return c.hwnd;
    }
    return nullptr;
}

int fail(const char* what)
{
    std::fprintf(stderr, "msaa_reader: %s\n", what);
    return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc > 1 && std::wstring(argv[1]) == L"--layout") {
        layout = true;
        --argc;
        ++argv;
    }
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: msaa_reader [--layout] TITLE [SEARCH DIRECTORY]\n");
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const wchar_t* title = argv[1];
    HWND top = wait_for<HWND>([&] { return FindWindowW(nullptr, title); });
    if (!top) return fail("no window with that title");
    print("form:", top);
    if (argc == 2) return 0;

    HWND search = named(top, L"Search String."), directory = named(top, L"Directory to search.");
    HWND start = named(top, L"Search.");
    if (!search || !directory || !start) return fail("the form's fields or its Search. button cannot be found by name");
    SendMessageW(search, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[2]));
    SendMessageW(directory, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[3]));
    PostMessageW(start, BM_CLICK, 0, 0);

    HWND summary = wait_for<HWND>([] { return FindWindowW(nullptr, L"Search complete."); });
    if (!summary) {
        // Say what is shown instead (an "Error." box, say).
        EnumWindows(
            [](HWND hwnd, LPARAM) {
                wchar_t text[256] = {};
                if (IsWindowVisible(hwnd) && GetWindowTextW(hwnd, text, 256) > 0)
                    std::fprintf(stderr, "msaa_reader: a window shows \"%s\"\n", utf8(text).c_str());
                return TRUE;
            },
            0);
        if (HWND error = FindWindowW(nullptr, L"Error.")) print("error:", error);
        return fail("no summary box");
    }
    print("scan:", top);  // the scan screen stays behind the box
    print("summary:", summary);
    PostMessageW(summary, WM_COMMAND, IDOK, 0);
    if (!wait_for<HWND>([&] { return named(top, L"Files."); })) return fail("no results screen");
    print("results:", top);
    CoUninitialize();
    return 0;
}
