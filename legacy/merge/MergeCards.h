#pragma once

#include <optional>
#include <string>
#include <vector>

namespace siege::legacy {

// What the board tells the older merge-screen guide: its stored step flags
// and the test event of its step 108 (the new-soldier card closed on level 2).
struct OlderGuideKeys {
  static std::string KeyOf(int step) { return "guide_index_" + std::to_string(step); }
  static constexpr int kSoldierCardStep = 7;
  static constexpr const char* kCardClosedEvent = "guide8";
};

// What the new-soldier card (NewCard) shows.
struct NewCardState {
  static constexpr const char* kLevelFindLog = "<color=red>  关卡 发现新兵种 </color>";
  static constexpr const char* kAdUnlockLog = "<color=red>  广告 解锁新兵种 </color>";

  int herotype = 0;
  bool btn_close = true, btn_ads = true, btn_closeall = true, Image_f = true, Image_t = true;
  std::string name, desc;
  std::optional<int> picture;  // position among the four pictures; none: unchanged
  std::string log;

  // gameLevel: the stored main level (2 is the tutorial's ad unlock).
  void OnSetCard(int index, bool isGameLevel, int gameLevel);
  // Sets name, desc and picture for types 1 to 4; false and nothing changed otherwise.
  bool GetHeroTypeToImage(int i);
  // Whether its close button sends the older guide its event 108 first.
  static bool CloseSendsGuideEvent(int gameLevel) { return gameLevel == 2; }
};

// The recruit card's flip (ZhaoMuItem): the frame animation and the two turns.
struct ZhaoMuFlip {
  static constexpr float kAnimationSeconds = 0.3f;
  static constexpr float kFaceTurnSeconds = 0.15f;
  static constexpr float kBackTurnSeconds = 0.1f;
  static constexpr float kFaceAngle = 90.0f;

  // How long each of n frames shows: 0.3 s over the n - 1 gaps; a single
  // frame shows the whole 0.3 s, no frames nothing.
  static float FrameSeconds(int frames);
  // The frame on show t seconds into the animation; none once it ended.
  static std::optional<int> FrameAt(int frames, float t);
};

// The inert free-gold panel: a timer counting down from 1 s, again and again.
struct FreeGoldPanel {
  float _timer = 1.0f;
  void Tick(float dt);
  void DoGet() {}
};

}  // namespace siege::legacy
