#pragma once

#include "engine/Component.h"

namespace siege::shell {

// A view that rebuilds itself when marked dirty: however often it is marked
// in a frame, Reload runs once, at the next frame (or ReloadIfDirty). New
// views start dirty so they fill themselves in their first frame.
class DirtyAwareBehaviour : public engine::Component {
 public:
  void Invalidate() { _dirty = true; }
  void InvalidateNow() {
    _dirty = false;
    Reload();
  }
  void ReloadIfDirty() {
    if (!_dirty) return;
    _dirty = false;
    Reload();
  }
  bool IsDirty() const { return _dirty; }

  // Subclasses put their per-frame work in DoUpdate.
  void Update() final {
    ReloadIfDirty();
    DoUpdate();
  }
  virtual void DoUpdate() {}
  virtual void Reload() = 0;

 private:
  bool _dirty = true;
};

}  // namespace siege::shell
