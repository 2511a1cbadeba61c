// Stand-ins for the desktop services the screens use: a home whose documents
// folder the tests can read, and an opener that records what it was given.
#pragma once

#include <optional>
#include <string>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace gui_test {

// A home folder of the test's own, with the documents folder the system
// reports for it made: "documents" in it on Windows, the folder that the
// desktop's user-dirs.dirs names elsewhere (`xdg_name`, relative to the home).
class TempHome {
public:
    explicit TempHome(const std::string& xdg_name = "Documents");

    const std::string& path() const { return home_.path(); }
    // The documents folder, which exists.
    const std::string& documents() const { return documents_; }

private:
    program::testing_support::TempDir home_;
    std::string documents_;
    program::testing_support::ScopedEnv home_env_;
    std::optional<program::testing_support::ScopedEnv> config_env_;
};

// The opener the results screen starts, replaced for the test's lifetime by
// one that writes the arguments it gets, one per line, to `record()`: a script
// called xdg-open first on PATH; on Windows a program registered with the
// shell for `extension` (files that the tests open end with it).
class RecordingOpener {
public:
    explicit RecordingOpener(const program::testing_support::TempDir& scratch);
    ~RecordingOpener();
    RecordingOpener(const RecordingOpener&) = delete;
    RecordingOpener& operator=(const RecordingOpener&) = delete;

    static constexpr const char* extension = ".tilvo-open";
    const std::string& record() const { return record_; }

private:
    std::string record_;
    std::optional<program::testing_support::ScopedEnv> path_env_;
};

// Whether the system's default encoding reads Latin-1 text such as "caf\xe9":
// Windows' code page 1252 does; a UTF-8 (or C) locale does not, and counts
// such a file as an error.
bool default_encoding_reads_latin1();

}  // namespace gui_test
