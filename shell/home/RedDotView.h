#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "shell/home/RedDotUtils.h"

namespace siege::shell {

// Keeps one badge in step with its rule, polled: the first refresh 0.1 s
// after it starts, then nearly every frame. A rule that fails (a bad kind, a
// table that cannot be read) is logged once and leaves the badge off.
class RedDotView : public engine::Component {
 public:
  RedDots dot = RedDots::军事Tab;
  engine::ObjectRef dotObj;

  void Update() override;
  void Refresh();

 private:
  float _redDotCd = 0.1f;
  bool failed_ = false;
};

// A one-time "new" point on a button: shown until the button is tapped once,
// remembered under the type's name.
enum class RedPointType { R_ShopBtn = 0, R_Box = 1 };
const char* ToString(RedPointType type);

class RedPointMgr : public engine::Component {
 public:
  RedPointType m_Type = RedPointType::R_ShopBtn;
  engine::ObjectRef m_RedPoint;

  void Awake() override;
  void OnEnable() override;
  // Hides the point when it shows and remembers it.
  void OnHide();

 protected:
  virtual void Wire();
  void Init();
};

// A box's point: not wired to a button; follows the shop button's point.
class RedPointBox : public RedPointMgr {
 public:
  void OnDisable() override;

 protected:
  void Wire() override {}
};

// Pulses its object (scale 1 to 1.3 and back, 0.5 s each way) on real time, once started.
class RedPointTween : public engine::Component {
 public:
  bool isOpen = false;
  void OnEnable() override;
};

}  // namespace siege::shell
