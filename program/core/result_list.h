// ResultList: the matches of a search, kept compactly. The lines lie end to
// end in large blocks, each file's path is kept once, and an entry is 16 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "core/memory_block.h"

namespace program {

// One matching line: the scanned path, its line number from 1, and the
// matched bytes (with the line's own line feed when it has one).
struct ResultEntry {
    std::string path;
    std::int64_t number = 0;
    std::string line;

    bool operator==(const ResultEntry&) const = default;
};

// An entry as the list holds it; the views stay valid until the list
// changes.
struct ResultView {
    std::string_view path;
    std::int64_t number = 0;
    std::string_view line;

    bool operator==(const ResultView&) const = default;
    bool operator==(const ResultEntry& e) const { return path == e.path && number == e.number && line == e.line; }
};

class ResultList {
public:
    static constexpr std::size_t default_block_bytes = 32 << 20;
    // Lines go into blocks of at least `block_bytes` from `source` (which may
    // round it up), after a small first one from the heap; a longer line gets
    // a block of its own.
    ResultList() = default;
    explicit ResultList(std::size_t block_bytes, program::BlockSource source = program::heap_block)
        : block_bytes_(block_bytes), source_(source)
    {
    }
    explicit ResultList(const std::vector<ResultEntry>& entries);
    ResultList(ResultList&&) noexcept = default;
    ResultList& operator=(ResultList&&) noexcept = default;
    ResultList(const ResultList&) = delete;
    ResultList& operator=(const ResultList&) = delete;

    // Adds an entry after the last one. Entries of one path follow each
    // other, as the scan appends a file's matches before the next file's.
    void append(std::string_view path, std::int64_t number, std::string_view line);
    // The same for the path of the last entry, which there must be: its
    // path is not compared again.
    void append_to_last_file(std::int64_t number, std::string_view line);
    // Takes back every entry from `n` on (a file that failed to decode).
    void truncate(std::size_t n);
    void clear();

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    ResultView operator[](std::size_t i) const;
    std::string_view path(std::size_t i) const { return files_[file_of(i)].path; }

    // The distinct paths, each once, in the order of their first entry.
    std::size_t file_count() const { return files_.size(); }
    std::string_view file_path(std::size_t f) const { return files_[f].path; }
    // The entry with the longest line (of equal ones, the largest number).
    // Kept up to date as entries are appended. Not for an empty list.
    std::size_t longest_line() const;

    // Reads the entries in order without looking anything up twice.
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = ResultView;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = ResultView;

        ResultView operator*() const { return list_->view(index_, file_, block_); }
        const_iterator& operator++();
        const_iterator operator++(int)
        {
            auto old = *this;
            ++*this;
            return old;
        }
        bool operator==(const const_iterator& other) const { return index_ == other.index_; }

    private:
        friend class ResultList;
        const_iterator(const ResultList* list, std::size_t index);

        const ResultList* list_ = nullptr;
        std::size_t index_ = 0, file_ = 0, block_ = 0;
    };
    using iterator = const_iterator;
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

    bool operator==(const std::vector<ResultEntry>& entries) const;
    std::vector<ResultEntry> to_vector() const;

private:
    struct Entry {
        std::uint64_t start;  // where the line begins: a block's base plus an offset in it
        std::int64_t number;
    };
    struct File {
        std::string path;
        std::size_t first;  // index of its first entry
    };
    struct Block {
        program::MemoryBlock memory;
        std::uint64_t base;  // offsets of this block start here
        std::size_t used;
        std::size_t first;  // index of its first entry
    };
    // Entries are kept 131,072 to a chunk (2 MiB, one huge page), taken from
    // the same source as the lines but for the first. The first chunk, and
    // a first block of lines that holds 1 MiB, come from the heap, whose
    // pages the system clears one by one as they are first written: a
    // search that keeps a few lines does not have it clear two huge pages.
    static constexpr std::size_t chunk_bits = 17;
    static constexpr std::size_t chunk_size = std::size_t{1} << chunk_bits;
    static constexpr std::size_t first_block_bytes = 1 << 20;

    // The block for the next line, which the last block has no room for.
    program::MemoryBlock new_block(std::size_t line_bytes) const;

    // Where entry i lives (placed there by append).
    char* entry_place(std::size_t i) const
    {
        return chunks_[i >> chunk_bits].data() + (i & (chunk_size - 1)) * sizeof(Entry);
    }
    const Entry& entry(std::size_t i) const { return *std::launder(reinterpret_cast<const Entry*>(entry_place(i))); }
    std::size_t file_of(std::size_t i) const;
    std::size_t block_of(std::size_t i) const;
    ResultView view(std::size_t i, std::size_t file, std::size_t block) const
    {
        const Block& b = blocks_[block];
        const Entry& e = entry(i);
        return {
            files_[file].path, e.number,
            std::string_view(b.memory.data() + (e.start - b.base), static_cast<std::size_t>(line_length(i, block)))};
    }
    std::uint64_t line_length(std::size_t i, std::size_t block) const
    {
        // A line ends where the next one begins, or where its block's lines end.
        const Block& b = blocks_[block];
        const bool next_here = i + 1 < size_ && (block + 1 == blocks_.size() || i + 1 < blocks_[block + 1].first);
        return (next_here ? entry(i + 1).start : b.base + b.used) - entry(i).start;
    }
    bool longer(std::uint64_t length, std::size_t i, std::uint64_t than_length, std::size_t than) const;

    std::vector<program::MemoryBlock> chunks_;
    std::vector<File> files_;
    std::vector<Block> blocks_;
    std::size_t size_ = 0;
    std::size_t block_bytes_ = default_block_bytes;
    program::BlockSource source_ = program::heap_block;
    // The longest line so far; after a truncate that took it, found again when asked.
    mutable std::size_t longest_ = 0;
    mutable std::uint64_t longest_length_ = 0;
    mutable bool longest_known_ = true;
};

// Inline: the log and the list read every entry through these.
inline ResultList::const_iterator& ResultList::const_iterator::operator++()
{
    ++index_;
    if (index_ < list_->size_) {
        while (file_ + 1 < list_->files_.size() && list_->files_[file_ + 1].first <= index_) ++file_;
        while (block_ + 1 < list_->blocks_.size() && list_->blocks_[block_ + 1].first <= index_) ++block_;
    }
    return *this;
}

}  // namespace program
