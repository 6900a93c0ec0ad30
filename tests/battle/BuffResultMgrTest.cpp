/*
 * Raises OnBuffGet as a picked buff would and checks what it does to buildings: the values kept in
 * each buffMgr, the growth interval, damage taken and levels gained. Most tests place buildings,
 * run a frame, take a buff, and then set strengths so that the hits give round numbers. Further
 * tests follow the values through upgrades, captures and the start of the battle. Times are sums
 * of 1/16 s frames, so checks on either side of a deadline are placed on whole frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuildBattleFixture.h"
#include "battle/buildings/BuffResultMgr.h"
#include "battle/data/ExpeditionBuffData.h"

namespace siege::battle {
namespace {

using core::EventName;
using testing::BuildBattleFixture;

// The id joins type and quality, so two qualities of one type count as different buffs: type 1
// gives 101 and 103 for qualities 1 and 3.
ExpeditionBuffData Buff(BuffType type, float value, int quality = 2) {
  ExpeditionBuffData b;
  b.skill_uid = static_cast<int>(type) * 100 + quality;
  b.type = type;
  b.quality = quality;
  b.value = value;
  return b;
}

class BuffEffects : public BuildBattleFixture {
 protected:
  BuffEffects() {
    // Level 1 grows every 2 s, level 2 every 0.5 s.
    stats.AddRow(BuildKind::LowBarracks, 1, 10, 2, 2, 20, 0.5f);
    stats.AddRow(BuildKind::LowBarracks, 2, 15, 2, 0.5f, 30, 0.5f);
    // The player's 10 is the unit for shields and falling stones: a shield of 3 absorbs 30 damage.
    stats.power[BuildBelong::Player] = 10;
    stats.power[BuildBelong::Enemy] = 12;
  }
  void Take(const ExpeditionBuffData& buff) {
    // The type is spelled out so that the payload matches what listeners to this event expect.
    engine.Events().Raise<ExpeditionBuffData>(EventName::OnBuffGet, buff);
  }
};

// The defaults mean no effect, so a case lists only what its buff changes.
struct Values {
  int extra = 0;
  float growth = 0;
  float shield = 0;
  bool hurtBonus = false;
};

// What each buff type leaves on a player barracks, a player tower and an
// enemy barracks (recoveryspeed 2, infantry power 10).
TEST_F(BuffEffects, EachTypeSetsTheValuesOfThePlayersBuildings) {
  struct Case {
    const char* name;
    ExpeditionBuffData buff;
    Values barracks, tower, enemy;
  };
  // 5.9 places are cut to 5; a share of 0.5 of the 2 s interval is 1 s; 3 soldiers of power 10
  // make a shield of 30. Growth buffs leave the tower alone, while places and shields reach it
  // too.
  const Case cases[] = {
      {"兵强马壮 cut to whole places", Buff(BuffType::兵强马壮, 5.9f), {5}, {5}, {}},
      {"生产双倍 a share of the interval", Buff(BuffType::生产双倍, 0.5f), {0, 1.0f}, {}, {}},
      {"护盾 in infantry soldiers", Buff(BuffType::护盾, 3), {0, 0, 30}, {0, 0, 30}, {}},
      {"巩固防线 arms the hit bonus", Buff(BuffType::巩固防线, 0.5f), {0, 0, 0, true}, {}, {}},
      {"士气高涨 is for the units", Buff(BuffType::士气高涨, 0.3f), {}, {}, {}},
      {"全副武装 is for the units", Buff(BuffType::全副武装, 0.3f), {}, {}, {}},
      {"维京勇士 does nothing", Buff(BuffType::维京勇士, 1), {}, {}, {}},
      {"冷却缩减 is for the skill bar", Buff(BuffType::冷却缩减, 0.8f), {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets new buildings, so no value is left over from the buff before.
    auto* barracks = AddBuild(BuildBelong::Player);
    auto* tower = AddBuild(BuildBelong::Player, BuildKind::Turret);
    auto* enemy = AddBuild(BuildBelong::Enemy);
    auto* neutral = AddBuild(BuildBelong::Neutrality);
    engine.RunFrames(1, kStep);
    Take(c.buff);
    auto expect = [](BuildBaseMgr* b, const Values& v) {
      EXPECT_EQ(b->buffMgr->extraSoldierNum, v.extra);
      EXPECT_FLOAT_EQ(b->buffMgr->extraGrowthTime, v.growth);
      EXPECT_FLOAT_EQ(b->buffMgr->shieldNum, v.shield);
      EXPECT_EQ(b->buffMgr->isHurtAddGrowth, v.hurtBonus);
    };
    expect(barracks, c.barracks);
    expect(tower, c.tower);
    expect(enemy, c.enemy);
    expect(neutral, {});
    for (auto* b : {barracks, tower, enemy, neutral}) engine.Destroy(b->GetGameObject());
    // Gives the destroyed buildings a frame to go before the next case raises its buff.
    engine.RunFrames(1, kStep);
  }
}

TEST_F(BuffEffects, LuckyGiftRaisesOnePlayerBuildingByItsLevels) {
  auto* a = AddBuild(BuildBelong::Player);
  auto* b = AddBuild(BuildBelong::Player);
  auto* enemy = AddBuild(BuildBelong::Enemy);
  // Two levels up from 1 is level 3, which has no row in the fixture.
  stats.AddRow(BuildKind::LowBarracks, 3, 20, 2, 0.4f, 40, 0.5f);
  engine.RunFrames(1, kStep);
  Take(Buff(BuffType::幸运礼物, 2));
  RunSeconds(2.5);
  // Either building may be picked, so the sum is checked: 3 + 1 and 1 + 3 both give 4.
  EXPECT_EQ(a->startLevel + b->startLevel, 1 + 3) << "one building, two levels";
  EXPECT_EQ(enemy->startLevel, 1);
}

// Ten hits of the player's infantry power, 0.85 s to 1.3 s after the buff,
// on up to three Enemy buildings; a YellowEnemy building is never struck.
TEST_F(BuffEffects, FallingStonesStrikeEnemyBuildingsOnly) {
  auto* enemy = AddBuild(BuildBelong::Enemy);
  auto* yellow = AddBuild(BuildBelong::YellowEnemy);
  auto* mine = AddBuild(BuildBelong::Player);
  engine.RunFrames(1, kStep);
  // 240 leaves the building standing after ten hits of 10, so its side cannot change halfway
  // through.
  SetStrength(enemy, 20, 240);
  const float yellowHp = yellow->buildHp, mineHp = mine->buildHp;
  Take(Buff(BuffType::天降陨石, 0));
  // Names the yellow building in a hurt event while the stones are due; its health must still not
  // move.
  engine.Events().Raise<int>(EventName::OnHurtEnemyBuild, yellow->No());
  // 13 frames end at 0.8125 s, just before the first hit at 0.85 s; the next frame ends at 0.875
  // s, with one hit of 10 landed. One more second covers the other nine: 230 - 90 = 140.
  RunSeconds(0.8125);
  EXPECT_FLOAT_EQ(enemy->buildHp, 240);
  RunSeconds(0.0625);
  EXPECT_FLOAT_EQ(enemy->buildHp, 230);
  RunSeconds(1);
  EXPECT_FLOAT_EQ(enemy->buildHp, 140);
  EXPECT_EQ(enemy->m_Type, BuildBelong::Enemy);
  EXPECT_FLOAT_EQ(yellow->buildHp, yellowHp);
  EXPECT_FLOAT_EQ(mine->buildHp, mineHp);
}

TEST_F(BuffEffects, ShieldTakesHitsFirst) {
  auto* b = AddBuild(BuildBelong::Player);
  engine.RunFrames(1, kStep);
  Take(Buff(BuffType::护盾, 3));
  SetStrength(b, 20, 200);
  // The shield starts at 30. The first hit of 20 leaves 10 and spares the health; the second, of
  // 25, uses up those 10 and passes 15 on: 200 - 15 = 185.
  b->OnApplyDamage(BuildBelong::Enemy, 20);
  EXPECT_FLOAT_EQ(b->buffMgr->shieldNum, 10);
  EXPECT_FLOAT_EQ(b->buildHp, 200);
  b->OnApplyDamage(BuildBelong::Enemy, 25);
  EXPECT_FLOAT_EQ(b->buffMgr->shieldNum, 0);
  EXPECT_FLOAT_EQ(b->buildHp, 185);
}

// The bonus lasts until 2 s after the last hit: two hits 1.5 s apart keep it
// 3.5 s from the first.
TEST_F(BuffEffects, HitBonusLastsTwoSecondsAfterTheLastHit) {
  auto* b = AddBuild(BuildBelong::Player);
  StartBattle();
  Take(Buff(BuffType::巩固防线, 0.5f));
  SetStrength(b, 20, 200);
  b->OnApplyDamage(BuildBelong::Enemy, 1);
  // Half of the 2 s row is 1 s, which brings the interval down to 2 - 1 = 1 s.
  EXPECT_FLOAT_EQ(b->buffMgr->hurtGrowthTime, 1.0f);
  EXPECT_FLOAT_EQ(b->GrowthInterval(), 1.0f);
  RunSeconds(1.5);
  b->OnApplyDamage(BuildBelong::Enemy, 1);
  // Now 3.4375 s after the first hit and 1.9375 s after the second: the bonus holds only because
  // the second hit restarted its time. Two more frames pass the 2 s mark.
  RunSeconds(1.9375);
  EXPECT_FLOAT_EQ(b->buffMgr->hurtGrowthTime, 1.0f);
  RunSeconds(0.125);
  EXPECT_FLOAT_EQ(b->buffMgr->hurtGrowthTime, 0);
}

// The interval never reaches 0: the buffs' share follows the row, and the
// building's floor of 0.2 s holds whatever the shares add up to.
TEST_F(BuffEffects, GrowthIntervalKeepsItsFloorAndFollowsTheRow) {
  auto* b = AddBuild(BuildBelong::Player);
  StartBattle();
  Take(Buff(BuffType::生产双倍, 0.5f));
  EXPECT_FLOAT_EQ(b->GrowthInterval(), 1.0f);
  b->OnGetCanUpNum(1, false);
  // The upgrade takes time, so the new level is asserted before its row is relied on.
  RunSeconds(2.0625);
  ASSERT_EQ(b->startLevel, 2);
  EXPECT_FLOAT_EQ(b->buffMgr->extraGrowthTime, 0.25f) << "half of the new 0.5 s row, not 1 s";
  EXPECT_FLOAT_EQ(b->GrowthInterval(), 0.25f);

  Take(Buff(BuffType::生产双倍, 0.9f, 3));
  // Against the 0.5 s row each share of 0.9 is 0.45 s; together they exceed the whole interval, so
  // only the floor keeps it above 0.
  Take(Buff(BuffType::巩固防线, 0.9f, 3));
  SetStrength(b, 10, 100);
  // The second share counts only after a hit, so one is needed to bring both into play. Its 2 s
  // outlast the one second measured below.
  b->OnApplyDamage(BuildBelong::Enemy, 1);
  EXPECT_FLOAT_EQ(b->GrowthInterval(), 0.2f);
  const int before = b->SoldierNum;
  RunSeconds(1);
  // 0.2 s waits end on the fourth 1/16 s frame: four soldiers a second.
  EXPECT_EQ(b->SoldierNum - before, 4);
}

// A capture ends every buff value, the shield too; the player's recapture
// brings back the per-building buffs (the later level of a type winning) but
// never the shield.
TEST_F(BuffEffects, CaptureEndsTheValuesAndThePlayerGetsThePerBuildingOnesBack) {
  auto* b = AddBuild(BuildBelong::Player);
  engine.RunFrames(1, kStep);
  Take(Buff(BuffType::兵强马壮, 5, 1));
  Take(Buff(BuffType::兵强马壮, 15, 3));
  Take(Buff(BuffType::生产双倍, 0.5f));
  Take(Buff(BuffType::巩固防线, 0.5f));
  Take(Buff(BuffType::护盾, 3));
  // 15 and not 20: a later quality of a type replaces the earlier one instead of adding to it.
  ASSERT_EQ(b->buffMgr->extraSoldierNum, 15);
  SetStrength(b, 1, 10);
  // 100 is more than the shield of 30 and the health of 10 together, so one hit is enough to
  // capture.
  b->OnApplyDamage(BuildBelong::Enemy, 100);
  ASSERT_EQ(b->m_Type, BuildBelong::Enemy);
  EXPECT_EQ(b->buffMgr->extraSoldierNum, 0);
  EXPECT_FLOAT_EQ(b->buffMgr->extraGrowthTime, 0);
  EXPECT_FALSE(b->buffMgr->isHurtAddGrowth);
  EXPECT_FLOAT_EQ(b->buffMgr->shieldNum, 0) << "the enemy inherits no shield";

  b->OnApplyDamage(BuildBelong::Player, b->buildHp + 50);
  ASSERT_EQ(b->m_Type, BuildBelong::Player);
  EXPECT_EQ(b->buffMgr->extraSoldierNum, 15);
  EXPECT_FLOAT_EQ(b->buffMgr->extraGrowthTime, 1.0f);
  EXPECT_TRUE(b->buffMgr->isHurtAddGrowth);
  EXPECT_FLOAT_EQ(b->buffMgr->shieldNum, 0);
}

TEST_F(BuffEffects, SkillDefeatToNeutralEndsTheValues) {
  auto* b = AddBuild(BuildBelong::Player);
  engine.RunFrames(1, kStep);
  Take(Buff(BuffType::兵强马壮, 5));
  Take(Buff(BuffType::护盾, 1));
  // Exceeds the health and the shield of 10 together. A defeat by skill leaves the building
  // neutral, not in an attacker's hands.
  b->OnSkillDamage(b->buildHp + 100, true);
  ASSERT_EQ(b->m_Type, BuildBelong::Neutrality);
  EXPECT_EQ(b->buffMgr->extraSoldierNum, 0);
  EXPECT_FLOAT_EQ(b->buffMgr->shieldNum, 0);
}

TEST_F(BuffEffects, TheStartShowsWhatTheBuffsGave) {
  auto* b = AddBuild(BuildBelong::Player);
  engine.RunFrames(1, kStep);
  std::vector<std::string> tips;
  // Listening starts before the buffs are taken, so the count of two below covers both the taking
  // and the start.
  auto sub = engine.Events().AddListener<std::string, engine::GameObject*>(
      EventName::OnShowBuildTips, [&](const std::string& text, engine::GameObject* at) {
        // The event serves every building; only tips for this one are kept.
        if (at == b->GetGameObject()) tips.push_back(text);
      });
  Take(Buff(BuffType::兵强马壮, 5));
  Take(Buff(BuffType::生产双倍, 0.5f));
  engine.Events().Raise(EventName::OnGameStart);
  engine.Events().RemoveListener(sub);
  ASSERT_EQ(tips.size(), 2u);
  EXPECT_NE(tips[0].find("战力上限+"), std::string::npos);
  EXPECT_NE(tips[0].find("56F339"), std::string::npos);
  EXPECT_NE(tips[1].find("造兵速度+"), std::string::npos);
}

}  // namespace
}  // namespace siege::battle
