#pragma once

#include <optional>
#include <string>
#include <vector>

#include "economy/BonusConfigItem.h"
#include "economy/BonusResult.h"
#include "economy/BonusResultInterceptor.h"
#include "economy/LevelBonus.h"
#include "economy/MoneyMethods.h"
#include "economy/SignInBonusItem.h"

namespace siege::economy {

// Builds rewards from the shop and sign-in tables and credits every reward.
class BonusManager {
 public:
  static constexpr const char* ShopTable = "商城表.csv";
  static constexpr const char* SignInTable = "签到表.csv";
  static constexpr int SkipLines = 3;
  // Reward text of a fragment grant: the hero's name followed by this.
  static constexpr const char* FragmentSuffix = "碎片";

  // Reads both tables on first use. A table that cannot be read is logged and
  // left empty, a bad row is logged and left out; play goes on.
  static BonusManager& Instance();

  // The weighted draw of one reward of pool id, slot position, among the rows
  // valid at the current main level; none when there is no such row.
  std::optional<BonusResult> GetBonusItem(int id, int position);
  // The same draw among the rows valid at the given level.
  std::optional<BonusResult> GetBonusItemAt(int id, int position, int level);
  // Rewards of positions 1, 2, 3, ... of a pool until a position has no row.
  std::vector<BonusResult> DrawPool(int id);
  // The highest level any row of the pool is valid at (0 for an empty pool).
  int LastStage(int id) const;
  // Index of the first entry whose running total of weights is at least r
  // (so r = 0 picks the first entry, even one of weight 0).
  static size_t PickWeighted(const std::vector<int>& weights, int64_t r);

  // The sign-in rows of the week for dayNum (or of the new-year sign-in), in
  // file order; they point into the table, which lives as long as the manager.
  std::vector<SignInBonusItem*> GetCurrentSevenData(int dayNum, bool isActivity);
  // A fragment row with several offers keeps one drawn offer from now on.
  BonusResult GetSignInBonus(SignInBonusItem& item);

  // Credits a reward with its reason: gold and diamonds times multiply through
  // the currency manager, the granted fragment offer's Count times multiply to
  // its hero (reported as "get_items"), dan and pass-card scores once, not
  // multiplied. Throws std::invalid_argument, crediting nothing, for a
  // negative multiply.
  void ApplyBonus(const BonusResult& item, MoneyMethods methods, int multiply);

  static std::optional<LevelBonus> GetBonus(int level);
  // Sprite name "LevelBonus/" + the bonus name.
  static std::string LoadBonusSprite(LevelBonus bonus);

  // Not owned; added once.
  void RegisterInterceptor(BonusResultInterceptor* interceptor);
  void UnregisterInterceptor(BonusResultInterceptor* interceptor);

  const std::vector<BonusConfigItem>& LuckDraws() const { return _luckDraws; }
  const std::vector<SignInBonusItem>& SignInBonus() const { return _SignInBonus; }

  static void ResetForTests();

 private:
  BonusManager();

  std::vector<BonusConfigItem> _luckDraws;
  std::vector<SignInBonusItem> _SignInBonus;
  std::vector<BonusResultInterceptor*> _interceptors;
};

}  // namespace siege::economy
