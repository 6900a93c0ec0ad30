/*
 * Turns a hero's stat cell into numbers, scales them and keeps the battle hit points. Both hit
 * point fields start at 0, so FullOfHp has to run before damage, recovery or progress mean
 * anything.
 */
#include "progression/Hero/HeroPropertyData.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/NumberParse.h"

namespace siege::progression::Hero {

namespace {

int Part(const std::vector<std::string>& para, size_t i) {
  if (i >= para.size()) throw std::invalid_argument("a stat cell needs four parts separated by \"|\"");
  auto value = core::NumberParse::Int32(para[i]);
  if (!value) throw std::invalid_argument("stat part \"" + para[i] + "\" is not a whole number");
  return *value;
}

// Round to nearest, halves to the even neighbour (the default rounding mode).
int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

HeroPropertyData::HeroPropertyData(int id, int level, const std::vector<std::string>& para)
    : Level(level),
      HeroId(id),
      para1(Part(para, 0)),
      para2(Part(para, 1)),
      para3(Part(para, 2)),
      para4(static_cast<float>(Part(para, 3))) {}

// Works on a new object, so the source keeps its stats and the result starts with zero hit points.
// para4 is a time and is not scaled. With mul 1.5, 123 becomes 184.5 and rounds to 184, while 125
// becomes 187.5 and rounds to 188.
HeroPropertyData HeroPropertyData::Multiply(float mul) const {
  const float p1 = static_cast<float>(para1) * mul;
  const float p2 = static_cast<float>(para2) * mul;
  const float p3 = static_cast<float>(para3) * mul;
  return HeroPropertyData(Level, HeroId, RoundHalfEven(p1), RoundHalfEven(p2), RoundHalfEven(p3), para4);
}

void HeroPropertyData::FullOfHp(float soldierPower) {
  // The integer division comes first, so force counts in whole blocks of 150: 299 gives 1 x 7 = 7
  // and 149 gives 0, before soldierPower is applied.
  maxHp = static_cast<float>(para1 / 150 * 7) * soldierPower;
  currentHp = maxHp;
}

bool HeroPropertyData::ReduceCurrentHp(float hp) {
  currentHp -= hp;
  // Exactly 0 hit points still counts as holding; only a negative value reports the fall.
  return currentHp < 0;
}

void HeroPropertyData::TryRecoverHp(float allTime, float unitTime) {
  // With 70 maximum, allTime 10 and unitTime 1, a call adds 7. The guard also leaves hit points
  // raised above the maximum by AddCurrentHp as they are, where min alone would cut them down.
  if (maxHp > currentHp) currentHp = std::min(currentHp + unitTime / allTime * maxHp, maxHp);
}

}  // namespace siege::progression::Hero
