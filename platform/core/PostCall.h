#pragma once
// A call run later on the thread of a QObject, from its event loop: the
// queued call of QMetaObject::invokeMethod, with the hand-over told to
// ThreadSanitizer (see TsanHandOff.h).
#include <functional>

class QObject;

namespace platform {

// Runs `call` on `receiver`'s thread unless `receiver` is gone by then (or
// null now); a call that is not run is destroyed unrun.
void PostCall(QObject *receiver, std::function<void()> call);

} // namespace platform
