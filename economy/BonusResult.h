#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "economy/BonusItemBase.h"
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
  // A table row: type 1 holds gold, or gold "$" diamonds; 2 diamonds; 3
  // offers joined by "|" (one drawn as the granted one); 4 dan score; 5
  // pass-card score; another type no amount. Throws BonusFormatError for a
  // bad number.
  explicit BonusResult(const BonusItemBase& row);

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
  // the multiplier), so a multiplied claim never loses them. Amounts stop at
  // the 32-bit top instead of wrapping.
  BonusResult Multiply(int mul) const;
  // Same type: offers joined, gold, diamonds and scores added; other type:
  // nothing. Amounts stop at the 32-bit top instead of wrapping.
  std::optional<BonusResult> Merge(const BonusResult& sameType) const;

  // The sum of a list of rewards: one reward per currency type, in the order
  // each type first appears; fragment rewards are kept one by one, since a
  // merged reward grants only its first offer.
  static std::vector<BonusResult> MergeAll(const std::vector<BonusResult>& rewards);

  // The stored JSON form: "_type", "_heroFragments" (HeroId, Count, Currency,
  // Cost, AdCount), "_gold", "_diamond", "_danScore", "_passCardScore",
  // "heroFragmentIndex", in that order, all integers.
  std::string ToJson() const;
  // Throws BonusFormatError for text that is not that form (a type outside
  // 1..5, a number out of 32-bit range, an index outside the offers).
  static BonusResult FromJson(std::string_view json);
  // The reward stored as JSON under key: 0 gold when the key is absent, and
  // 0 gold with a logged error when the text is corrupt (left as it is).
  static BonusResult ReadStored(std::string_view key);
  void WriteStored(std::string_view key) const;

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
