// POSIX and Windows implementations of the file-system services. Paths are
// UTF-8 byte strings; on POSIX they reach the kernel unchanged.
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace program::platform {

#ifdef _WIN32
namespace {
std::filesystem::path native(const std::string& utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
}  // namespace

std::wstring_view path_separator() { return L"\\"; }

bool is_directory(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_directory(native(path), ec);
}

bool is_regular_file(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(native(path), ec);
}

std::optional<DirListing> list_directory(const std::string& path)
{
    std::error_code ec;
    std::filesystem::directory_iterator it(native(path), ec), end;
    if (ec) return std::nullopt;
    DirListing listing;
    for (; it != end; it.increment(ec)) {
        if (ec) return std::nullopt;
        const auto name = it->path().filename().u8string();
        listing.entries.push_back({std::string(name.begin(), name.end()), EntryKind::unknown});
    }
    return listing;
}

InputFile::~InputFile()
{
    if (file_) std::fclose(file_);
}

std::optional<std::string> InputFile::open(const std::string& path)
{
    file_ = _wfopen(native(path).c_str(), L"rb");
    if (!file_) return std::string(std::strerror(errno));
    return std::nullopt;
}

std::optional<std::size_t> InputFile::read(char* into, std::size_t n, std::string& error)
{
    const std::size_t got = std::fread(into, 1, n, file_);
    if (got == 0 && std::ferror(file_)) {
        error = "read error";
        return std::nullopt;
    }
    return got;
}

std::uint64_t physical_memory()
{
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    return GlobalMemoryStatusEx(&status) ? status.ullTotalPhys : 0;
}

#else

std::wstring_view path_separator() { return L"/"; }

bool is_directory(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_regular_file(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {
struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

EntryKind kind_of(unsigned char d_type)
{
    switch (d_type) {
    case DT_DIR: return EntryKind::directory;
    case DT_REG: return EntryKind::regular;
    case DT_LNK:
    case DT_UNKNOWN: return EntryKind::unknown;
    default: return EntryKind::other;
    }
}

}  // namespace

std::optional<DirListing> list_directory(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    std::unique_ptr<DIR, DirCloser> dir(::fdopendir(fd));
    if (!dir) {
        ::close(fd);
        return std::nullopt;
    }
    DirListing listing;
    listing.identity = {true, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    for (;;) {
        errno = 0;
        const dirent* e = ::readdir(dir.get());
        if (!e) {
            if (errno != 0) return std::nullopt;
            break;
        }
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))) continue;
        listing.entries.push_back({std::string(n), kind_of(e->d_type)});
    }
    return listing;
}

InputFile::~InputFile()
{
    if (fd_ >= 0) ::close(fd_);
}

std::optional<std::string> InputFile::open(const std::string& path)
{
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return std::string(std::strerror(errno));
    struct stat st;
    if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) return std::string(std::strerror(EISDIR));
    return std::nullopt;
}

std::optional<std::size_t> InputFile::read(char* into, std::size_t n, std::string& error)
{
    for (;;) {
        const ssize_t got = ::read(fd_, into, n);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno == EINTR) continue;
        error = std::strerror(errno);
        return std::nullopt;
    }
}

std::uint64_t physical_memory()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long page = ::sysconf(_SC_PAGESIZE);
    return pages > 0 && page > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page) : 0;
}

#endif

void ReadBuffer::reserve(std::size_t n)
{
    if (n <= capacity_) return;
    n = std::max(n, capacity_ * 2);  // grow rarely: fresh memory is costly to touch
    auto bigger = std::make_unique_for_overwrite<char[]>(n);
    if (size_ > 0) std::memcpy(bigger.get(), data_.get(), size_);
    data_ = std::move(bigger);
    capacity_ = n;
}

}  // namespace program::platform
