#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/BuildBattleFixture.h"
#include "battle/buildings/BuildModeMgr.h"
#include "battle/buildings/SkillResultMgr.h"
#include "core/EventName.h"

namespace siege::battle::testing {
namespace {

// Buildings of soldier power 10 that do not grow: the battle is never
// started, so only the skills change them. The frame step is 1/16 s.
class SkillEffects : public BuildBattleFixture {
 protected:
  BuildBaseMgr* Build(BuildBelong side, int soldiers) {
    auto* b = AddBuild(side);
    engine.RunFrames(1, kStep);
    SetStrength(b, soldiers, static_cast<float>(soldiers) * 10);
    return b;
  }
  // Game seconds from now, frame by frame, calling check after each frame.
  void Run(double seconds, const std::function<void(double)>& check = {}) {
    const double from = engine.Time().Time();
    const int frames = static_cast<int>(seconds / kStep + 0.5);
    for (int i = 0; i < frames; ++i) {
      engine.RunFrames(1, kStep);
      if (check) check(engine.Time().Time() - from);
    }
  }
};

// A state is on from its cast until the end of the last cast still holding
// it: a second cast 4 s into the first keeps it on until its own end.
struct HeldCase {
  const char* name;
  std::function<void(SkillResultMgr&)> cast;
  std::function<bool(const SkillResultMgr&)> on;
  std::function<bool(const BuildModeMgr&)> shown;
  double duration;
};

TEST_F(SkillEffects, EachCastKeepsItsOwnEnd) {
  const HeldCase cases[] = {
      {"empty fort", [](SkillResultMgr& s) { s.空城计(6); },
       [](const SkillResultMgr& s) { return s.isEmptyCityState; },
       [](const BuildModeMgr& m) { return m.诸葛亮; }, 6},
      {"shield", [](SkillResultMgr& s) { s.怜香惜玉(5, 6, BuildBelong::Player); },
       [](const SkillResultMgr& s) { return s.isInvincible; }, [](const BuildModeMgr& m) { return m.小乔; },
       6},
      {"curse", [](SkillResultMgr& s) { s.悲歌(0, 1.7f, 6, BuildBelong::Enemy); },
       [](const SkillResultMgr& s) { return s.curseRatio == 1.7f; },
       [](const BuildModeMgr& m) { return m.曹操; }, 6},
      {"freeze", [](SkillResultMgr& s) { s.美丽冻人(6, 0); },
       [](const SkillResultMgr& s) { return s.isFrozen; }, [](const BuildModeMgr& m) { return m.frozenTint; },
       6},
  };
  for (const HeldCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* b = Build(BuildBelong::Player, 10);
    SkillResultMgr& s = *b->skillMgr;
    c.cast(s);
    Run(4);
    c.cast(s);
    // The first cast's end passes without switching anything off.
    Run(c.duration - 4 + 0.25);
    EXPECT_TRUE(c.on(s));
    EXPECT_TRUE(c.shown(*b->m_ModeMgr));
    Run(4 - 0.5);
    EXPECT_TRUE(c.on(s));
    Run(0.5);
    EXPECT_FALSE(c.on(s));
    EXPECT_FALSE(c.shown(*b->m_ModeMgr));
    engine.Destroy(b->GetGameObject());
  }
}

// 怜香惜玉 with 10 soldiers' power: a shield of 100 takes 60, then lets 20 of
// the next 60 through, then everything; it stays up (empty) until its time.
TEST_F(SkillEffects, ShieldAbsorbsUntilUsedUp) {
  auto* b = Build(BuildBelong::Player, 20);
  b->skillMgr->怜香惜玉(10, 3, BuildBelong::Player);
  EXPECT_EQ(sounds, std::vector<std::string>{"怜香惜玉"});
  const float passed[] = {0, 20, 60};
  const float left[] = {40, 0, 0};
  float hp = 200;
  for (int i = 0; i < 3; ++i) {
    b->OnApplyDamage(BuildBelong::Enemy, 60);
    hp -= passed[i];
    EXPECT_FLOAT_EQ(b->buildHp, hp) << "hit " << i + 1;
    EXPECT_FLOAT_EQ(b->skillMgr->invincibleShield, left[i]) << "hit " << i + 1;
  }
  EXPECT_TRUE(b->skillMgr->isInvincible);
  EXPECT_FALSE(b->m_ModeMgr->小乔);  // the used-up shield is no longer shown
  // Skill damage passes the same shield.
  b->skillMgr->怜香惜玉(2, 3, BuildBelong::Player);
  b->OnSkillDamage(30, false);
  EXPECT_FLOAT_EQ(b->buildHp, hp - 10);
  Run(3.25);
  EXPECT_FALSE(b->skillMgr->isInvincible);
}

// 火攻 ticks every 0.5 s; the third tick reaches the building's hit points and
// leaves it neutral at 1.5 s: the fire is out and growth allowed at once.
TEST_F(SkillEffects, BurningThatFellsTheBuildingStops) {
  auto* b = Build(BuildBelong::Enemy, 3);
  b->buildHp = 25;
  b->skillMgr->火攻(5, 1, BuildBelong::Player);
  EXPECT_FALSE(b->skillMgr->isCanRecover);
  EXPECT_TRUE(b->m_ModeMgr->周瑜);
  std::vector<std::pair<double, float>> hits;
  float last = b->buildHp;
  Run(5.5, [&](double t) {
    if (b->buildHp != last) hits.push_back({t, last = b->buildHp});
  });
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_DOUBLE_EQ(hits[0].first, 0.5);
  EXPECT_FLOAT_EQ(hits[0].second, 15);
  EXPECT_DOUBLE_EQ(hits[1].first, 1.0);
  EXPECT_DOUBLE_EQ(hits[2].first, 1.5);
  EXPECT_FLOAT_EQ(hits[2].second, 1);  // neutral with one point
  EXPECT_EQ(b->m_Type, BuildBelong::Neutrality);
  EXPECT_TRUE(b->skillMgr->isCanRecover);
  EXPECT_FALSE(b->m_ModeMgr->周瑜);
}

// A burning that runs its course: ten ticks, growth held until the last.
TEST_F(SkillEffects, BurningRunsTenTicksAndHoldsGrowth) {
  auto* b = Build(BuildBelong::Enemy, 20);
  b->skillMgr->火攻(5, 1, BuildBelong::Player);
  Run(4.75);
  EXPECT_FALSE(b->skillMgr->isCanRecover);
  EXPECT_FLOAT_EQ(b->buildHp, 200 - 9 * 10);
  Run(0.25);
  EXPECT_TRUE(b->skillMgr->isCanRecover);
  EXPECT_FLOAT_EQ(b->buildHp, 100);
  EXPECT_EQ(sounds, std::vector<std::string>{"火攻"});
}

// 无双一击 of 10 strikes on 35 hit points of power 10: the fourth strike takes
// the building; strikes five to ten deliver nothing to the new owner.
TEST_F(SkillEffects, StrikesAfterACaptureDeliverNothing) {
  auto* b = Build(BuildBelong::Enemy, 4);
  b->buildHp = 35;
  b->skillMgr->无双一击(10, BuildBelong::Player);
  Run(kStep * 3);
  EXPECT_FLOAT_EQ(b->buildHp, 5);
  EXPECT_EQ(b->m_Type, BuildBelong::Enemy);
  Run(kStep);
  EXPECT_EQ(b->m_Type, BuildBelong::Player);
  EXPECT_FLOAT_EQ(b->buildHp, 5);
  Run(1);
  EXPECT_EQ(b->m_Type, BuildBelong::Player);
  EXPECT_FLOAT_EQ(b->buildHp, 5);
  EXPECT_EQ(b->SoldierNum, 1);
}

// Strike series come 0.05 s apart from 0.05 s after the call (one frame
// here); the sword of 海皇之怒 waits 0.7 s and 0.3 s first, each wait ending
// on a whole frame (0.75, then 1.0625).
struct SeriesCase {
  const char* name;
  std::function<void(SkillResultMgr&)> cast;
  BuildBelong side;
  double firstAt;
  float perStrike;
  int strikes;
};

TEST_F(SkillEffects, StrikeSeriesTimings) {
  stats.power[BuildBelong::Player] = 12;
  const SeriesCase cases[] = {
      {"青龙偃月", [](SkillResultMgr& s) { s.青龙偃月(3, BuildBelong::Player); }, BuildBelong::Enemy, kStep,
       -10, 3},
      {"救死扶伤", [](SkillResultMgr& s) { s.救死扶伤(3); }, BuildBelong::Enemy, kStep, 10, 3},
      {"FireSkill", [](SkillResultMgr& s) { s.FireSkill(2, BuildBelong::Player); }, BuildBelong::Enemy, kStep,
       -10, 2},
      // The player's basic soldier, whoever owns the building.
      {"UltimateSkill", [](SkillResultMgr& s) { s.UltimateSkill(3); }, BuildBelong::Enemy, 1.125, -12, 3},
      {"no strikes", [](SkillResultMgr& s) { s.无双一击(0, BuildBelong::Player); }, BuildBelong::Enemy, kStep,
       0, 0},
  };
  for (const SeriesCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* b = Build(c.side, 20);
    std::vector<double> at;
    float last = b->buildHp;
    c.cast(*b->skillMgr);
    Run(2, [&](double t) {
      if (b->buildHp == last) return;
      EXPECT_FLOAT_EQ(b->buildHp - last, c.perStrike);
      last = b->buildHp;
      at.push_back(t);
    });
    ASSERT_EQ(static_cast<int>(at.size()), c.strikes);
    for (int i = 0; i < c.strikes; ++i)
      EXPECT_DOUBLE_EQ(at[static_cast<std::size_t>(i)], c.firstAt + i * kStep);
    engine.Destroy(b->GetGameObject());
  }
}

// Effects that switch a picture on for their strikes go off by themselves.
TEST_F(SkillEffects, EffectObjectsGoOffAfterTheirSeries) {
  auto* b = Build(BuildBelong::Enemy, 20);
  b->skillMgr->救死扶伤(2);
  b->skillMgr->UltimateSkill(1);
  b->skillMgr->RaidSkill(1, BuildBelong::Player);
  EXPECT_TRUE(b->m_ModeMgr->m_AddSoldierEffect);
  EXPECT_TRUE(b->m_ModeMgr->m_BigSwordEffect);
  EXPECT_TRUE(b->m_ModeMgr->m_RaidEffect);
  Run(1.5);  // the reinforcements' effect ends at 1.125, the sword's after its strike at 1.125
  EXPECT_FALSE(b->m_ModeMgr->m_AddSoldierEffect);
  EXPECT_FALSE(b->m_ModeMgr->m_BigSwordEffect);
  EXPECT_TRUE(b->m_ModeMgr->m_RaidEffect);
  Run(1);
  EXPECT_FALSE(b->m_ModeMgr->m_RaidEffect);
}

// 悲歌 on a building of soldier power 20 with num 3: an immediate hit of 60,
// then growth 1.7 times slower for 6 s.
TEST_F(SkillEffects, LamentHitsAtOnceThenSlowsGrowth) {
  stats.power[BuildBelong::Enemy] = 20;
  auto* b = Build(BuildBelong::Enemy, 10);
  b->buildHp = 200;
  const float interval = b->GrowthInterval();
  b->skillMgr->悲歌(3, 1.7f, 6, BuildBelong::Player);
  EXPECT_FLOAT_EQ(b->buildHp, 140);
  EXPECT_NEAR(b->GrowthInterval(), interval * 1.7f, 1e-5);
  Run(6.25);
  EXPECT_FLOAT_EQ(b->GrowthInterval(), interval);
}

// 美丽冻人 with no budget left freezes without damage; with some it hits once.
TEST_F(SkillEffects, FreezeHitsOnlyWithABudget) {
  auto* b = Build(BuildBelong::Enemy, 10);
  b->skillMgr->美丽冻人(5, 0);
  EXPECT_TRUE(b->skillMgr->isFrozen);
  EXPECT_FALSE(b->IsCanDispatch());
  EXPECT_FLOAT_EQ(b->buildHp, 100);
  b->skillMgr->美丽冻人(5, 35);
  EXPECT_FLOAT_EQ(b->buildHp, 65);
  Run(5.25);
  EXPECT_FALSE(b->skillMgr->isFrozen);
  EXPECT_TRUE(b->IsCanDispatch());
}

// The empty fort ignores arriving soldiers and skill damage for its whole time.
TEST_F(SkillEffects, EmptyFortIgnoresAllDamage) {
  auto* b = Build(BuildBelong::Player, 10);
  b->skillMgr->空城计(3);
  for (double t = 0; t < 2.9; t += 0.5) {
    b->OnApplyDamage(BuildBelong::Enemy, 500);
    b->OnSkillDamage(500, true);
    Run(0.5);
  }
  EXPECT_EQ(b->m_Type, BuildBelong::Player);
  EXPECT_FLOAT_EQ(b->buildHp, 100);
  Run(0.25);
  b->OnApplyDamage(BuildBelong::Enemy, 30);
  EXPECT_FLOAT_EQ(b->buildHp, 70);
}

// Shield, curse and freeze were cast on the old owner: a capture ends them at
// once, and the old casts' ends do not touch a state cast after it.
TEST_F(SkillEffects, CaptureEndsTheOldOwnersStates) {
  auto* b = Build(BuildBelong::Player, 5);
  SkillResultMgr& s = *b->skillMgr;
  s.怜香惜玉(1, 3, BuildBelong::Player);
  s.悲歌(0, 1.7f, 6, BuildBelong::Enemy);
  s.美丽冻人(5, 0);
  s.火攻(5, 0, BuildBelong::Enemy);
  Run(1);
  b->OnApplyDamage(BuildBelong::Enemy, 100);
  ASSERT_EQ(b->m_Type, BuildBelong::Enemy);
  EXPECT_FALSE(s.isInvincible);
  EXPECT_FLOAT_EQ(s.invincibleShield, 0);
  EXPECT_FLOAT_EQ(s.curseRatio, 1);
  EXPECT_FALSE(s.isFrozen);
  EXPECT_TRUE(s.isCanRecover);
  const BuildModeMgr& m = *b->m_ModeMgr;
  EXPECT_FALSE(m.小乔 || m.曹操 || m.frozenTint || m.周瑜);
  EXPECT_TRUE(b->IsCanDispatch());

  s.悲歌(0, 1.7f, 6, BuildBelong::Player);
  Run(5.5);  // the first curse would have ended at 6 s
  EXPECT_FLOAT_EQ(s.curseRatio, 1.7f);
  Run(0.75);
  EXPECT_FLOAT_EQ(s.curseRatio, 1);
}

// 残暴充能 drains a share of the building's power (garrison and heroes) and
// tells it; a shield keeps the soldiers home, so nothing counts as drained.
TEST_F(SkillEffects, DrainTakesItsShareAndTellsIt) {
  auto* b = Build(BuildBelong::Player, 20);
  Garrison(b, {100});
  std::vector<std::string> tips;
  auto sub = engine.Events().AddListener<std::string, engine::GameObject*>(
      core::EventName::OnShowBuildTips,
      [&](const std::string& text, engine::GameObject*) { tips.push_back(text); });
  float drained = 0;
  b->skillMgr->残暴充能(10, drained);
  EXPECT_FLOAT_EQ(drained, 30);
  EXPECT_FLOAT_EQ(b->GetPower(), 270);
  EXPECT_EQ(tips, std::vector<std::string>{"<color=#FF0000>战力减少-30</color>"});
  EXPECT_EQ(b->m_ModeMgr->残暴充能.plays, 1);

  b->skillMgr->怜香惜玉(10, 3, BuildBelong::Player);
  b->skillMgr->残暴充能(10, drained);
  EXPECT_FLOAT_EQ(drained, 0);
  EXPECT_FLOAT_EQ(b->GetPower(), 270);
  engine.Events().RemoveListener(sub);
}

}  // namespace
}  // namespace siege::battle::testing
