// The directory walk. Trusts the entry type that the listing returns and asks
// the file system only about links and untyped entries. No shared state.
#include "setup/walk.h"

#include <optional>
#include <set>
#include <utility>

#include "core/diagnostic.h"
#include "core/make.h"
#include "platform/files.h"

namespace program {
namespace {

using platform::EntryKind;

// The entry's kind, from the listing where it gives one, else by following
// the path (a link is what it leads to).
EntryKind kind_followed(const platform::DirEntry& entry, const std::string& child)
{
    if (entry.kind != EntryKind::unknown) return entry.kind;
    if (platform::is_directory(child)) return EntryKind::directory;
    if (platform::is_regular_file(child)) return EntryKind::regular;
    return EntryKind::other;
}

// Writes the path of a directory entry into `out`.
void child_path(std::string& out, const std::string& dir, const std::string& name)
{
    out.clear();
    append_make(out, {Bytes{dir}, Text{platform::path_separator()}, Bytes{name}});
}

// The directory's listing; one that cannot be listed is skipped, and said so
// on standard error, as find does.
std::optional<platform::DirListing> listing_of(const std::string& dir)
{
    auto listing = platform::list_directory(dir);
    if (!listing) {
        diagnostic("cannot list " + dir + ": " + listing.error().reason);
        return std::nullopt;
    }
    return std::move(*listing);
}

}  // namespace

void walk(const std::string& path, Depth depth, WalkSink& sink, std::stop_token stop)
{
    struct Frame {
        std::string path;
        std::vector<platform::DirEntry> entries;
        std::size_t next = 0;
        platform::DirIdentity identity;
    };
    auto identity_key = [](const platform::DirIdentity& id) { return std::pair(id.device, id.inode); };

    std::string child;  // reused for every entry
    std::vector<Frame> stack;
    std::set<std::pair<std::uint64_t, std::uint64_t>> on_path;

    auto enter = [&](std::string dir) {
        if (depth == Depth::whole_tree) sink.entered(dir);  // a walk of one directory enters none
        auto listing = listing_of(dir);
        if (!listing) return;
        if (listing->identity.known && !on_path.insert(identity_key(listing->identity)).second) return;  // a cycle
        stack.push_back({std::move(dir), std::move(listing->entries), 0, listing->identity});
    };

    enter(path);
    while (!stack.empty() && !stop.stop_requested()) {
        Frame& top = stack.back();
        if (top.next == top.entries.size()) {
            if (top.identity.known) on_path.erase(identity_key(top.identity));
            stack.pop_back();
            continue;
        }
        const platform::DirEntry& entry = top.entries[top.next++];
        child_path(child, top.path, entry.name);
        switch (kind_followed(entry, child)) {
        case EntryKind::directory:
            if (depth == Depth::whole_tree) enter(child);
            break;
        case EntryKind::regular: sink.found(child); break;
        default: break;  // broken link, device, vanished entry
        }
    }
}

PathList get_all_files(const std::string& path, std::stop_token stop)
{
    struct Collect : WalkSink {
        PathList paths;
        void entered(const std::string&) override {}
        void found(const std::string& p) override { paths.push_back(p); }
    };
    Collect collect;
    walk(path, Depth::whole_tree, collect, stop);
    return std::move(collect.paths);
}

}  // namespace program
