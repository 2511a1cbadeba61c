// The platform's file system as the rest of the system sees it: separator, link-following tests,
// unsorted directory listings, a file read a read at a time, a file created, and safe standard streams.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/failure.h"

namespace program::platform {

// The path separator as a text part for make: "\" on Windows, "/" elsewhere.
std::wstring_view path_separator();

// Both follow links, and answer false for a path that cannot be examined.
bool is_directory(const std::string& path);
bool is_regular_file(const std::string& path);

// The device of the folder at `path`, following links (Linux): a file in a
// folder on the device of a file found on a local disk is on that disk too.
// Nullopt where the folder cannot be examined or the platform gives none.
// Waits as long as the file system does: not for the window's own thread.
std::optional<std::uint64_t> folder_device(const std::string& path);

// What the listing already knows about an entry; `unknown` (a link, or a
// file system that gives no type) must be settled with the tests above.
enum class EntryKind { directory, regular, other, unknown };

struct DirEntry {
    std::string name;  // bytes as the file system holds them (UTF-8 on Windows)
    EntryKind kind;
};

struct DirIdentity {     // tells one directory from another, whatever path reached it
    bool known = false;  // false where the platform gives no identity
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const DirIdentity&) const = default;
};

struct DirListing {
    DirIdentity identity;
    std::vector<DirEntry> entries;  // every entry but "." and "..", in the platform's order
};

// Fails when the directory cannot be opened or read. Paths longer than the
// system's limit are opened a run of whole components at a time.
[[nodiscard]] Expected<DirListing> list_directory(const std::string& path);

// Gives each closed standard descriptor (input, output, error) /dev/null, so
// that no file opened later takes its number and receives what is written
// to standard output or error; and makes a write to a pipe whose reader has
// gone fail (EPIPE) instead of ending the process (SIGPIPE ignored). Call
// first thing at start-up.
void ensure_standard_streams();

// A file opened for reading bytes, closed when it goes out of scope.
class InputFile {
public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    // Fails when the file cannot be opened. A file on `local_device` (one
    // that a file opened before was found to lie on, a local disk's) is on a
    // local disk without asking the file system again.
    [[nodiscard]] Expected<void> open(const std::string& path, std::optional<std::uint64_t> local_device = {});
    // The device the open file lies on (Linux); nullopt where unknown.
    std::optional<std::uint64_t> device() const;
    // Reads up to n bytes into `into`; 0 at the end of the file.
    [[nodiscard]] Expected<std::size_t> read(char* into, std::size_t n);
    // The same where the system can give the bytes at once without waiting
    // on a device or a server: a file on a local disk whose next bytes are
    // in the page cache (Linux); nullopt otherwise, nothing read. After a
    // read short of n that reached the size the file had when it was
    // opened, answers 0 without asking the system again.
    [[nodiscard]] std::optional<Expected<std::size_t>> read_if_ready(char* into, std::size_t n);
    // The open file lies on a local disk's file system (Linux), where opening
    // and closing a file beside it does not wait on a device or a server
    // that may never answer.
    bool on_local_disk() const;

private:
#ifdef _WIN32
    std::FILE* file_ = nullptr;
#else
    int fd_ = -1;
    bool local_ = false;  // on a local disk's file system, where a read of cached bytes never waits
    std::uint64_t device_ = 0;
    std::uint64_t size_at_open_ = 0;  // st_size when it was opened
    std::uint64_t read_so_far_ = 0;
    bool at_end_ = false;  // a short read has reached size_at_open_
#endif
};

// A file opened for writing raw bytes, closed when it goes out of scope
// (close it with close_file where a failed close must be heard).
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using OutputFile = std::unique_ptr<std::FILE, FileCloser>;
// Creates or empties the file for writing raw bytes.
[[nodiscard]] Expected<OutputFile> create_file(const std::string& path);

// Writes data[0, n) to `out` (buffered: a failure may show only at the
// close); fails with the system's reason.
[[nodiscard]] inline Expected<void> write_bytes(std::FILE* out, const char* data, std::size_t n)
{
    if (std::fwrite(data, 1, n, out) == n) return {};
    return Failure{std::strerror(errno)};
}

// Closes the file, and with it writes what is buffered; fails with the system's reason.
[[nodiscard]] inline Expected<void> close_file(OutputFile file)
{
    if (std::fclose(file.release()) == 0) return {};
    return Failure{std::strerror(errno)};
}

}  // namespace program::platform
