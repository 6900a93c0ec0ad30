#pragma once

#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/ListenerTable.h"
#include "engine/RectF.h"

namespace siege::engine {
class RectTransform;
}
namespace siege::progression {
struct SkillPropertyData;
}

namespace siege::battle_heroes {

// The tooltip of a long-pressed skill button: name in its rarity's colour,
// cooldown and description, beside the button. Shown and hidden through
// "OnShowSkillTips" (bool show, SkillPropertyData, the button's canvas rectangle).
class SkillTipsMgr : public engine::Component {
 public:
  static constexpr float kScreenWidth = 1080;
  static constexpr float kMargin = 20;

  // Name colours by rarity; the quality colours unless the scene gives some.
  std::vector<engine::Color> m_NameColor;
  // The panel in reference pixels; its x follows the pressed button.
  engine::RectF tooltipObject{40, 1330, 560, 230};
  bool tooltipActive = false;
  std::string m_SkillName;
  engine::Color m_SkillNameColor = engine::colors::White;
  std::string m_SkillCd;
  std::string m_Desription;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void OnShowSkillTips(bool active, const progression::SkillPropertyData& data, const engine::RectF& button);

 private:
  engine::Subscription sub_;
};

}  // namespace siege::battle_heroes
