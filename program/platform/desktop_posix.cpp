// Desktop services on XDG desktops: the XDG documents folder, and xdg-open
// started with the path as one argument and no shell.
#include <spawn.h>
#include <sys/wait.h>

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

extern char** environ;

namespace program::platform {

bool has_display()
{
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

std::string documents_dir()
{
    return wxStandardPaths::Get().GetDocumentsDir().utf8_string();
}

std::tm local_time(std::time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    return local;
}

Expected<void> open_with_default_app(const std::string& path)
{
    if (!is_regular_file(path)) return Failure{"the file no longer exists"};
    std::string program = "xdg-open";
    // An absolute path: a relative one that starts with "-" would look like an option.
    std::error_code ec;
    const std::string absolute = std::filesystem::absolute(path, ec).string();
    if (ec) return Failure{"cannot make the path absolute: " + ec.message()};
    char* argv[] = {program.data(), const_cast<char*>(absolute.c_str()), nullptr};
    pid_t pid = 0;
    if (const int rc = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ); rc != 0)
        return Failure{"cannot start xdg-open: " + std::string(std::strerror(rc))};
    // Reap the opener without making the user interface wait for it.
    std::thread([pid, shown = path]() {
        int status = 0;
        if (::waitpid(pid, &status, 0) == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            diagnostic("xdg-open could not open the file (status " +
                       std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")");
    }).detach();
    return {};
}

}  // namespace program::platform
