// The documents folder in a temporary home, and the recording opener: a
// script on PATH on Linux, a program registered with the shell on Windows.
#include "desktop_stand_ins.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <wx/string.h>

#include "platform/charset.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "scanning/bytes/decode.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace gui_test {

using program::testing_support::ScopedEnv;
using program::testing_support::TempDir;

// Tests get a private home and a record of opened files by redirecting what the system looks up:
// environment variables, a configuration file and, on Windows, registry keys. The home directory
// is a member declared before the variable that names it, so it exists by the time HOME is set.
// RecordingOpener has one constructor for each platform, but both end with the opened file's path
// being written to record_.
TempHome::TempHome(const std::string& xdg_name) : home_env_("HOME", home_.path())
{
#ifdef _WIN32
    (void)xdg_name;
    documents_ = home_ / "documents";
#else
    documents_ = home_ / xdg_name;
    std::filesystem::create_directories(home_ / "config");
    // The folder must exist already, since a stream does not create directories. $HOME is written
    // as it stands, for the reader of the file to expand: the default name gives
    // XDG_DOCUMENTS_DIR="$HOME/Documents".
    std::ofstream(home_ / "config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/" << xdg_name << "\"\n";
    config_env_.emplace("XDG_CONFIG_HOME", home_ / "config");
#endif
    std::filesystem::create_directories(documents_);
}

#ifdef _WIN32

namespace {

const std::wstring prog_id = L"TilvoTest.RecordingOpener";

std::wstring wide(const std::string& utf8)
{
    return wxString::FromUTF8(utf8).ToStdWstring();
}

bool set_default_value(HKEY root, const std::wstring& key, const std::wstring& value)
{
    // The registry wants the size in bytes with the closing null counted: the 11 characters of
    // ".tilvo-open" take 12 * 2 = 24 bytes.
    const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    // A null value name means the key's default value, and the key is created if it is not there.
    return RegSetKeyValueW(root, key.c_str(), nullptr, REG_SZ, value.c_str(), bytes) == ERROR_SUCCESS;
}

bool registered(const std::wstring& extension)
{
    HKEY key;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, extension.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

void unregister_classes(const std::wstring& extension)
{
    // Both roots are cleared because registration may have used either; a key that is absent just
    // makes its call fail, which is ignored.
    for (const auto& key : {extension, prog_id}) {
        RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software\\Classes\\" + key).c_str());
        RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
    }
}

// The extension and its command, in the user's classes (which Windows shows
// in HKEY_CLASSES_ROOT) or, where those are not merged in as under Wine,
// straight in HKEY_CLASSES_ROOT.
void register_classes(const std::wstring& extension, const std::wstring& command)
{
    unregister_classes(extension);  // what a test that crashed left
    for (const auto& [root, prefix] : {std::pair{HKEY_CURRENT_USER, std::wstring(L"Software\\Classes\\")},
                                       std::pair{HKEY_CLASSES_ROOT, std::wstring()}}) {
        if (!set_default_value(root, prefix + extension, prog_id) ||
            !set_default_value(root, prefix + prog_id + L"\\shell\\open\\command", command))
            throw std::runtime_error("cannot register the recording opener");
        // Looking through HKEY_CLASSES_ROOT tells whether the entry just written is visible there;
        // if so, the second root is left alone.
        if (registered(extension)) return;
    }
    throw std::runtime_error("the recording opener's registration is not seen");
}

}  // namespace

RecordingOpener::RecordingOpener(const TempDir& scratch) : record_(scratch / "record")
{
    // The recorder is built beside the test program.
    wchar_t self[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::filesystem::path recorder =
        std::filesystem::path(std::wstring(self, n)).parent_path() / L"open_recorder.exe";
    // The quotes keep paths with spaces whole, and the shell puts the opened file in place of %1.
    register_classes(wide(extension), L"\"" + recorder.wstring() + L"\" \"" + wide(record_) + L"\" \"%1\"");
}

RecordingOpener::~RecordingOpener()
{
    unregister_classes(wide(extension));
}

#else

RecordingOpener::RecordingOpener(const TempDir& scratch) : record_(scratch / "record")
{
    const std::string bin = scratch / "bin";
    std::filesystem::create_directory(bin);
    // The arguments go to a temporary name that is then renamed, so a test waiting for the record
    // never sees it half written.
    std::ofstream(bin + "/xdg-open") << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << record_
                                     << ".tmp'\nmv '" << record_ << ".tmp' '" << record_ << "'\n";
    std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
    // The first match on PATH wins, so bin goes in front; the rest stays because the script still
    // needs mv.
    path_env_.emplace("PATH", bin + ":" + std::getenv("PATH"));
}

RecordingOpener::~RecordingOpener() = default;

#endif

bool default_encoding_reads_latin1()
{
    const std::string text = "caf\xe9\n";
    auto converter = program::platform::Utf8Converter::make(program::platform::default_encoding());
    program::ReadBuffer out;
    // All 5 input bytes must be consumed and come out as 6, with E9 turned into C3 A9. Under
    // UTF-8, E9 opens a longer sequence that the line feed cannot continue.
    return converter && converter->convert(text.data(), text.size(), out) == text.size() &&
           std::string(out.data(), out.size()) == "caf\xc3\xa9\n";
}

}  // namespace gui_test
