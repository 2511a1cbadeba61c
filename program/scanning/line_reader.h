// Reads a file into one reused buffer a read at a time, converted to UTF-8
// where the default encoding is another, and says how much of it is whole lines.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/failure.h"
#include "core/read_buffer.h"
#include "platform/charset.h"
#include "platform/files.h"

namespace program {

// One file's bytes as they arrive, for whole lines to be taken off their front.
// Its buffers are reused by every file it opens.
class LineReader {
public:
    // `encoding`: the text's character set ("UTF-8" is taken as it is read).
    // `read_bytes` are read at a time; a line longer than `max_line_bytes`
    // fails its file.
    LineReader(std::string encoding, std::size_t read_bytes, std::size_t max_line_bytes);

    // Opens a file, closing the one before; fails when it cannot be opened
    // or its encoding is unknown to the system.
    [[nodiscard]] Expected<void> open(const std::string& path);
    // Closes the file, if one is open.
    void close() { file_.reset(); }

    // What one read left at the front of the bytes pending.
    struct Lines {
        std::size_t whole = 0;  // bytes of whole lines (0: none yet, read again)
        bool end = false;       // the file is over: `whole` is all that is left
    };

    // Reads once more. The whole lines end at the last line end, so that
    // neither a CR LF pair nor a character is ever cut in two (a CR at the
    // very end of the bytes pending may still be followed by its LF); at the end of
    // the file, the rest is a line too. Fails when the file cannot be read,
    // does not convert, or holds a line longer than the cap.
    [[nodiscard]] Expected<Lines> read();

    // The bytes read (and converted) and not yet taken.
    char* pending() { return pending_.data(); }
    // Takes the first n bytes pending, which the caller is done with.
    void take(std::size_t n) { pending_.drop_front(n); }

    // Why a file that is not text in the encoding fails.
    Failure not_text() const { return Failure{"the file is not text in " + encoding_}; }

private:
    // Appends the next read to the bytes pending, converted; the bytes read (0 at the end).
    [[nodiscard]] Expected<std::size_t> read_more();

    std::string encoding_;
    std::size_t read_bytes_, max_line_bytes_;
    std::optional<platform::Utf8Converter> converter_;  // only for an encoding other than UTF-8
    std::optional<Failure> unknown_encoding_;           // every file fails so
    std::optional<platform::InputFile> file_;
    ReadBuffer raw_, pending_;  // bytes read before conversion; those read and not yet taken
    std::size_t raw_kept_ = 0;  // bytes of raw_ that end in an incomplete character
};

}  // namespace program
