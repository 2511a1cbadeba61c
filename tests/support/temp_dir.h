// A temporary directory for one test, removed with everything in it.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace program::testing_support {

#ifdef _WIN32
inline constexpr char separator = '\\';
#else
inline constexpr char separator = '/';
#endif

// `path` with each "/" turned into the platform's separator.
inline std::string native(std::string path)
{
    std::replace(path.begin(), path.end(), '/', separator);
    return path;
}

// The bytes of a file; empty when it cannot be read.
inline std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TempDir {
public:
    TempDir()
    {
        std::random_device random;
        for (;;) {  // a new name, made by this test alone
            const auto dir = std::filesystem::temp_directory_path() / ("tilvo-test-" + std::to_string(random()));
            if (std::filesystem::create_directory(dir)) {
                path_ = dir.string();
                return;
            }
        }
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // A path below the directory; "/" in `relative` stands for the platform's separator.
    std::string operator/(const std::string& relative) const { return path_ + separator + native(relative); }

    // Writes bytes to a file below the directory, creating its folders.
    std::string write(const std::string& relative, const std::string& bytes) const
    {
        const std::string full = *this / relative;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream(full, std::ios::binary) << bytes;
        return full;
    }

private:
    std::string path_;
};

}  // namespace program::testing_support
