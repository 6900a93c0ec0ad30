/*
 * Checks the visible side of a battle building: its picture and effects, the drag arrow, the
 * floating tips and the information panel. The tests place buildings in a simulated engine, change
 * them through damage, upgrades, events or direct field writes, let a chosen time pass and read
 * the state that the view objects keep. Some calls, such as OnApplyDamage, show in the view at
 * once, while values that the panel reads from the building need another frame. The icon names and
 * the sound player are shared by the whole process, so the common fixture sets them before a test
 * and resets them after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "BuildBattleFixture.h"
#include "battle/buildings/BuffResultMgr.h"
#include "battle/data/BattleFeedback.h"
#include "battle/buildings/BuildModeMgr.h"
#include "battle/view/BuildTips.h"
#include "battle/view/UIBuildTipsMgr.h"
#include "battle/buildings/UIExpeditionInfoTips.h"
#include "battle/buildings/UVChainLightning.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/Camera.h"

using namespace siege;
using namespace siege::battle;
using battle::testing::BuildBattleFixture;

namespace {

// Buildings with their view and HUD panel, an icon set that knows the
// player's and enemy's barracks pictures, and the hit sounds recorded.
class BuildViewTipsFixture : public BuildBattleFixture {
 protected:
  BuildViewTipsFixture() {
    // The list holds P_N_1, the picture shown in place of a missing one, but no name with H or T,
    // which the fallback test relies on.
    economy::PlayerAssetsManager::Instance().SetIconNames(
        std::vector<std::string>{"P_L_1", "P_L_2", "E_L_1", "N_L_1", "P_N_1"});
    // The callback keeps a pointer to this fixture, so it must be taken out before the fixture
    // goes.
    BattleFeedback::SetSoundPlayer([this](const std::string& name) { hitSounds.push_back(name); });
  }
  // The body runs before the members are destroyed, so the recorder is gone while hitSounds still
  // exists. Without the resets, later tests would inherit the callback and the short icon list.
  ~BuildViewTipsFixture() override {
    BattleFeedback::ResetForTests();
    economy::PlayerAssetsManager::Instance().SetIconNames(std::nullopt);
  }
  // The view and panel come with the building's first frame.
  template <class... A>
  BuildBaseMgr* Ready(A... args) {
    // Arguments go on to AddBuild, and those left out take its defaults: a side alone gives low
    // barracks of level 1, hence pictures such as E_L_1. The parameter types are deduced, so a
    // position must be written as engine::Vec3{...}; bare braces would not compile.
    BuildBaseMgr* b = AddBuild(args...);
    engine.RunFrames(1, kStep);
    return b;
  }

  // Holds the names sent through BattleFeedback only. The upgrade sound arrives in the base
  // fixture's own list, sounds.
  std::vector<std::string> hitSounds;
};

using BuildModeView = BuildViewTipsFixture;

TEST_F(BuildModeView, CaptureDropsTheNewPictureInOnceAndASecondCaptureOnlyChangesTheSprite) {
  BuildBaseMgr* b = Ready(BuildBelong::Enemy);
  BuildModeMgr& mode = *b->m_ModeMgr;
  ASSERT_EQ(mode.spriteName, "E_L_1");
  // The capture changes the picture's name inside the call, but the icon itself stays hidden for a
  // while so that the change effect can play first.
  b->OnApplyDamage(BuildBelong::Player, 1000);
  EXPECT_EQ(mode.spriteName, "P_L_1");
  EXPECT_EQ(mode.buildIconChangePs.plays, 1);
  EXPECT_FALSE(mode.iconActive);

  RunSeconds(0.5);
  EXPECT_TRUE(mode.iconActive);
  EXPECT_TRUE(mode.maskActive);
  EXPECT_LT(mode.iconLocalY, -8.f);  // starts from below, ease-in: slow at first

  RunSeconds(0.25);  // mid-move: the enemy takes it back
  // This is 0.75 s after the first capture, with the icon still on its way. The second capture
  // must neither restart the move nor hide the icon again, so the effect count stays at 1.
  b->OnApplyDamage(BuildBelong::Enemy, 5000);
  EXPECT_EQ(mode.spriteName, "E_L_1");
  EXPECT_EQ(mode.buildIconChangePs.plays, 1);
  EXPECT_TRUE(mode.iconActive);

  RunSeconds(0.5);
  EXPECT_FALSE(mode.maskActive);
  EXPECT_FLOAT_EQ(mode.iconLocalY, mode.icon_PosY);
  // The flash at the end of the move plays once, although two captures took place.
  EXPECT_EQ(mode.m_UpGradePs.plays, 1);
  EXPECT_FALSE(mode.IsDroppingIn());
}

TEST_F(BuildModeView, TenHitsWithinASecondShakeOnceAndPlayTwoAlternatingSounds) {
  BuildBaseMgr* b = Ready(BuildBelong::Player);
  BuildModeMgr& mode = *b->m_ModeMgr;
  // With a strength of 1000, ten hits of 1 cannot capture the building, which would change its
  // picture and disturb the shake.
  SetStrength(b, 100, 1000);
  for (int i = 0; i < 10; ++i) {
    b->OnApplyDamage(BuildBelong::Enemy, 1);
    EXPECT_TRUE(mode.IsShaking());
    EXPECT_TRUE(mode.m_AttackObj);
    engine.RunFrames(1, kStep);  // ten hits over 0.625 s
  }
  EXPECT_EQ(hitSounds, (std::vector<std::string>{"expedition_attack1", "expedition_attack2"}));
  RunSeconds(0.5);  // one second after the first hit the one shake is over
  // The time is now 0.625 + 0.5 = 1.125 s after the first hit but only 0.5625 s after the last.
  // Had each hit restarted the shake, it would still be running here.
  EXPECT_FALSE(mode.IsShaking());
  EXPECT_EQ(mode.iconScale, mode.m_IconScale);
  RunSeconds(0.75);  // and a second after the last hit the attack object is off
  // The attack object works the other way: each hit extends it. By now 1.3125 s have passed since
  // the last hit.
  EXPECT_FALSE(mode.m_AttackObj);
  b->OnApplyDamage(BuildBelong::Enemy, 1);
  // The third sound is the first name again, which shows that the two names take turns.
  EXPECT_EQ(hitSounds.back(), "expedition_attack1");
}

TEST_F(BuildModeView, UpgradeShowsScaffoldingThenTheNewLevelsPictureWithAFlash) {
  BuildBaseMgr* b = Ready(BuildBelong::Player);
  BuildModeMgr& mode = *b->m_ModeMgr;
  StartBattle();
  b->OnUpGradeLevel();
  EXPECT_TRUE(mode.m_BuildingObj);
  EXPECT_FALSE(mode.m_BlessingEffect);
  EXPECT_EQ(sounds.back(), "expedition_build");
  EXPECT_EQ(mode.spriteName, "P_L_1");  // the old picture until the work is done
  // Slightly more than the building time, so that the work has ended before the checks.
  RunSeconds(2.1);
  EXPECT_FALSE(mode.m_BuildingObj);
  EXPECT_EQ(mode.spriteName, "P_L_2");
  EXPECT_EQ(mode.m_UpGradePs.plays, 1);
  // The effect for a change of side must not play on an upgrade; only the flash does.
  EXPECT_EQ(mode.buildIconChangePs.plays, 0);

  // A free upgrade with the blessing shows it until the scaffolding goes.
  b->OnGetCanUpNum(1, true);
  EXPECT_TRUE(mode.m_BlessingEffect);
  EXPECT_TRUE(mode.m_BuildingObj);
  // A capture stops the work and takes the scaffolding (and blessing) down.
  b->OnApplyDamage(BuildBelong::Enemy, 5000);
  EXPECT_FALSE(mode.m_BuildingObj);
  EXPECT_FALSE(mode.m_BlessingEffect);
}

TEST_F(BuildModeView, SkillDefeatShowsTheNeutralPictureWithoutTheChangeEffect) {
  BuildBaseMgr* b = Ready(BuildBelong::Enemy);
  // Damage of 5000 exceeds the building's strength. Unlike a capture through OnApplyDamage, this
  // defeat leaves the icon visible, with no drop-in to wait for.
  b->OnSkillDamage(5000, true);
  EXPECT_EQ(b->m_ModeMgr->spriteName, "N_L_1");
  EXPECT_EQ(b->m_ModeMgr->buildIconChangePs.plays, 0);
  EXPECT_TRUE(b->m_ModeMgr->iconActive);
}

TEST_F(BuildModeView, APictureMissingFromTheIconSetShowsTheFallback) {
  BuildBaseMgr* b = Ready(BuildBelong::YellowEnemy, BuildKind::HighBarracks);
  EXPECT_EQ(b->m_ModeMgr->spriteName, "P_N_1");
  // SpriteName only joins side, kind and level and does not consult the icon set: P_H_2 comes back
  // although it is not in the list. Neutrality and None both give N as the side.
  EXPECT_EQ(BuildModeMgr::SpriteName(BuildBelong::Player, BuildKind::HighBarracks, 2), "P_H_2");
  EXPECT_EQ(BuildModeMgr::SpriteName(BuildBelong::Neutrality, BuildKind::Turret, 1), "N_T_1");
  EXPECT_EQ(BuildModeMgr::SpriteName(BuildBelong::None, BuildKind::None, 1), "N_N_1");
}

TEST_F(BuildModeView, RarityEffectShowsForThreeSecondsAndRingsTakeTheirPictureOnlyWhenShownOrHidden) {
  BuildBaseMgr* b = Ready(BuildBelong::Player, BuildKind::Turret);
  BuildModeMgr& mode = *b->m_ModeMgr;
  // Rarity 2 lights the 传说 flag alone. The call with 7 that follows must neither clear it nor
  // light another.
  mode.护盾特效显示(2);
  mode.护盾特效显示(7);  // no such rarity: nothing
  EXPECT_TRUE(mode.武将特效传说);
  EXPECT_FALSE(mode.武将特效稀有 || mode.武将特效史诗);
  // 2.9 s and then 3.1 s enclose the three-second limit with margins larger than one frame of
  // 0.0625 s.
  RunSeconds(2.9);
  EXPECT_TRUE(mode.武将特效传说);
  RunSeconds(0.2);
  EXPECT_FALSE(mode.武将特效传说);

  mode.OnShowBigAttackRange(true, BuildBelong::Enemy);
  EXPECT_EQ(mode.bigRangeSprite, BuildModeMgr::m_AttackSprite_E);
  mode.OnShowBigAttackRange(true, BuildBelong::Player);  // already shown: keeps its picture
  EXPECT_EQ(mode.bigRangeSprite, BuildModeMgr::m_AttackSprite_E);
  // An explicit update does replace the picture of a ring that is already shown, where a repeated
  // show call does not.
  mode.OnUpdateAttackIcon(BuildBelong::Player);
  EXPECT_EQ(mode.bigRangeSprite, BuildModeMgr::m_AttackSprite_P);
  EXPECT_FLOAT_EQ(mode.bigRangeScale, 1 * mode.attackScale);  // attackradius 1 in the test rows
}

TEST(DragArrowLine, SubdividesBetweenItsPointsCollapsesOnItsOwnerAndFreezesWhilePaused) {
  UVChainLightning arrow(7);
  arrow.origin = {1, 0, 1};
  arrow.OnClearLinePos();
  EXPECT_TRUE(arrow.IsCollapsed());
  arrow.OnResetStartPos({1, 0, 1});
  // The first argument is the dragged end; the owner's end stays at the position set by
  // OnResetStartPos. Passing false means that the drag is not over its own building.
  arrow.OnUpdateLinePos({11, 5, 1}, false);
  EXPECT_FALSE(arrow.IsCollapsed());
  arrow.Redraw(1);
  // Amplitudes 3, 1.5 and 0.75 split; 0.375 is below the detail: 8 segments.
  ASSERT_EQ(arrow.linePoints.size(), 9u);
  // The drawn line starts at the dragged end and finishes at the owner, with both ends raised by
  // 0.5: y goes from 5 to 5.5 and from 0 to 0.5.
  EXPECT_EQ(arrow.linePoints.front(), (engine::Vec3{11, 5.5f, 1}));
  EXPECT_EQ(arrow.linePoints.back(), (engine::Vec3{1, 0.5f, 1}));
  // Both ends have z = 1, so any other z in between is pure jitter. The ends are skipped because
  // they were compared exactly above.
  for (size_t i = 1; i + 1 < arrow.linePoints.size(); ++i)
    EXPECT_LE(std::fabs(arrow.linePoints[i].z - 1), 3.f) << i;  // jitter stays within the amplitudes

  // A copy, not a reference, since the next Redraw would otherwise be compared with itself. A step
  // of 0 stands for a paused game and must leave every point in place.
  const auto drawn = arrow.linePoints;
  arrow.Redraw(0);
  EXPECT_EQ(arrow.linePoints, drawn);

  arrow.OnUpdateLinePos({50, 0, 50}, true);  // on itself: the finger end joins the owner
  EXPECT_TRUE(arrow.IsCollapsed());
}

TEST_F(BuildModeView, DragArrowFollowsTheBuildingsDragWithoutTouchingTheBattlesRandomNumbers) {
  BuildBaseMgr* b = AddBuild(BuildBelong::Player, BuildKind::LowBarracks, 1, {4, 0, 4});
  engine.RunFrames(1, kStep);
  // A second generator started from 1234 serves as the reference. Its first value matches the next
  // one from the fixture's random only if the arrow's jitter drew nothing from it; otherwise
  // drawing an arrow would alter the course of the battle.
  engine::Random untouched{1234};
  b->OnUpdateArrowPos({20, 5, 4});
  engine.RunFrames(3, kStep);
  // A reference into the view, so the checks below see its state after every later frame.
  const auto& arrow = b->m_ModeMgr->m_ArrowMgr;
  EXPECT_EQ(arrow.start, (engine::Vec3{20, 5, 4}));
  EXPECT_EQ(arrow.target, (engine::Vec3{4, 0, 4}));
  EXPECT_GT(arrow.linePoints.size(), 2u);
  EXPECT_EQ(random.Value(), untouched.Value());
  b->OnClearArrowPos();
  engine.RunFrames(1, kStep);
  EXPECT_TRUE(arrow.IsCollapsed());

  // Idle frames leave the view alone; what comes after them still shows.
  b->GetComponent<WorldTransform>()->position = {8, 0, 4};
  // The building was moved by writing its transform directly, with no call to the view. The arrow
  // must still end at the new position, x = 8, when the next drag begins.
  engine.RunFrames(2, kStep);
  b->OnShowSeclectEffect(true);
  b->OnUpdateArrowPos({20, 5, 4});
  engine.RunFrames(1, kStep);
  EXPECT_TRUE(b->m_ModeMgr->selcetEffect);
  EXPECT_EQ(arrow.target, (engine::Vec3{8, 0, 4}));
  b->OnShowSeclectEffect(false);
  b->OnClearArrowPos();
  engine.RunFrames(1, kStep);
  EXPECT_FALSE(b->m_ModeMgr->selcetEffect);
  EXPECT_TRUE(arrow.IsCollapsed());
  // A cleared arrow is collapsed onto the building's present position, not the one where the
  // earlier drag took place.
  EXPECT_EQ(arrow.start, (engine::Vec3{8, 0, 4}));
}

// The view keeps its building between frames: a building replaced on the
// same object is the one it follows next, never the one that is gone.
TEST_F(BuildModeView, FollowsTheBuildingThatReplacesADestroyedOne) {
  BuildBaseMgr* old = Ready(BuildBelong::Player, BuildKind::LowBarracks, 1, engine::Vec3{4, 0, 4});
  BuildModeMgr* mode = old->m_ModeMgr;
  // The view and the object are fetched while the old building still exists, because its pointer
  // must not be used after Destroy.
  engine::GameObject* obj = old->GetGameObject();
  old->OnShowSeclectEffect(true);
  engine.RunFrames(1, kStep);
  ASSERT_TRUE(mode->selcetEffect);

  engine.Destroy(old);
  engine.RunFrames(2, kStep);  // a view without a building draws nothing new
  EXPECT_TRUE(mode->m_ArrowMgr.IsCollapsed());

  // Only the building component was destroyed; the object keeps its transform and view. That is
  // why the same view is expected below and the arrow's target is still {4, 0, 4}.
  auto* next = obj->AddComponent<BuildBaseMgr>();
  next->SetBuildBelong(BuildBelong::Player);
  next->m_Kind = BuildKind::LowBarracks;
  engine.RunFrames(1, kStep);
  ASSERT_EQ(next->m_ModeMgr, mode);
  // The new building starts unselected: the old highlight goes.
  EXPECT_FALSE(mode->selcetEffect);
  next->OnUpdateArrowPos({20, 5, 4});
  engine.RunFrames(1, kStep);
  EXPECT_EQ(mode->m_ArrowMgr.start, (engine::Vec3{20, 5, 4}));
  EXPECT_EQ(mode->m_ArrowMgr.target, (engine::Vec3{4, 0, 4}));
}

// The floating tips of the buildings.
class BuildTipsSpawn : public BuildViewTipsFixture {
 protected:
  BuildTipsSpawn() {
    tips = root->AddComponent<UIBuildTipsMgr>();
    // The manager only borrows the camera, which it needs to place tips on the screen.
    tips->camera = &camera;
  }
  engine::Camera camera;  // looks straight down on the origin, 10 units up and down
  UIBuildTipsMgr* tips = nullptr;
};

TEST_F(BuildTipsSpawn, EachEventSpawnsFromItsOwnPoolRisesForASecondAndGoesBack) {
  BuildBaseMgr* near = Ready(BuildBelong::Player, BuildKind::LowBarracks, 1, engine::Vec3{2, 0, 3});
  BuildBaseMgr* far = Ready(BuildBelong::Player, BuildKind::LowBarracks, 1, engine::Vec3{-40, 0, 0});
  auto& bus = engine.Events();
  // The template arguments are spelled out so that the text travels as std::string and the object
  // as a plain GameObject pointer, rather than as types deduced from the literal.
  bus.Raise<std::string, engine::GameObject*>(core::EventName::OnShowHurtTips, "-10", near->GetGameObject());
  bus.Raise<std::string, engine::GameObject*>(core::EventName::OnShowBuildTips, "升到2级",
                                              far->GetGameObject());
  // Both tips are live, in the order of the events. The far one is created too and merely not
  // shown, so being out of view does not stop a tip from running its course.
  ASSERT_EQ(tips->Live().size(), 2u);
  // These references are used again after the tips have ended. That works because the pool keeps a
  // returned tip instead of deleting it.
  const BuildTips& hurt = *tips->Live()[0].tip;
  const BuildTips& build = *tips->Live()[1].tip;
  EXPECT_EQ(tips->Live()[0].kind, UIBuildTipsMgr::TipKind::Hurt);
  EXPECT_EQ(hurt.text, "-10");
  EXPECT_TRUE(hurt.shown);
  const engine::Vec2 over = camera.WorldToScreen({2, BuildTips::kHeightAbove, 3});
  EXPECT_FLOAT_EQ(hurt.screenPos.x, over.x);
  EXPECT_FLOAT_EQ(hurt.screenPos.y, over.y);
  EXPECT_EQ(build.text, "升到2级");
  EXPECT_FALSE(build.shown);  // left of the view
  EXPECT_EQ(tips->Pool(UIBuildTipsMgr::TipKind::Hurt).ActiveCount(), 1u);
  EXPECT_EQ(tips->Pool(UIBuildTipsMgr::TipKind::Build).ActiveCount(), 1u);

  RunSeconds(0.5);
  // Halfway through its second the tip has risen about 50; the tolerance of 4 allows for whole
  // frames.
  EXPECT_NEAR(hurt.localPosition.y, 50.f, 4.f);
  RunSeconds(0.5);
  EXPECT_TRUE(tips->Live().empty());
  EXPECT_EQ(tips->Pool(UIBuildTipsMgr::TipKind::Hurt).FreeCount(), 1u);
  EXPECT_EQ(tips->Pool(UIBuildTipsMgr::TipKind::Build).FreeCount(), 1u);
  EXPECT_TRUE(hurt.text.empty());  // back in the pool: emptied and at rest
  EXPECT_FLOAT_EQ(hurt.localPosition.y, 0);

  // A second tip reuses the pooled one; with the manager off nothing spawns.
  bus.Raise<std::string, engine::GameObject*>(core::EventName::OnShowHurtTips, "-5", near->GetGameObject());
  EXPECT_EQ(tips->Pool(UIBuildTipsMgr::TipKind::Hurt).Count(), 1u);
  tips->SetEnabled(false);
  bus.Raise<std::string, engine::GameObject*>(core::EventName::OnShowHurtTips, "-5", near->GetGameObject());
  // The one live tip is the -5 raised before the manager was switched off. Switching it off does
  // not remove that tip.
  EXPECT_EQ(tips->Live().size(), 1u);
}

TEST_F(BuildTipsSpawn, DecayAndUpgradeOfTheBuildingsBecomeTips) {
  BuildBaseMgr* b = Ready(BuildBelong::Player);
  StartBattle();
  // 210 strength over 21 soldiers is 10 each, so losing the one surplus soldier shows as -10.
  SetStrength(b, 21, 210);  // one above the capacity of 20
  RunSeconds(0.55);
  ASSERT_EQ(tips->Live().size(), 1u);
  EXPECT_EQ(tips->Live()[0].tip->text, "-10");
  // Lets the decay tip run out, so that only the upgrade's tips are found below.
  RunSeconds(1);
  b->OnUpGradeLevel();
  // Long enough for the work to finish, yet short enough that its tips, which live for one second,
  // are still up.
  RunSeconds(2.6);
  std::vector<std::string> texts;
  for (const auto& live : tips->Live()) texts.push_back(live.tip->text);
  EXPECT_EQ(texts, (std::vector<std::string>{"升到2级", "兵力上限:300"}));
}

// The information panel over each building.
using BuildInfoPanel = BuildViewTipsFixture;

TEST_F(BuildInfoPanel, StrengthAndLevelFollowTheBuilding) {
  struct Case {
    const char* name;
    int level;
    float hp;
    const char* text;
    bool maxMark;
  };
  const Case cases[] = {
      {"truncated strength", 1, 12.9f, "12", false},
      {"short form", 2, 12345.f, "12.3K", false},
      {"highest level shows the mark", 3, 40.f, "40", true},
  };
  for (const Case& c : cases) {
    BuildBaseMgr* b = Ready(BuildBelong::Player, BuildKind::LowBarracks, c.level);
    // The soldier count stays at 2 in every case, so a text such as 12.3K can only come from the
    // strength.
    SetStrength(b, 2, c.hp);
    engine.RunFrames(1, kStep);
    const UIExpeditionInfoTips& panel = *b->m_BuildInfoTips;
    EXPECT_EQ(panel.m_SoldierNumText, c.text) << c.name;
    EXPECT_EQ(panel.最大等级Active, c.maxMark) << c.name;
    EXPECT_EQ(panel.m_LevelActive, !c.maxMark) << c.name;
    // At the highest level the mark takes the place of the number, so the number is not compared
    // there.
    if (!c.maxMark) {
      EXPECT_EQ(panel.m_Level, std::to_string(c.level)) << c.name;
    }
    EXPECT_FLOAT_EQ(panel.进度前景Fill, c.hp / b->GetPowerMax()) << c.name;
    EXPECT_EQ(panel.进度前景Sprite, panel.进度前景图片[0]) << c.name;
    engine.Destroy(b->GetGameObject());
    engine.RunFrames(1, kStep);
  }
}

// The panel is made again only when something it reads changed: each of those
// things, changed alone, shows on the next frame.
TEST_F(BuildInfoPanel, EachThingItShowsFollowsAloneOnTheNextFrame) {
  using Panel = UIExpeditionInfoTips;
  struct Case {
    const char* name;
    // Fields such as buildHp or SoldierNum are written directly, with no call that could tell the
    // panel. It has to notice the difference by itself.
    std::function<void(BuildBaseMgr*)> change;
    std::function<bool(const Panel&)> shows;
  };
  // Limits lie between the values before and after: doubling the capacity takes a full bar from 1
  // to 0.5, below 0.75. A shield of 7.2 shows as 8, so shields are rounded up, whereas strength is
  // cut off.
  const Case cases[] = {
      {"strength", [](BuildBaseMgr* b) { b->buildHp = 15; },
       [](const Panel& p) { return p.m_SoldierNumText == "15"; }},
      {"soldiers below the upgrade's cost", [](BuildBaseMgr* b) { b->SoldierNum = 0; },
       [](const Panel& p) { return !p.m_CanUpGrade; }},
      {"upgrade under way", [](BuildBaseMgr* b) { b->isUpGrade = true; },
       [](const Panel& p) { return !p.m_CanUpGrade; }},
      {"capacity", [](BuildBaseMgr* b) { b->maxSoldierNum *= 2; },
       [](const Panel& p) { return p.进度前景Fill < 0.75f; }},
      {"side", [](BuildBaseMgr* b) { b->SetBuildBelong(BuildBelong::Enemy); },
       [](const Panel& p) { return p.进度前景Sprite == p.进度前景图片[1]; }},
      {"shield", [](BuildBaseMgr* b) { b->buffMgr->SetShieldNum(7.2f); },
       [](const Panel& p) { return p.m_ShieldObj && p.m_ShieldText == "8"; }},
      {"extra soldiers", [](BuildBaseMgr* b) { b->buffMgr->extraSoldierNum = 5; },
       [](const Panel& p) { return p.m_ScalingObj && p.m_ScalingText == "+5"; }},
      {"skill mark", [](BuildBaseMgr* b) { b->canUseSkill = true; },
       [](const Panel& p) { return p.image_CanUseSkill; }},
      {"hero icon hidden", [](BuildBaseMgr* b) { b->shownHeroIcons.clear(); },
       [](const Panel& p) { return !p.heroSlots[0].parentActive; }},
      {"hero's hit points", [](BuildBaseMgr* b) { b->m_BuildHero->heros[0].currentHp = 20; },
       [](const Panel& p) { return p.text_HeroAllFightCapability == "20"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildBaseMgr* b = Ready(BuildBelong::Player);
    Garrison(b, {50});
    b->shownHeroIcons = {101};
    engine.RunFrames(2, kStep);
    const Panel& panel = *b->m_BuildInfoTips;
    // The condition must be false beforehand; otherwise the check after the change would pass
    // without proving that the panel was refreshed.
    ASSERT_FALSE(c.shows(panel));
    c.change(b);
    engine.RunFrames(1, kStep);
    EXPECT_TRUE(c.shows(panel));
    engine.Destroy(b->GetGameObject());
    engine.RunFrames(1, kStep);
  }
}

TEST_F(BuildInfoPanel, UpgradeMarkOnlyForAPlayerBuildingThatCanPayAndIsNotBuilding) {
  BuildBaseMgr* mine = Ready(BuildBelong::Player);
  BuildBaseMgr* theirs = Ready(BuildBelong::Enemy);
  StartBattle();
  EXPECT_TRUE(mine->m_BuildInfoTips->m_CanUpGrade);  // 20 soldiers, the row costs 10
  EXPECT_FALSE(theirs->m_BuildInfoTips->m_CanUpGrade);
  // Starting the work removes the mark on the next frame.
  mine->OnUpGradeLevel();
  engine.RunFrames(1, kStep);
  EXPECT_FALSE(mine->m_BuildInfoTips->m_CanUpGrade);
  EXPECT_EQ(mine->m_BuildInfoTips->m_Level, "1");  // the old level until the work is done
  RunSeconds(2.1);
  EXPECT_EQ(mine->m_BuildInfoTips->m_Level, "2");
}

TEST_F(BuildInfoPanel, HeroIconsFillFreeSlotsAndTheTotalShowsOnlyWithShownBars) {
  BuildBaseMgr* b = Ready(BuildBelong::Player);
  UIExpeditionInfoTips& panel = *b->m_BuildInfoTips;
  Garrison(b, {200});
  b->m_BuildHero->heros[0].currentHp = 99.99f;
  // Called directly with a hero present, to show that a garrison alone does not bring up the
  // total; a hero's bar must be visible as well.
  panel.UpdateFightingCapability(10, 20, b->m_BuildHero);
  EXPECT_FALSE(panel.text_HeroAllFightCapabilityActive);  // no bar shown yet

  b->shownHeroIcons = {101};
  engine.RunFrames(1, kStep);
  EXPECT_TRUE(panel.m_HeroIconObj && panel.m_HeroIconObjArrow);
  EXPECT_TRUE(panel.heroSlots[0].parentActive);
  EXPECT_EQ(panel.heroSlots[0].heroId, 101);
  EXPECT_TRUE(panel.text_HeroAllFightCapabilityActive);
  // 99.99 is cut to 99, not rounded to 100, while the bar keeps the exact share of 99.99 / 200.
  EXPECT_EQ(panel.text_HeroAllFightCapability, "99");
  EXPECT_NEAR(panel.heroSlots[0].bloodFill, 99.99f / 200, 1e-6);

  // Slot 0 already belongs to hero 101, so 102, 103 and 104 take the other three slots and 105 is
  // left over.
  for (int id : {102, 103, 104, 105}) panel.OnShowHideHeroIcon(true, id);
  EXPECT_EQ(panel.heroCount, 4);
  EXPECT_EQ(panel.dic_heroImage.count(105), 0u);  // a fifth hero finds no slot
  panel.OnShowHideHeroIcon(true, 102);            // shown already
  EXPECT_EQ(panel.heroCount, 4);
  panel.OnShowHideHeroIcon(false, 999);  // never shown: nothing
  EXPECT_EQ(panel.heroCount, 4);

  // Hero 101 came from the building's list and leaves through it on the next frame. The others
  // were given to the panel directly and must be taken back the same way.
  b->shownHeroIcons.clear();
  for (int id : {102, 103, 104}) panel.OnShowHideHeroIcon(false, id);
  engine.RunFrames(1, kStep);
  EXPECT_EQ(panel.heroCount, 0);
  EXPECT_FALSE(panel.m_HeroIconObj || panel.m_HeroIconObjArrow);
  EXPECT_EQ(panel.heroSlots[0].heroId, 0);
}

TEST_F(BuildInfoPanel, PanelShowsOnlyWhileItsPointIsInView) {
  BuildBaseMgr* b = Ready(BuildBelong::Player);
  UIExpeditionInfoTips& panel = *b->m_BuildInfoTips;
  engine::Camera camera;
  panel.UpdateHUD({0, 0, 0}, 2, &camera);
  EXPECT_TRUE(panel.active);
  // The panel's point lies 0.3 above the given height: 2 + 0.3 = 2.3.
  const engine::Vec2 at = camera.WorldToScreen({0, 2.3f, 0});
  EXPECT_FLOAT_EQ(panel.screenPos.x, at.x);
  panel.UpdateHUD({-30, 0, 0}, 2, &camera);  // left of the viewport
  EXPECT_FALSE(panel.active);
  // Without a camera there is no screen position, so the panel is hidden even for a point that was
  // in view before.
  panel.UpdateHUD({0, 0, 0}, 2, nullptr);
  EXPECT_FALSE(panel.active);
}

TEST_F(BuildInfoPanel, SkillMarkRestartsItsAnimationAndTheClockFollowsTheMarkedBuilding) {
  BuildBaseMgr* b = Ready(BuildBelong::Player);
  UIExpeditionInfoTips& panel = *b->m_BuildInfoTips;
  // Moves the clock away from zero, so a start time that was never set cannot pass for the right
  // one.
  RunSeconds(1);
  b->canUseSkill = true;
  engine.RunFrames(1, kStep);
  EXPECT_TRUE(panel.image_CanUseSkill);
  EXPECT_DOUBLE_EQ(panel.canUseSkillAnimationStart, engine.Time().Time());
  b->OnEndDragSkill();
  engine.RunFrames(1, kStep);
  EXPECT_FALSE(panel.image_CanUseSkill);

  panel.SetFinality(BuildBelong::Neutrality);
  EXPECT_TRUE(panel.m_FinalityObj && panel.finalityIconObj);
  EXPECT_FALSE(panel.m_FillObj);
  panel.OnMissionClock("12", 0.4f, true);
  EXPECT_EQ(panel.m_MissionClock, "12");
  EXPECT_FLOAT_EQ(panel.m_FinalityFill, 0.4f);
  // Stopping the clock clears the text and the fill, whatever values are passed along with false.
  panel.OnMissionClock("12", 0.4f, false);
  EXPECT_TRUE(panel.m_MissionClock.empty());
  EXPECT_FLOAT_EQ(panel.m_FinalityFill, 0);
  panel.SetFinality(BuildBelong::Enemy);
  EXPECT_TRUE(panel.m_FillObj);
  EXPECT_FALSE(panel.finalityIconObj);
  EXPECT_EQ(panel.m_FinalityFillSprite, panel.fills[1]);
  EXPECT_EQ(panel.outline, panel.fillsColors[1]);
  // Index 0 is the player's picture and 1 the enemy's. The panel still has the player's, because
  // SetFinality changed only the marked building's own sign.
  panel.SetColor(BuildBelong::None);  // no sprites for no side: the last ones stay
  EXPECT_EQ(panel.进度前景Sprite, panel.进度前景图片[0]);
}

}  // namespace

namespace {

TEST_F(BuildInfoPanel, MarkedBuildingShowsItsClockAndItsSideAgainWhenTheClockStops) {
  UseSection(SectionType::Main, MissionType::OccupySpecific);
  auto* obj = engine.CreateObject("Marked", builds);
  // The object stays inactive while it is put together, so the building first becomes active with
  // its side and mark already set. A mark set afterwards could come too late for the clock manager
  // checked below.
  obj->SetActive(false);
  obj->AddComponent<WorldTransform>();
  auto* b = obj->AddComponent<BuildBaseMgr>();
  b->SetBuildBelong(BuildBelong::Neutrality);
  b->isFinalityBuild = true;
  obj->SetActive(true);
  engine.RunFrames(1, kStep);
  ASSERT_NE(b->m_OccupyClockMgr, nullptr);
  const UIExpeditionInfoTips& panel = *b->m_BuildInfoTips;
  EXPECT_TRUE(panel.m_FinalityObj && panel.finalityIconObj);  // neutral: the flag, no fill

  b->SetBuildBelong(BuildBelong::Player);
  // The side changes while the clock is running. Text and fill follow on the next frame, but the
  // neutral flag stays.
  b->OnShowAndHideMissionClock("7S", 0.3f, true);
  engine.RunFrames(1, kStep);
  EXPECT_EQ(panel.m_MissionClock, "7S");
  EXPECT_FLOAT_EQ(panel.m_FinalityFill, 0.3f);
  EXPECT_TRUE(panel.finalityIconObj);  // the sign changes only when the clock stops

  // Stopping the clock is what makes the panel look at the side again, so the flag gives way to
  // the player's fill and outline.
  b->OnShowAndHideMissionClock("", 0, false);
  engine.RunFrames(1, kStep);
  EXPECT_TRUE(panel.m_MissionClock.empty());
  EXPECT_FLOAT_EQ(panel.m_FinalityFill, 0);
  EXPECT_TRUE(panel.m_FillObj);
  EXPECT_FALSE(panel.finalityIconObj);
  EXPECT_EQ(panel.outline, panel.fillsColors[0]);
}

}  // namespace
