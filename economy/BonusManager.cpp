/*
 * Loads the shop and sign-in tables once, draws rewards from them and credits the result. A shop
 * draw filters rows by pool, position and level, lets registered interceptors answer or alter
 * them, picks one by weight and turns it into a BonusResult. ApplyBonus sends currencies to
 * PlayerAssetsManager and fragments to HeroManager. The table rows are shared state: sign-in
 * callers get pointers into them, and a drawn sign-in offer is written back into its row.
 */
#include "economy/BonusManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>

#include "core/CsvReader.h"
#include "core/TableRow.h"
#include "core/ValueControl.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Services.h"
#include "hub/GetItems.h"
#include "progression/HeroConfig.h"
#include "progression/HeroManager.h"

namespace siege::economy {

namespace {

std::unique_ptr<BonusManager>& Slot() {
  static std::unique_ptr<BonusManager> instance;
  return instance;
}

// Weighted and sign-in draws need the generator service to be set; unlike reward parsing, there is
// no fallback here.
engine::Random& CurrentRandom() {
  engine::Random* random = engine::Services::Current().random;
  if (!random) throw std::logic_error("BonusManager: no random generator");
  return *random;
}

int32_t Saturate(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

template <typename Row>
std::vector<Row> LoadRows(const char* name) {
  std::vector<Row> rows;
  core::CsvTable table;
  try {
    table = core::CsvReader::ReadTable(name, BonusManager::SkipLines);
  } catch (const core::TableError&) {
    return rows;  // the reader has logged why
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("读取错误：") + name + ": " + e.what());
    return rows;
  }
  const std::vector<core::RowMap> maps = core::CsvReader::Flat(table.columns);
  for (size_t i = 0; i < maps.size(); ++i) {
    const int line = i < table.rowLines.size() ? table.rowLines[i] : 0;
    try {
      Row row(core::TableRow(maps[i], name, static_cast<int>(i) + 1, line));
      // The reward must read too, or the row would fail later at a draw.
      if (row.Type == BonusType::HeroFragment) {
        // Offers are only parsed, one by one, so checking a fragment row draws none of them.
        for (const std::string& offer : core::SplitText(row.Content, BonusResult::OrChar))
          (void)BonusResult::ParseHeroFragment(offer);
      } else {
        (void)BonusResult(static_cast<const BonusItemBase&>(row));
      }
      rows.push_back(std::move(row));
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("读取错误：") + name + " line " + std::to_string(line) + ": " +
                         e.what());
    }
  }
  return rows;
}

}  // namespace

BonusManager::BonusManager()
    : _luckDraws(LoadRows<BonusConfigItem>(ShopTable)),
      _SignInBonus(LoadRows<SignInBonusItem>(SignInTable)) {}

BonusManager& BonusManager::Instance() {
  if (!Slot()) Slot().reset(new BonusManager());
  return *Slot();
}

// Row pointers, references to the manager and interceptor registrations all end here; the next
// Instance() reads the tables again.
void BonusManager::ResetForTests() { Slot().reset(); }

size_t BonusManager::PickWeighted(const std::vector<int>& weights, int64_t r) {
  if (weights.empty()) throw std::out_of_range("PickWeighted: no entries");
  // Scan down for the highest running total below r; the pick is the entry after it.
  std::vector<int64_t> totals;
  // Weights 10, 30, 60 give totals 10, 40, 100. With r = 40 the scan passes 100 and 40, stops at
  // 10 and picks index 1; r = 41 stops at 40 and picks index 2. The 64-bit sum keeps large weights
  // from wrapping.
  int64_t sum = 0;
  for (int w : weights) totals.push_back(sum += w);
  for (size_t k = totals.size(); k-- > 0;) {
    // An r above the last total would point past the end, so it takes the last entry.
    if (totals[k] < r) return std::min(k + 1, totals.size() - 1);
  }
  return 0;
}

std::optional<BonusResult> BonusManager::GetBonusItem(int id, int position) {
  return GetBonusItemAt(id, position, core::ValueControl::GameLevel());
}

std::vector<BonusResult> BonusManager::DrawPool(int id) {
  std::vector<BonusResult> rewards;
  // The first position without a reward ends the pool, so rows after a gap are not drawn. An
  // interceptor that answers for this pool must give none at some position, or the loop goes on.
  for (int position = 1;; ++position) {
    std::optional<BonusResult> reward = GetBonusItem(id, position);
    if (!reward) break;
    rewards.push_back(std::move(*reward));
  }
  return rewards;
}

int BonusManager::LastStage(int id) const {
  int last = 0;
  for (const BonusConfigItem& row : _luckDraws)
    if (row.Id == id) last = std::max(last, row.stageMax);
  return last;
}

std::optional<BonusResult> BonusManager::GetBonusItemAt(int id, int position, int level) {
  // Interceptors are asked in the order they registered; the first answer replaces the whole draw
  // and the table is not consulted.
  for (BonusResultInterceptor* interceptor : _interceptors) {
    if (std::optional<BonusResult> answer = interceptor->GetBonusItem(id, position)) return answer;
  }
  std::vector<const BonusConfigItem*> candidates;
  for (const BonusConfigItem& row : _luckDraws) {
    if (row.Id == id && row.Position == position && row.stageMin <= level && level <= row.stageMax)
      candidates.push_back(&row);
  }
  if (candidates.empty()) return std::nullopt;
  // Lighter rows come first, and rows of equal weight keep their file order, so one r maps to one
  // row.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const BonusConfigItem* a, const BonusConfigItem* b) { return a->Weight < b->Weight; });

  std::vector<BonusConfigItem> weighted;
  if (_interceptors.empty()) {
    for (const BonusConfigItem* c : candidates) weighted.push_back(*c);
  } else {
    // Each interceptor adds a full set of candidates, altered or as they were: two interceptors
    // and three rows give six entries, all weighed in one draw.
    for (BonusResultInterceptor* interceptor : _interceptors) {
      for (const BonusConfigItem* c : candidates) {
        BonusConfigItem altered;
        weighted.push_back(interceptor->AlterContent(*c, altered) ? altered : *c);
      }
    }
  }
  std::vector<int> weights;
  int64_t total = 0;
  for (const BonusConfigItem& row : weighted) {
    weights.push_back(row.Weight);
    total += row.Weight;
  }
  const int32_t top = Saturate(total);
  // With all weights 0 there is no range to draw from, so r stays 0 and the first entry is taken.
  const int32_t r = top > 0 ? CurrentRandom().Range(0, top) : 0;
  return BonusResult(static_cast<const BonusItemBase&>(weighted[PickWeighted(weights, r)]));
}

