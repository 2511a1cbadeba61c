// POSIX and Windows implementations of the file-system services. Paths are
// UTF-8 byte strings; on POSIX they reach the kernel unchanged.
#include "platform/files.h"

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

std::optional<std::string> read_whole_file(const std::string& path, ReadBuffer& buffer,
                                           std::size_t max_bytes)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(native(path), ec);
    if (ec) return ec.message();
    if (size > max_bytes) return std::string("file too large to hold in memory");
    FILE* f = _wfopen(native(path).c_str(), L"rb");
    if (!f) return std::string(std::strerror(errno));
    buffer.reserve(size);
    const std::size_t got = std::fread(buffer.data(), 1, size, f);
    const bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) return std::string("read error");
    buffer.set_size(got);
    return std::nullopt;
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

struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
};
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
    listing.identity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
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

std::optional<std::string> read_whole_file(const std::string& path, ReadBuffer& buffer,
                                           std::size_t max_bytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::string(std::strerror(errno));
    FdCloser closer{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0) return std::string(std::strerror(errno));
    if (static_cast<std::uint64_t>(st.st_size) > max_bytes)
        return std::string("file too large to hold in memory");
    // A file may grow while it is read, and some files report size 0.
    std::size_t size = 0;
    buffer.reserve(static_cast<std::size_t>(st.st_size) + 1);
    for (;;) {
        if (size == buffer.capacity()) {
            if (size >= max_bytes) return std::string("file too large to hold in memory");
            buffer.set_size(size);
            buffer.reserve(size < max_bytes / 2 ? size * 2 + 4096 : max_bytes);
        }
        const ssize_t got = ::read(fd, buffer.data() + size, buffer.capacity() - size);
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::string(std::strerror(errno));
        }
        if (got == 0) break;
        size += static_cast<std::size_t>(got);
    }
    buffer.set_size(size);
    return std::nullopt;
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
    auto bigger = std::make_unique_for_overwrite<char[]>(n);
    if (size_ > 0) std::memcpy(bigger.get(), data_.get(), size_);
    data_ = std::move(bigger);
    capacity_ = n;
}

}  // namespace program::platform
