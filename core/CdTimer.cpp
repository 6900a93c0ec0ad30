/*
 * Measures a cooldown by subtracting the stored start from the game clock on demand, so no
 * per-frame update is needed.
 */
#include "core/CdTimer.h"

#include <stdexcept>

#include "engine/FrameTime.h"
#include "engine/Services.h"

namespace siege::core {

namespace {
double GameTime() {
  const engine::FrameTime* time = engine::Services::Current().time;
  if (time == nullptr) throw std::logic_error("CdTimer: no frame time in the services");
  return time->Time();
}
}  // namespace

void CdTimer::MarkStart() { _startTime = GameTime(); }

// Goes negative once the cooldown is over: 5 seconds started at 10 gives -2 at 17.
float CdTimer::GetRemaining() const { return static_cast<float>(_cd - (GameTime() - _startTime)); }

bool CdTimer::UnderCd() const {
  if (_startTime == 0) return false;
  return GetRemaining() > 0;
}

}  // namespace siege::core
