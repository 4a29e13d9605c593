// SIGTERM and SIGINT as a request to close: the handler runs on the main thread's event loop, where
// the program closes its main window as a user would (settings and drawing saved).
#pragma once

#include <functional>

namespace varnel {

// Installs the handlers once; each later signal runs `onTerminate` from the event loop.
void OnTerminateSignal(std::function<void()> onTerminate);

} // namespace varnel
