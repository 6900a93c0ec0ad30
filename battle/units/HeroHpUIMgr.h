#pragma once

#include <string>

#include "battle/data/BattleTypes.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Vec3.h"

namespace siege::engine {
class Camera;
}

namespace siege::battle {

// The floating health bar over a marching hero: its fill colour by side,
// where over the field it hangs and how full it is. The battle view draws it.
class HeroHpUIMgr : public engine::Component {
 public:
  // The template (and pool key) of the bar.
  static constexpr const char* kTemplate = "Hero/HeroHpUI";
  // Above the anchor height handed in, so the bar clears the model's head.
  static constexpr float kHeadRoom = 0.3f;

  std::string TextName;
  engine::Color colorHuman = engine::Color::Rgb(0x3FC24A);
  engine::Color colorEnemy = engine::Color::Rgb(0xE5413A);
  // The fill of a side without its own colour, as the template has it.
  engine::Color colorTemplate = engine::Color::Rgb(0xF2C94C);

  // ImageBlood: the fill's colour and amount (0 to 1).
  engine::Color fillColor = colorTemplate;
  float fillAmount = 1;
  // Where the bar hangs, in world units; set by UpdateHUD.
  engine::Vec3 anchor{};
  bool placed = false;

  // Colours the fill for the hero's side.
  void AddHeroPoint(BuildBelong ct);
  // Hangs the bar height (+ head room) above the hero's position.
  void UpdateHUD(engine::Vec3 target, float height);
  void SetBlood(float f);
  // The bar shows only while its point lies in the camera's view.
  bool IsShownOn(const engine::Camera& camera) const;
};

}  // namespace siege::battle
