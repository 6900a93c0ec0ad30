#pragma once

#include <functional>
#include <string>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Image.h"
#include "engine/Routine.h"

namespace siege::economy {

class GameBonusListView;

// The opening chest of the chest popup: once enabled it throws the hidden
// reward cells out of the chest's mouth one by one, then disables itself.
class BonusSpawnTrigger : public engine::Component {
 public:
  static constexpr const char* OpenSound = "开箱";
  static constexpr float kSpawnGap = 0.2f;

  engine::Handle<GameBonusListView> listView;
  engine::ObjectRef spawnPosition;
  bool autoOpen = false;
  // The sound of each cell leaving (the screens that know the sound set it).
  std::function<void(const std::string&)> playSound;
  // The chest animation's "Open" switch.
  bool Open() const { return open_; }

  void Awake() override;
  void OnEnable() override;
  // Every cell that has not left the chest appears at once.
  void SkipAnimation();

 private:
  engine::Routine PopAll();
  bool open_ = false, skipped_ = false;
};

// The tap anywhere that skips the chest's show; it only counts once
// minDuration seconds of game time have passed, and the button is shown
// exactly while cells are still hidden.
class BonusSpawnSkip : public engine::Component {
 public:
  float minDuration = 1;
  engine::Handle<BonusSpawnTrigger> trigger;
  engine::Handle<engine::Button> skipMaskButton;
  engine::Handle<GameBonusListView> bonusListView;

  void Start() override;
  void Update() override;
  void OnSkipClicked();

 private:
  double startedAt_ = 0;
  int listener_ = 0;
};

// The chest art of the chest popup, by the card that bought it.
class 宝箱图片设置 : public engine::Component {
 public:
  std::string 普通关闭 = "box_golden_closed", 普通开启 = "box_golden_open";
  std::string 高级关闭 = "box_miracle_closed", 高级开启 = "box_miracle_open";
  engine::Handle<engine::Image> 关闭, 开启;

  static constexpr const char* 黄金宝箱 = "黄金宝箱";
  static constexpr const char* 神奇宝箱 = "神奇宝箱";

  // The golden box card gives the normal chest, the miracle box card the
  // advanced one; any other card leaves the art as it is.
  void SetCard(const std::string& cardTitle);
};

}  // namespace siege::economy
