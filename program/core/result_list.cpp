// ResultList storage: large line blocks (a longer line gets a block of its
// own) after a small first one, entry chunks of 2 MiB, and lookups by binary search.
#include "core/result_list.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace program {

ResultList::ResultList(const std::vector<ResultEntry>& entries)
{
    for (const auto& e : entries) append(e.path, e.number, e.line);
}

void ResultList::append(std::string_view path, std::int64_t number, std::string_view line)
{
    if (files_.empty() || files_.back().path != path) files_.push_back({std::string(path), size_});
    append_to_last_file(number, line);
}

void ResultList::append_to_last_file(std::int64_t number, std::string_view line)
{
    if (blocks_.empty() || line.size() > blocks_.back().memory.size() - blocks_.back().used) {
        const std::uint64_t base = blocks_.empty() ? 0 : blocks_.back().base + blocks_.back().memory.size();
        blocks_.push_back({new_block(line.size()), base, 0, size_});
    }
    Block& block = blocks_.back();
    if ((size_ & (chunk_size - 1)) == 0 && (size_ >> chunk_bits) == chunks_.size())
        chunks_.push_back(chunks_.empty() ? heap_block(chunk_size * sizeof(Entry))
                                          : source_(chunk_size * sizeof(Entry)));
    new (entry_place(size_)) Entry{block.base + block.used, number};
    if (!line.empty()) std::memcpy(block.memory.data() + block.used, line.data(), line.size());
    block.used += line.size();
    ++size_;
    if (longest_known_ && (size_ == 1 || longer(line.size(), size_ - 1, longest_length_, longest_))) {
        longest_ = size_ - 1;
        longest_length_ = line.size();
    }
}

MemoryBlock ResultList::new_block(std::size_t line_bytes) const
{
    if (blocks_.empty() && line_bytes <= first_block_bytes && block_bytes_ > first_block_bytes)
        return heap_block(first_block_bytes);
    return source_(std::max(block_bytes_, line_bytes));
}

void ResultList::clear()
{
    *this = ResultList(block_bytes_, source_);
}

void ResultList::truncate(std::size_t n)
{
    if (n >= size_) return;
    while (!files_.empty() && files_.back().first >= n) files_.pop_back();
    // Read before the chunks are cut back, as the last step may free the one that holds entry n.
    const std::uint64_t cut = entry(n).start;
    while (!blocks_.empty() && blocks_.back().first >= n) blocks_.pop_back();
    // If entry n opened a block that was just dropped, its start lies past the remaining block,
    // whose used count is still right. Otherwise its line began in this block: base 100 and cut
    // 160 put used back to 60.
    if (!blocks_.empty() && cut >= blocks_.back().base && cut < blocks_.back().base + blocks_.back().memory.size())
        blocks_.back().used = cut - blocks_.back().base;
    size_ = n;
    // While this is false, append leaves the longest-line fields alone, and the next longest_line
    // call finds them again from the entries that remain.
    if (longest_ >= n) longest_known_ = false;
    chunks_.resize((n + chunk_size - 1) >> chunk_bits);
}

std::size_t ResultList::file_of(std::size_t i) const
{
    // The search finds the first file that starts after i, and the one before it holds i: with
    // firsts 0, 5 and 9, i = 7 finds index 2 and returns 1. i must be below size_; in an empty
    // list the subtraction would wrap.
    const auto after = std::upper_bound(files_.begin(), files_.end(), i,
                                        [](std::size_t index, const File& f) { return index < f.first; });
    return static_cast<std::size_t>(after - files_.begin()) - 1;
}

std::size_t ResultList::block_of(std::size_t i) const
{
    const auto after = std::upper_bound(blocks_.begin(), blocks_.end(), i,
                                        [](std::size_t index, const Block& b) { return index < b.first; });
    return static_cast<std::size_t>(after - blocks_.begin()) - 1;
}

bool ResultList::longer(std::uint64_t length, std::size_t i, std::uint64_t than_length, std::size_t than) const
{
    return length > than_length || (length == than_length && entry(i).number > entry(than).number);
}

std::size_t ResultList::longest_line() const
{
    if (!longest_known_) {
        longest_ = 0;
        longest_length_ = 0;
        // Going block by block gives line_length its block without a search for each entry.
        for (std::size_t b = 0; b < blocks_.size(); ++b) {
            const std::size_t last = b + 1 < blocks_.size() ? blocks_[b + 1].first : size_;
            for (std::size_t i = blocks_[b].first; i < last; ++i) {
                const std::uint64_t length = line_length(i, b);
                if (longer(length, i, longest_length_, longest_)) {
                    longest_ = i;
                    longest_length_ = length;
                }
            }
        }
        longest_known_ = true;
    }
    return longest_;
}

ResultView ResultList::operator[](std::size_t i) const
{
    return view(i, file_of(i), block_of(i));
}

ResultList::const_iterator::const_iterator(const ResultList* list, std::size_t index) : list_(list), index_(index)
{
    // The end iterator skips the lookups, which need an existing entry. Equality compares index_
    // alone, so its file_ and block_ do not matter.
    if (index_ < list_->size_) {
        file_ = list_->file_of(index_);
        block_ = list_->block_of(index_);
    }
}

bool ResultList::operator==(const std::vector<ResultEntry>& entries) const
{
    // Both ends are given, so lists of different lengths compare unequal instead of reading past
    // the shorter one.
    return std::equal(begin(), end(), entries.begin(), entries.end(),
                      [](const ResultView& a, const ResultEntry& b) { return a == b; });
}

std::vector<ResultEntry> ResultList::to_vector() const
{
    std::vector<ResultEntry> out;
    out.reserve(size_);
    for (const ResultView e : *this) out.push_back({std::string(e.path), e.number, std::string(e.line)});
    return out;
}

}  // namespace program
