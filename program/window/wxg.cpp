// The one process-wide instance of the shared search state.
#include "window/wxg.h"

namespace wxg {

State g;

}  // namespace wxg
