#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace siege::engine {
class Image;
class RectTransform;
}  // namespace siege::engine

namespace siege::campaign {

// The older guide of the home scene, made for a merge screen: numbered steps
// shown one at a time on their buttons, each stored done under
// "guide_index_" + n, with a test event per step. The live game only asks
// it for step 7 (opening the shop, ignored) and step 9 (a debug key).
class GuideManger : public engine::Component {
 public:
  static constexpr int kFirstKey = -10, kLastKey = 99;
  static constexpr const char* LevelKeyPrefix = "dataplayerGuideLevel_";

  struct GuideData {
    int guide_index = 0;
    std::string desc;
    engine::ObjectRef btn_guid;
    bool isClick = false;
  };

  engine::ObjectRef action_Game, pannel_guide;
  engine::Handle<engine::Image> guide0_image;
  std::vector<GuideData> GuideData_List;
  int at_guide_index = 0;

  // The controller of the scene; without one, a bare controller (no panel,
  // no buttons, no stored flags made) that shows nothing.
  static GuideManger* GetInstance();
  static std::string KeyOf(int index) { return "guide_index_" + std::to_string(index); }
  static int StepFlag(int index);
  static void SetStepFlag(int index, int value);
  // The test event of a step and action ("enter", "continue", "skip"); none for other steps.
  static std::optional<std::string> EventName(int index, const std::string& action);
  // Where the events go (the ad manager's test events unless replaced).
  static std::function<void(const std::string&)>& EventSink();

  void isCheckGuide(int index);
  void OnDataEvents(int index, const std::string& action);
  engine::RectTransform* GetBtnTarget(int index) const;
  void OnLevelEnter(int level);
  bool PanelShown() const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine OpeningAnimation();
  engine::Routine ShowAtEndOfFrame(int index);
  bool bare_ = false;
};

}  // namespace siege::campaign
