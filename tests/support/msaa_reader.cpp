// msaa_reader: reads a running window's controls from another process, as a
// screen reader does, and prints each accessible name on a line of its own.
// Usage: msaa_reader.exe "WINDOW TITLE" (waits up to 30 s for the window).
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <string>

namespace {

std::string utf8(const std::wstring& text)
{
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

// The accessible name of the window's client object; the object crosses
// from the application's process through COM marshalling.
bool accessible_name(HWND hwnd, std::wstring& name)
{
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(hwnd, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&object))) ||
        !object)
        return false;
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    const bool got = SUCCEEDED(object->get_accName(self, &text)) && text;
    if (got) name.assign(text, SysStringLen(text));
    if (text) SysFreeString(text);
    object->Release();
    return got;
}

BOOL CALLBACK print_child(HWND hwnd, LPARAM)
{
    std::wstring name;
    if (accessible_name(hwnd, name) && !name.empty()) std::printf("%s\n", utf8(name).c_str());
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: msaa_reader TITLE\n");
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HWND top = nullptr;
    for (int i = 0; i < 300 && !top; ++i) {
        top = FindWindowW(nullptr, argv[1]);
        if (!top) Sleep(100);
    }
    if (!top) {
        std::fprintf(stderr, "msaa_reader: no window titled so\n");
        return 1;
    }
    print_child(top, 0);
    EnumChildWindows(top, print_child, 0);
    std::fflush(stdout);
    CoUninitialize();
    return 0;
}
