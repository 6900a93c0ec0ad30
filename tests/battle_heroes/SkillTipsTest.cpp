#include <gtest/gtest.h>

#include <string>

#include "SkillFixture.h"
#include "battle_heroes/skills/SkillEffectsView.h"
#include "battle_heroes/skills/SkillTipsMgr.h"
#include "battle_heroes/skills/UISkillExecuteTipsMgr.h"
#include "core/QualityColors.h"
#include "engine/RectTransform.h"
#include "progression/HeroConfig.h"
#include "progression/SkillConfig.h"

namespace siege::battle_heroes::testing {
namespace {

class SkillTips : public SkillBattle {
 protected:
  SkillTips() {
    auto* presentation = engine.CreateObject("Presentation", root);
    AddSkillPresentation(*presentation);
    view = presentation->GetComponentInChildren<SkillEffectsView>();
    for (const auto& b : view->banners)
      if (b->buildBelong == BuildBelong::Player) banner = b.Get();
  }
  void Tips(int id, BuildBelong side) {
    engine.Events().Raise<int, BuildBelong>(core::EventName::OnExecuteSkillTips, id, side);
  }

  SkillEffectsView* view = nullptr;
  UISkillExecuteTipsMgr* banner = nullptr;
};

// The banner shows the portrait of the first hero whose skill was cast, for
// its own side only; 9999 belongs to no hero and shows nothing.
TEST_F(SkillTips, BannerShowsTheCastersPortrait) {
  ASSERT_NE(banner, nullptr);
  Settle();
  Tips(9999, BuildBelong::Player);
  EXPECT_FALSE(banner->active);
  Tips(1001, BuildBelong::Enemy);
  EXPECT_FALSE(banner->active);
  Tips(1001, BuildBelong::Player);
  ASSERT_TRUE(banner->active);
  const int hero = progression::HeroConfig::GetSkillBelongHeroId(1001);
  EXPECT_EQ(banner->heroName, progression::HeroConfig::GetHero(hero)->Name);
  EXPECT_EQ(banner->skillData->Name, "落雷");
  EXPECT_FALSE(banner->图片.empty());
}

// In 0.2 s, held 1.5 s, out in 0.12 s; a second cast within that starts it
// over, so it stays 1.5 s after the second.
TEST_F(SkillTips, SecondCastStartsTheBannerOver) {
  Settle();
  const auto home = banner->m_TipsTran;
  Tips(1001, BuildBelong::Player);
  EXPECT_LT(banner->CurrentRect().x, home.x);  // still off to the left
  RunSeconds(0.25);
  EXPECT_FLOAT_EQ(banner->CurrentRect().x, home.x);
  RunSeconds(0.75);
  Tips(1002, BuildBelong::Player);
  RunSeconds(1.625);
  EXPECT_TRUE(banner->active);
  EXPECT_FLOAT_EQ(banner->CurrentRect().x, home.x);
  RunSeconds(0.125);
  EXPECT_TRUE(banner->active);
  EXPECT_LT(banner->CurrentRect().x, home.x);  // on its way out
  RunSeconds(0.125);
  EXPECT_FALSE(banner->active);
}

// The tooltip beside the pressed button: the name in its rarity's colour,
// the cooldown, the description with the strength filled in.
TEST_F(SkillTips, TooltipDescribesTheSkill) {
  Settle();
  auto* tips = view->tips.Get();
  ASSERT_NE(tips, nullptr);
  auto* button = engine.CreateObject("button", root)->AddComponent<engine::RectTransform>();
  button->sizeDelta = {160, 160};
  button->anchoredPosition = {-400, 0};  // left of the middle
  const auto* data = progression::SkillConfig::GetSkillPropertyData(1001, 1);
  ASSERT_NE(data, nullptr);
  engine.Events().Raise<bool, progression::SkillPropertyData, engine::RectF>(
      core::EventName::OnShowSkillTips, true, *data, button->CanvasBounds());
  ASSERT_TRUE(tips->tooltipActive);
  const progression::SkillData* skill = progression::SkillConfig::GetSkill(1001);
  EXPECT_EQ(tips->m_SkillName, skill->Name);
  EXPECT_EQ(tips->m_SkillNameColor, core::QualityColors::GetColor(skill->Rare));
  EXPECT_EQ(tips->m_SkillCd, "CD:20S");
  EXPECT_EQ(tips->m_Desription, data->OnSkillDesription(skill->Describe));
  EXPECT_EQ(tips->m_Desription.find("{0}"), std::string::npos);
  EXPECT_FLOAT_EQ(tips->tooltipObject.x, button->CanvasBounds().Right());
  // A button at the right edge keeps the panel on the screen.
  button->anchoredPosition = {900, 0};
  engine.Events().Raise<bool, progression::SkillPropertyData, engine::RectF>(
      core::EventName::OnShowSkillTips, true, *data, button->CanvasBounds());
  EXPECT_FLOAT_EQ(tips->tooltipObject.Right(), SkillTipsMgr::kScreenWidth - SkillTipsMgr::kMargin);
  engine.Events().Raise<bool, progression::SkillPropertyData, engine::RectF>(
      core::EventName::OnShowSkillTips, false, *data, button->CanvasBounds());
  EXPECT_FALSE(tips->tooltipActive);
}

}  // namespace
}  // namespace siege::battle_heroes::testing
