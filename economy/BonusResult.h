#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "economy/BonusType.h"
#include "economy/HeroFragment.h"

namespace siege::economy {

// A reward text or fragment offer that does not parse.
class BonusFormatError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// One reward: an amount of one currency, or hero-fragment offers of which
// element HeroFragmentIndex() is the one granted.
class BonusResult {
 public:
  static constexpr char OrChar = '|';
  static constexpr char AndChar = '&';

  // 0 gold.
  BonusResult() = default;
  BonusResult(BonusType type, std::vector<HeroFragment> heroFragments, int gold, int diamond);
  // A reward text: "type,amount" for types 1, 2, 4, 5; "3,id,count|id,count…"
  // for fragments (one offer kept, drawn with the services' random); an empty
  // text is 0 gold. Throws BonusFormatError for a bad number and
  // std::out_of_range for a type outside 1..5.
  explicit BonusResult(std::string_view content);

  // One offer: "id,count" optionally followed by "$cost" and "@adCount".
  static HeroFragment ParseHeroFragment(std::string_view offer);

  BonusType GetBonusType() const { return type_; }
  int GetGold() const { return Abs(gold_); }
  int GetDiamond() const { return Abs(diamond_); }
  int GetDanScore() const { return danScore_; }
  int GetPassCardScore() const { return passCardScore_; }
  int HeroFragmentIndex() const { return heroFragmentIndex_; }
  const std::vector<HeroFragment>& GetHeroFragments() const { return heroFragments_; }
  // Throws std::out_of_range when there is no offer at HeroFragmentIndex().
  const HeroFragment& GetSingleHeroFragment() const;
  void AddHeroFragments(std::vector<HeroFragment> heroFragments);

  // A new reward with gold, diamonds and fragment counts times mul. Dan and
  // pass-card scores are carried unchanged (they are credited once whatever
  // the multiplier), so a multiplied claim never loses them.
  BonusResult Multiply(int mul) const;
  // Same type: offers joined, gold and diamonds added; other type: nothing.
  std::optional<BonusResult> Merge(const BonusResult& sameType) const;

  bool operator==(const BonusResult&) const = default;

 private:
  static int Abs(int v) { return v < 0 ? (v == INT32_MIN ? INT32_MAX : -v) : v; }

  BonusType type_ = BonusType::Gold;
  std::vector<HeroFragment> heroFragments_;
  int32_t gold_ = 0;
  int32_t diamond_ = 0;
  int32_t danScore_ = 0;
  int32_t passCardScore_ = 0;
  int32_t heroFragmentIndex_ = 0;
};

}  // namespace siege::economy
