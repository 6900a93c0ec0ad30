/*
 * Supplies small, predictable buff tables and a buff manager running in an engine without a battle
 * scene. BuffTablesFixture fills its tables row by row and then installs them in the static
 * ExpeditionBuffConfig, which it resets at the end so that the next test does not inherit them.
 * BuffChoiceFixture adds the world, the fake card service and the manager on top.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle/data/ExpeditionBuffConfig.h"
#include "battle_heroes/buffs/ExpeditionBuffMgr.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/InMemoryServices.h"
#include "progression/FakeRewardCards.h"

namespace siege::battle_heroes::testing {

using battle::BuffPoolData;
using battle::BuffPoolValue;
using battle::BuffType;
using battle::ExpeditionBuffConfig;
using battle::ExpeditionBuffData;

inline ExpeditionBuffData Buff(int id, BuffType type, int quality, float value = 1, bool listed = true) {
  ExpeditionBuffData b;
  b.skill_uid = id;
  b.type = type;
  b.name = "buff" + std::to_string(id);
  b.des = "{0}";
  b.des_imp = std::to_string(id);
  b.quality = quality;
  b.value = value;
  // Both flags move together: an unlisted buff has neither.
  b.startskill = b.is_appear = listed ? 1 : 0;
  return b;
}

inline BuffPoolData Pool(int id, std::vector<std::pair<int, int>> entries) {
  BuffPoolData p;
  p.pool_id = id;
  // Order and duplicates are kept, so a test can list one id twice.
  for (auto [buff, weight] : entries) p.权重数值.emplace_back(buff, weight);
  return p;
}

// Buff tables a test writes itself: types 士气高涨, 全副武装, 护盾 and 兵强马壮 at
// qualities 1-3 (ids type*100 + quality), pool N holding quality N.
class BuffTablesFixture : public ::testing::Test {
 protected:
  static constexpr BuffType kTypes[] = {BuffType::士气高涨, BuffType::全副武装, BuffType::护盾,
                                        BuffType::兵强马壮};

  // A type of value 2 at quality 3 becomes 203.
  static int Id(BuffType type, int quality) { return static_cast<int>(type) * 100 + quality; }

  BuffTablesFixture() {
    for (BuffType t : kTypes)
      for (int q = 1; q <= 3; ++q) tables.CsvExpeditionBuffData.push_back(Buff(Id(t, q), t, q, 0.1f * q));
    for (int q = 1; q <= 3; ++q) {
      std::vector<std::pair<int, int>> entries;
      // Equal weights give each of the four types a quarter of its pool.
      for (BuffType t : kTypes) entries.emplace_back(Id(t, q), 10);
      tables.CsvBuffPoolData.push_back(Pool(q, entries));
    }
    Use();
  }
  // Runs while the tables member still exists, since members are destroyed after this body.
  ~BuffTablesFixture() override { ExpeditionBuffConfig::ResetForTests(); }

  void Use() { ExpeditionBuffConfig::UseForTests(tables); }

  ExpeditionBuffConfig::Tables tables;
};

// The buff manager of one scene against a reward-card service the test settles.
class BuffChoiceFixture : public BuffTablesFixture {
 protected:
  // A power of two is exact in binary, so adding up frames brings no rounding error into timing
  // checks.
  static constexpr double kStep = 1.0 / 64;

  // The body runs after the members are built, so the fake card service is already in place when
  // the component is created.
  BuffChoiceFixture() { mgr = world.CreateObject("Scene")->AddComponent<ExpeditionBuffMgr>(); }

  void Frames(int n = 1) { world.RunFrames(n, kStep); }
  // Rounds to the nearest frame: 0.3 s is 19.2 steps and runs 19.
  void Seconds(double s) { world.RunFrames(static_cast<int>(s / kStep + 0.5), kStep); }

  engine::InMemoryServices services{5};
  engine::Engine world;
  progression::testing::FakeRewardCards cards;
  progression::ScopedRewardCardService cardScope{cards};
  ExpeditionBuffMgr* mgr = nullptr;
};

}  // namespace siege::battle_heroes::testing
