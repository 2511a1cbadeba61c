// Desktop services: whether there is a display, the documents folder, the
// local time, and opening a file with its default application.
#pragma once

#include <ctime>
#include <optional>
#include <string>

#include "core/failure.h"

namespace program::platform {

bool has_display();

// The user's documents folder as UTF-8: home\documents on Windows; on other
// systems the desktop's documents folder (XDG), or the home folder.
std::string documents_dir();

std::tm local_time(std::time_t when);

// Starts the default application for the file and returns without waiting.
// Fails when it cannot be started; a failure of the opener itself is
// reported later on standard error.
[[nodiscard]] Expected<void> open_with_default_app(const std::string& path);

}  // namespace program::platform
