#pragma once
// Every command of a window starts from a click, a key, a short-cut or a drop. Before such an
// event reaches its window, the vector registers are cleaned of what painting left in them, so
// that the command computes as fast as in a script or a benchmark (see vector_state.h).

namespace desktop {

// Installs the hook on the running application, once; later calls do nothing.
void cleanVectorsBeforeCommands();

} // namespace desktop
