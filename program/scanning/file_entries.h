// Where a file's scan puts what it finds: the result list, one entry per
// matching line, taken back out unless the whole file decoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/result_list.h"

namespace program {

class FileEntries {
public:
    // `one`: at most one entry for the file.
    FileEntries(ResultList& results, std::string path, bool one)
        : results_(results), path_(std::move(path)), first_(results.size()), one_(one)
    {
    }
    FileEntries(const FileEntries&) = delete;
    FileEntries& operator=(const FileEntries&) = delete;
    ~FileEntries()
    {
        if (!kept_) results_.truncate(first_);
    }

    const std::string& path() const { return path_; }

    // Adds the entry of line `number`; whether matching the file goes on
    // (not after its first entry, with one result per file).
    bool add(std::int64_t number, std::string_view line)
    {
        // After the file's first entry the list's last path is the file's.
        if (results_.size() > first_)
            results_.append_to_last_file(number, line);
        else
            results_.append(path_, number, line);
        return !one_;
    }

    // The whole file decoded: its entries stay.
    void keep() { kept_ = true; }

private:
    ResultList& results_;
    const std::string path_;
    const std::size_t first_;  // the file's first entry, if it has any
    const bool one_;
    bool kept_ = false;
};

}  // namespace program
