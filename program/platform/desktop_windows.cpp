// Desktop services on Windows: the documents folder under the home folder,
// and the shell's open service for a result.
#include <windows.h>
#include <shellapi.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include "core/diagnostic.h"
#include "platform/desktop.h"
#include "platform/files.h"

namespace program::platform {

bool has_display()
{
    return true;
}

std::string documents_dir()
{
    return (wxGetHomeDir() + "\\documents").utf8_string();
}

std::tm local_time(std::time_t when)
{
    std::tm local{};
    localtime_s(&local, &when);
    return local;
}

Expected<void> open_with_default_app(const std::string& path)
{
    if (!is_regular_file(path)) return Failure{"the file no longer exists"};
    // An absolute path, as on other systems: the application may start in another folder.
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(wxString::FromUTF8(path).ToStdWstring(), ec);
    if (ec) return Failure{"cannot make the path absolute: " + ec.message()};
    const auto result =
        reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", absolute.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result <= 32) return Failure{"no application could open it (code " + std::to_string(result) + ")"};
    return {};
}

}  // namespace program::platform
