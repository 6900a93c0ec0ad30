#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace siege::shell {

// A lock cover: its own object shows exactly while blocked, toHide exactly while not.
class Blockable : public engine::Component {
 public:
  engine::Handle<engine::GameObject> toHide;

  bool IsBlocked() const { return _isBlocked; }
  void SetIsBlocked(bool blocked);
  void Start() override { Apply(); }

 private:
  void Apply();
  bool _isBlocked = false;
};

}  // namespace siege::shell
