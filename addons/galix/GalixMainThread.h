// Hands work from the gallery's worker threads to the GUI thread: through
// the current document's perform channel when a document is open, else
// through the application object, so that results and notifications reach
// the event delivery (which reads the GUI's document) even with no document
// open. Without an application the work runs on the calling thread.
#pragma once

#include <functional>

namespace v1_0_0 {
namespace Galix {

// wait: returns only once the work has run.
void RunOnMainThread(const std::function<void()>& work, bool wait);

} // namespace Galix
} // namespace v1_0_0
