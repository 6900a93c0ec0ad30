#pragma once

#include <string>
#include <vector>

namespace siege::progression::Hero {

// A hero's four stats at one level, plus its battle hit points while it holds a
// building. Every lookup hands out its own copy, so one hero's hit points never
// show on another hero.
class HeroPropertyData {
 public:
  int Level = 0;
  int HeroId = 0;
  int para1 = 0;    // force (武力)
  int para2 = 0;    // command (统筹)
  int para3 = 0;    // march (行军)
  float para4 = 0;  // skill cooldown / revive seconds
  float maxHp = 0;
  float currentHp = 0;

  HeroPropertyData() = default;
  // para: the four "|"-separated parts of a stat cell; throws std::invalid_argument
  // for fewer than four parts or a part that is not a whole number.
  HeroPropertyData(int id, int level, const std::vector<std::string>& para);
  HeroPropertyData(int level, int heroId, int para1, int para2, int para3, float para4)
      : Level(level), HeroId(heroId), para1(para1), para2(para2), para3(para3), para4(para4) {}

  float Cd() const { return para4; }
  // Total power shown on the screens.
  int Ce() const { return para1 + para2 + para3; }
  float CurrentHp() const { return currentHp; }

  // Stats scaled by mul, each rounded to the nearest integer with halves to even.
  HeroPropertyData Multiply(float mul) const;
  // (para1 / 150, whole) x 7 x soldierPower.
  void FullOfHp(float soldierPower);
  // True when the hit points fell below 0.
  bool ReduceCurrentHp(float hp);
  void AddCurrentHp(float hp) { currentHp += hp; }
  void SetCurrentHp(float hp) { currentHp = hp; }
  float GetHpProgress() const { return currentHp / maxHp; }
  // A full recovery takes allTime seconds in steps of unitTime.
  void TryRecoverHp(float allTime, float unitTime);
};

}  // namespace siege::progression::Hero
