// The file-system services on POSIX: UTF-8 paths reach the kernel unchanged;
// paths past the system's limit are opened a run of whole components at a time.
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/uio.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/diagnostic.h"
#include "platform/files.h"

namespace program::platform {

std::wstring_view path_separator()
{
    return L"/";
}

void ensure_standard_streams()
{
    ::signal(SIGPIPE, SIG_IGN);
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number is this one, since the ones below it are open.
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0 && null != fd) ::close(null);
    }
}

namespace {

#ifdef O_PATH
constexpr int search_only = O_PATH;  // enough to go through a directory, even one that cannot be listed
#else
constexpr int search_only = O_RDONLY;
#endif

// Opens a path of any length. Where the system refuses it as too long, it
// is opened a run of whole components at a time, each run relative to
// the directory opened before it.
int open_path(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), flags);
    if (fd >= 0 || errno != ENAMETOOLONG) return fd;
    int dir = AT_FDCWD;
    std::size_t pos = 0;
    if (path[0] == '/') {
        dir = ::open("/", search_only | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0) return -1;
        pos = 1;
    }
    const std::size_t longest = PATH_MAX - 1;
    for (;;) {
        std::size_t end = path.size();
        if (end - pos > longest) {
            end = path.rfind('/', pos + longest);
            if (end == std::string::npos || end <= pos) {  // one name too long for any run
                if (dir != AT_FDCWD) ::close(dir);
                errno = ENAMETOOLONG;
                return -1;
            }
        }
        const bool last = end == path.size();
        const std::string run = path.substr(pos, end - pos);
        const int next = ::openat(dir, run.c_str(), last ? flags : search_only | O_DIRECTORY | O_CLOEXEC);
        const int saved = errno;
        if (dir != AT_FDCWD) ::close(dir);
        errno = saved;
        if (next < 0 || last) return next;
        dir = next;
        pos = end + 1;
    }
}

// stat, for paths of any length.
bool stat_path(const std::string& path, struct stat& st)
{
    if (::stat(path.c_str(), &st) == 0) return true;
    if (errno != ENAMETOOLONG) return false;
    const int fd = open_path(path, search_only | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fstat(fd, &st) == 0;
    ::close(fd);
    return ok;
}

// Whether the file lies on a local disk's file system, whose reads of cached
// bytes never wait on a device or a server (unlike NFS, SMB or FUSE, where a
// read may ask the server first).
bool lies_on_local_disk(int fd)
{
    struct statfs fs;
    if (::fstatfs(fd, &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case EXT4_SUPER_MAGIC:
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case F2FS_SUPER_MAGIC:
    case OVERLAYFS_SUPER_MAGIC: return true;
    default: return false;
    }
}

}  // namespace

bool is_directory(const std::string& path)
{
    struct stat st;
    return stat_path(path, st) && S_ISDIR(st.st_mode);
}

bool is_regular_file(const std::string& path)
{
    struct stat st;
    return stat_path(path, st) && S_ISREG(st.st_mode);
}

std::optional<std::uint64_t> folder_device(const std::string& path)
{
    struct stat st;
    if (!stat_path(path, st) || !S_ISDIR(st.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_dev);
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

Expected<DirListing> list_directory(const std::string& path)
{
    auto failed = [] { return Failure{std::strerror(errno)}; };
    const int fd = open_path(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return failed();
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const Failure result = failed();
        ::close(fd);
        return result;
    }
    std::unique_ptr<DIR, DirCloser> dir(::fdopendir(fd));
    if (!dir) {
        const Failure result = failed();
        ::close(fd);
        return result;
    }
    DirListing listing;
    listing.identity = {true, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    for (;;) {
        errno = 0;
        const dirent* e = ::readdir(dir.get());
        if (!e) {
            if (errno != 0) return failed();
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

Expected<void> InputFile::open(const std::string& path, std::optional<std::uint64_t> local_device)
{
    // Without blocking: something else (a FIFO) may stand where a regular
    // file was collected, and opening a FIFO would wait for a writer forever.
    fd_ = open_path(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd_ < 0) return Failure{std::strerror(errno)};
    struct stat st;
    if (::fstat(fd_, &st) != 0) return Failure{std::strerror(errno)};
    if (!S_ISREG(st.st_mode)) return Failure{"not a regular file any more"};
    device_ = static_cast<std::uint64_t>(st.st_dev);
    size_at_open_ = static_cast<std::uint64_t>(st.st_size);
    read_so_far_ = 0;
    at_end_ = false;
    local_ = device_ == local_device || lies_on_local_disk(fd_);
    // A local disk's file system reads a regular file alike with the flag
    // or without it; elsewhere (a share, FUSE) a read might fail for want
    // of bytes instead of waiting for them.
    if (!local_) ::fcntl(fd_, F_SETFL, 0);
    return {};
}

std::optional<std::uint64_t> InputFile::device() const
{
    if (fd_ < 0) return std::nullopt;
    return device_;
}

Expected<OutputFile> create_file(const std::string& path)
{
    OutputFile file(std::fopen(path.c_str(), "wb"));
    if (!file) return Failure{std::strerror(errno)};
    return file;
}

bool InputFile::on_local_disk() const
{
    return fd_ >= 0 && local_;
}

std::optional<Expected<std::size_t>> InputFile::read_if_ready(char* into, std::size_t n)
{
    if (!local_) return std::nullopt;
    if (at_end_) return Expected<std::size_t>(std::size_t{0});
    iovec piece{into, n};
    for (;;) {
        const ssize_t got = ::preadv2(fd_, &piece, 1, -1, RWF_NOWAIT);  // at the file's offset, which it moves
        if (got >= 0) {
            // A read short of what was asked that ends where the file ended
            // when it was opened has reached its end: the read that would
            // answer 0 is not made (a file that grew in between is read on).
            read_so_far_ += static_cast<std::uint64_t>(got);
            at_end_ = static_cast<std::size_t>(got) < n && read_so_far_ == size_at_open_;
            return Expected<std::size_t>(static_cast<std::size_t>(got));
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL) return std::nullopt;
        return Expected<std::size_t>(Failure{std::strerror(errno)});
    }
}

Expected<std::size_t> InputFile::read(char* into, std::size_t n)
{
    for (;;) {
        const ssize_t got = ::read(fd_, into, n);
        if (got >= 0) {
            read_so_far_ += static_cast<std::uint64_t>(got);
            return static_cast<std::size_t>(got);
        }
        if (errno == EINTR) continue;
        return Failure{std::strerror(errno)};
    }
}

}  // namespace program::platform