std::vector<SignInBonusItem*> BonusManager::GetCurrentSevenData(int dayNum, bool isActivity) {
  // Days 0 to 6 give week 1 and day 7 onwards gives 2; day 20 would be 3 before the cap. The
  // activity rows are marked -1.
  const int week = isActivity ? -1 : std::min(dayNum / 7 + 1, 2);
  std::vector<SignInBonusItem*> rows;
  for (SignInBonusItem& row : _SignInBonus)
    if (row.signIn == week) rows.push_back(&row);
  return rows;
}

BonusResult BonusManager::GetSignInBonus(SignInBonusItem& item) {
  if (item.Type == BonusType::HeroFragment) {
    // The drawn offer overwrites the row, so "8,5|9,3" may become "9,3", and a later call for the
    // same row returns the same hero.
    std::vector<std::string> offers = core::SplitText(item.Content, BonusResult::OrChar);
    if (offers.size() > 1)
      item.Content =
          offers[static_cast<size_t>(CurrentRandom().Range(0, static_cast<int32_t>(offers.size())))];
  }
  return BonusResult(static_cast<const BonusItemBase&>(item));
}

void BonusManager::ApplyBonus(const BonusResult& item, MoneyMethods methods, int multiply) {
  if (multiply < 0)
    throw std::invalid_argument("ApplyBonus: multiply " + std::to_string(multiply) + " is negative");
  PlayerAssetsManager& assets = PlayerAssetsManager::Instance();
  // Credited straight through the currency manager, so a reward granted
  // before any home screen was shown is not dropped.
  if (item.GetGold() != 0)
    assets.ChangeFinancial(Currency::Gold, Saturate(int64_t{item.GetGold()} * multiply), methods);
  // Amounts are tested, not the type, since one gold row can carry diamonds too.
  if (item.GetDiamond() != 0)
    assets.ChangeFinancial(Currency::Diamond, Saturate(int64_t{item.GetDiamond()} * multiply), methods);

  std::optional<HeroFragment> granted;
  int added = 0, left = 0;
  if (!item.GetHeroFragments().empty()) {
    granted = item.GetSingleHeroFragment();
    added = Saturate(int64_t{granted->Count} * multiply);
    // A stock of 10 with Count 5 and multiply 2 is saved as 20. The clamp keeps the stock from
    // going below 0 or wrapping past 32 bits.
    const int64_t sum = int64_t{progression::HeroManager::GetFragment(granted->HeroId)} + added;
    left = static_cast<int>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
    progression::HeroManager::SaveFragment(granted->HeroId, left);
  }

  switch (item.GetBonusType()) {
    case BonusType::PassCardScore:
      assets.ChangeFinancial(Currency::PassCardScore, item.GetPassCardScore(), methods);
      break;
    case BonusType::DanScore:
      assets.ChangeFinancial(Currency::DanScore, item.GetDanScore(), methods);
      break;
    case BonusType::HeroFragment:
      if (granted) {
        // The id stands in for the name when the lookup gives no hero or throws.
        std::string name = std::to_string(granted->HeroId);
        try {
          if (const progression::HeroData* hero = progression::HeroConfig::GetHero(granted->HeroId))
            name = hero->Name;
        } catch (const std::exception& e) {
          // The fragments are stored already; only the report's name is missing.
          engine::Log::Warning(std::string("奖励上报缺少武将名：") + e.what());
        }
        hub::GetItems report;
        report.item_type = name + FragmentSuffix;
        report.item_num = added;
        report.method = MoneyMethodsName(methods);
        report.item_left = left;
        report.Report();
      }
      break;
    default:
      break;
  }
}

std::optional<LevelBonus> BonusManager::GetBonus(int level) {
  static const std::map<int, LevelBonus> kLevelBonus = {{8, LevelBonus::Gold}};
  auto it = kLevelBonus.find(level);
  if (it == kLevelBonus.end()) return std::nullopt;
  return it->second;
}

std::string BonusManager::LoadBonusSprite(LevelBonus bonus) {
  switch (bonus) {
    case LevelBonus::Gold:
      return "LevelBonus/Gold";
  }
  return "LevelBonus/" + std::to_string(static_cast<int>(bonus));
}

// Null and repeated pointers are ignored; a repeat would add its candidates to a draw twice.
void BonusManager::RegisterInterceptor(BonusResultInterceptor* interceptor) {
  if (interceptor &&
      std::find(_interceptors.begin(), _interceptors.end(), interceptor) == _interceptors.end())
    _interceptors.push_back(interceptor);
}

// An interceptor must be removed before it is destroyed, since the list holds its bare pointer.
void BonusManager::UnregisterInterceptor(BonusResultInterceptor* interceptor) {
  std::erase(_interceptors, interceptor);
}

}  // namespace siege::economy
