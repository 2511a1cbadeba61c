// Reads a file into one reused buffer a read at a time, converted to UTF-8
// where the default encoding is another, and says how much of it is whole
// lines. The file system's calls are made on a thread of their own.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "core/failure.h"
#include "core/read_buffer.h"
#include "platform/charset.h"
#include "scanning/file_calls.h"

namespace program {

// One file's bytes as they arrive, for whole lines to be taken off their front.
// Its buffers are reused by every file it opens.
class LineReader {
public:
    using Clock = std::chrono::steady_clock;
    using Until = FileCalls::Until;

    // `encoding`: the text's character set ("UTF-8" is taken as it is read).
    // `read_bytes` are read at a time; a line longer than `max_line_bytes`
    // fails its file. `files` opens each file (the platform's by default).
    LineReader(std::string encoding, std::size_t read_bytes, std::size_t max_line_bytes,
               FileOpener files = platform_files());
    // A call still under way is left to its thread.
    ~LineReader() { let_go(); }

    // Each call to the file system is started, then its answer waited for
    // until a deadline on the steady clock (reckoned only where it is waited for): nullopt while it has not come
    // (call again to wait on), and a call without an answer can be given up.

    // Opens a file, closing the one before; fails when it cannot be opened
    // or its encoding is unknown to the system.
    void open(const std::string& path);
    [[nodiscard]] std::optional<Expected<void>> opened(const Until& until);
    // A file that will be opened later (FileCalls::ahead).
    void ahead(const std::string& path) { calls_.ahead(path); }

    // What one read left at the front of the bytes pending.
    struct Lines {
        std::size_t whole = 0;  // bytes of whole lines (0: none yet, read again)
        bool end = false;       // the file is over: `whole` is all that is left
    };

    // Reads once more, or waits on for the read under way. The whole lines
    // end at the last line end, so that neither a CR LF pair nor a character
    // is ever cut in two (a CR at the very end of the bytes pending may still
    // be followed by its LF); at the end of the file, the rest is a line too.
    // Fails when the file cannot be read, does not convert, or holds a line
    // longer than the cap.
    [[nodiscard]] std::optional<Expected<Lines>> read(const Until& until);

    // Closes the file.
    void close();
    [[nodiscard]] std::optional<Expected<void>> closed(const Until& until);

    // A call has been started and has not answered.
    bool waiting() const { return calls_.waiting(); }
    // Gives up the call under way: its thread keeps the file and the memory
    // it reads into, and this reader reads the next file into new memory.
    void give_up();
    // Done with the file, without waiting: a call under way is given up, and
    // an open file is closed on the calls' thread.
    void let_go();

    // The bytes read (and converted) and not yet taken.
    char* pending() { return pending_.data(); }
    // Takes the first n bytes pending, which the caller is done with.
    void take(std::size_t n) { pending_.drop_front(n); }

    // Why a file that is not text in the encoding fails.
    Failure not_text() const { return Failure{"the file is not text in " + encoding_}; }

private:
    // Reads at once where the file can give its bytes without waiting, or
    // starts the read (nullopt), into room after the bytes pending (or the
    // bytes kept for conversion).
    [[nodiscard]] std::optional<Expected<std::size_t>> start_read();
    // Appends the n bytes read to the bytes pending, converted.
    [[nodiscard]] Expected<void> took(std::size_t n);

    std::string encoding_;
    std::size_t read_bytes_, max_line_bytes_;
    std::optional<platform::Utf8Converter> converter_;  // only for an encoding other than UTF-8
    std::optional<Failure> unknown_encoding_;           // every file fails so
    FileCalls calls_;
    bool open_ = false;         // a file is open, or its open under way
    ReadBuffer raw_;            // bytes read before conversion
    ReadBuffer pending_;        // bytes read and not yet taken; a long line's from the system's large blocks
    std::size_t raw_kept_ = 0;  // bytes of raw_ that end in an incomplete character
};

}  // namespace program
