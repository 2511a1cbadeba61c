// Puts the shared search state g back as it is at start-up, between tests.
#pragma once

#include <mutex>

#include "window/wxg.h"

namespace program::testing_support {

inline void reset_shared_state()
{
    {
        std::lock_guard lock(wxg::g.mutex);
        wxg::g.files.clear();
        wxg::g.filepos = -1;
        wxg::g.currently.reset();
    }
    wxg::g.results.clear();
    wxg::g.errors = 0;
}

}  // namespace program::testing_support
