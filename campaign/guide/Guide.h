#pragma once

#include <functional>
#include <map>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vec2.h"

namespace siege::engine {
class RectTransform;
}

namespace siege::campaign {

// The older guide's overlay: a hole over the step's button closing in from
// the whole screen, a continue button laid over the hole (it passes the tap
// on), a skip button, and one object per step (-1 and 0 to 9).
class Guide : public engine::Component {
 public:
  static constexpr float kSmoothTime = 0.3f;
  static constexpr const char* DataGuideIndexKey = "data_guide_index";

  engine::Handle<engine::RectTransform> target;
  engine::ObjectRef btn_shengtou, btn_skill, hand;
  std::map<int, engine::ObjectRef> steps;  // guide__1, guide_0 … guide_9 by step
  engine::Vec2 center{};
  float diameter = 0, current = 0, yVelocity = 0;
  int guide_index = 0;

  static Guide* GetInstance();
  // The home frame's "second interface open" flag (the merge screen stops taking drags).
  static std::function<void(bool)>& OpenTwoUiHook();

  void OnSetGude(engine::RectTransform* rect, int index);
  void SetGuide(int index);
  void ActiveGuide(int index, bool show = false);
  void OnSetIndex();
  // The two merge-screen positions step 3 points between; this game has none.
  bool OnGetTwoPos() const;
  void OnContinue();
  void OnSkip();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace siege::campaign
