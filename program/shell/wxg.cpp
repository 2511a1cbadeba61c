// The one process-wide instance of the shared search state.
#include "shell/wxg.h"

namespace wxg {

State g;

}  // namespace wxg
