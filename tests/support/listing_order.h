// The regular files below a directory in the order the system lists them,
// depth first: the order in which a walk meets them and a search reports them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace program::testing_support {

inline void files_in_listing_order(const std::string& dir, std::vector<std::string>& out)
{
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string child = dir + separator + entry.path().filename().string();
        if (entry.is_directory())
            files_in_listing_order(child, out);
        else if (entry.is_regular_file())
            out.push_back(child);
    }
}

inline std::vector<std::string> files_in_listing_order(const std::string& dir)
{
    std::vector<std::string> out;
    files_in_listing_order(dir, out);
    return out;
}

}  // namespace program::testing_support
