// The file-system services on Windows: UTF-8 paths turned into the system's
// wide form (the long form past 260 characters), listing with FindFirstFileW.
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/diagnostic.h"
#include "platform/files.h"

namespace program::platform {
namespace {
// The system's form of a UTF-8 path: an absolute path too long for the old
// limit of 260 characters in the long form "\\?\" that has no limit. Empty
// for bytes that are not UTF-8, which name no file.
std::filesystem::path native(const std::string& utf8)
{
    try {
        std::filesystem::path path(std::u8string(utf8.begin(), utf8.end()));
        std::wstring text = path.native();
        if (text.size() >= MAX_PATH && text.size() > 2 && text[1] == L':' && text.rfind(L"\\\\?\\", 0) != 0) {
            std::replace(text.begin(), text.end(), L'/', L'\\');
            return std::filesystem::path(L"\\\\?\\" + text);
        }
        return path;
    } catch (const std::exception&) {
        return {};
    }
}
}  // namespace

std::wstring_view path_separator()
{
    return L"\\";
}

namespace {
// The file's attributes, asked of the system itself: the C library's stat
// does not take the long form of a path.
DWORD attributes_of(const std::string& path)
{
    const auto p = native(path);
    return p.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(p.c_str());
}
}  // namespace

bool is_directory(const std::string& path)
{
    const DWORD a = attributes_of(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool is_regular_file(const std::string& path)
{
    const DWORD a = attributes_of(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

Expected<DirListing> list_directory(const std::string& path)
{
    // The system's own listing: the C++ library's does not take the long form.
    const auto p = native(path);
    if (p.empty()) return Failure{"not a name the system can hold"};
    std::wstring pattern = p.native();
    if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return Failure{std::system_category().message(static_cast<int>(GetLastError()))};
    struct Closer {
        HANDLE h;
        ~Closer() { FindClose(h); }
    } closer{search};
    DirListing listing;
    do {
        const std::wstring_view name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        EntryKind kind = EntryKind::regular;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
            kind = EntryKind::unknown;  // a link: settled by following it
        else if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            kind = EntryKind::directory;
        else if (found.dwFileAttributes & FILE_ATTRIBUTE_DEVICE)
            kind = EntryKind::other;
        try {
            const auto utf8 = std::filesystem::path(name).u8string();
            listing.entries.push_back({std::string(utf8.begin(), utf8.end()), kind});
        } catch (const std::exception&) {
            diagnostic("skipped a name in " + path + " that has no UTF-8 form");
        }
    } while (FindNextFileW(search, &found));
    if (GetLastError() != ERROR_NO_MORE_FILES)
        return Failure{std::system_category().message(static_cast<int>(GetLastError()))};
    return listing;
}

InputFile::~InputFile()
{
    if (file_) std::fclose(file_);
}

Expected<void> InputFile::open(const std::string& path, std::optional<std::uint64_t>)
{
    if (!is_regular_file(path)) return Failure{"not a regular file any more"};
    file_ = _wfopen(native(path).c_str(), L"rb");
    if (!file_) return Failure{std::strerror(errno)};
    return {};
}

Expected<OutputFile> create_file(const std::string& path)
{
    OutputFile file(_wfopen(native(path).c_str(), L"wb"));
    if (!file) return Failure{std::strerror(errno)};
    return file;
}

Expected<std::size_t> InputFile::read(char* into, std::size_t n)
{
    const std::size_t got = std::fread(into, 1, n, file_);
    if (got == 0 && std::ferror(file_)) return Failure{"read error"};
    return got;
}

bool InputFile::on_local_disk() const
{
    return false;  // every call goes to the scan's file thread
}

std::optional<std::uint64_t> InputFile::device() const
{
    return std::nullopt;
}

std::optional<std::uint64_t> folder_device(const std::string&)
{
    return std::nullopt;  // no file here is opened on the scan's own thread
}

std::optional<Expected<std::size_t>> InputFile::read_if_ready(char*, std::size_t)
{
    return std::nullopt;  // every read goes to the scan's file thread
}

void ensure_standard_streams() {}  // a windowed program has none to guard

}  // namespace program::platform
