/*
 * Keeps the currency balances in the settings store and answers picture look-ups from a lazily
 * loaded config. Balances are not cached here: each read goes to the store, and ChangeFinancial
 * writes there before it notifies listeners and sends reports. Look-ups scan small lists and
 * answer with the first match or with nothing.
 */
#include "economy/PlayerAssetsManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "engine/SpritePainters.h"
#include "hub/GetItems.h"
#include "hub/analytics/ReportManagers.h"
#include "progression/HeroConfig.h"

namespace siege::economy {

namespace {

std::unique_ptr<PlayerAssetsManager>& Slot() {
  static std::unique_ptr<PlayerAssetsManager> instance;
  return instance;
}

engine::ISettingsStore& Store() {
  engine::ISettingsStore* store = engine::Services::Current().store;
  if (!store) throw std::logic_error("PlayerAssetsManager: no settings store");
  return *store;
}

}  // namespace

PlayerAssetsManager& PlayerAssetsManager::Instance() {
  // The constructor is private, so std::make_unique could not call it.
  if (!Slot()) Slot().reset(new PlayerAssetsManager());
  return *Slot();
}

void PlayerAssetsManager::ResetForTests() {
  Slot().reset();
  Cheating = false;
}

// These strings are the keys saved balances live under; with a changed key, an existing balance
// would read as 0.
std::string PlayerAssetsManager::GetKey(Currency currency) {
  switch (currency) {
    case Currency::Gold:
      return PrefGold;
    case Currency::Diamond:
      return PrefDiamond;
    case Currency::DanScore:
      return PrefDan;
    case Currency::PassCardScore:
      return PrefPassCard;
  }
  return "PlayerAssets." + std::to_string(static_cast<int>(currency));
}

std::string PlayerAssetsManager::GetDisplayName(Currency currency) {
  switch (currency) {
    case Currency::Gold:
      return "金币";
    case Currency::Diamond:
      return "钻石";
    case Currency::DanScore:
      return "段位积分";
    case Currency::PassCardScore:
      return "通行证积分";
  }
  return "";
}

int PlayerAssetsManager::GetFinancial(Currency currency) const {
  if (Cheating) return CheatingBalance;
  return Store().GetInt(GetKey(currency), 0);
}

int PlayerAssetsManager::ChangeFinancial(Currency currency, int amountDelta, MoneyMethods method) {
  if (Cheating) {
    // Cleared before returning, so just one change is dropped. Nothing is stored, raised or
    // reported, and the 1 is not a balance.
    Cheating = false;
    engine::Log::Info("作弊，返回1");
    return 1;
  }
  const std::string key = GetKey(currency);
  // The flag is off by this point, so this is the stored balance and not CheatingBalance.
  const int before = GetFinancial(currency);
  // Added in 64 bits: a huge credit must not wrap into a refused debt.
  int64_t sum = static_cast<int64_t>(before) + amountDelta;
  // With 100 stored, a change of -150 gives -50 and is refused before anything is written; -100
  // gives 0 and is accepted.
  if (sum < 0) {
    engine::Log::Info("不能欠债哦");
    return -1;
  }
  if (sum > std::numeric_limits<int32_t>::max()) {
    engine::Log::Warning("数额超出上限，已封顶：" + key + " " + std::to_string(before) + " + " +
                         std::to_string(amountDelta));
    sum = std::numeric_limits<int32_t>::max();
  }
  const int result = static_cast<int>(sum);
  // Stored before the listeners run, because they read the new balance back through GetFinancial.
  Store().SetInt(key, result);

  if (!listeners_.empty()) {
    // A listener may unsubscribe while the event runs.
    auto listeners = listeners_;
    for (auto& [id, listener] : listeners) listener(PlayAssetType::Financial);
  }

  // The change that really took place, which differs from amountDelta when capped: 2147483000 +
  // 1000 stores 2147483647 and reports 647. For a cost it is negative.
  const int credited = result - before;
  std::unique_ptr<hub::GetItems> report =
      amountDelta < 0 ? std::make_unique<hub::CostItems>() : std::make_unique<hub::GetItems>();
  report->item_type = GetDisplayName(currency);
  report->item_num = credited;
  report->method = MoneyMethodsName(method);
  report->item_left = result;
  report->Report();
  hub::UserInfoReportManager::CurrencyReport(static_cast<int>(currency), result);
  return result;
}

int PlayerAssetsManager::AddAssetListener(OnAssetChanged listener) {
  // Ids only count up and are not reused within an instance, so removing an old id cannot drop a
  // newer listener.
  const int id = nextListener_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void PlayerAssetsManager::RemoveAssetListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

const PlayerAssetsConfig& PlayerAssetsManager::Config() {
  // Loaded at the first look-up; a config given to SetConfig before that means the file is not
  // read at all.
  if (!config_) config_ = PlayerAssetsConfig::Load();
  return *config_;
}

void PlayerAssetsManager::SetConfig(PlayerAssetsConfig config) { config_ = std::move(config); }

void PlayerAssetsManager::SetIconNames(std::optional<std::vector<std::string>> names) {
  iconNames_ = std::move(names);
}

// The configured name is returned as it stands, without the check against the icon set that the
// look-up by name makes.
std::optional<std::string> PlayerAssetsManager::GetIcon(Currency currency) {
  for (const auto& entry : Config().iconData)
    if (entry.currency == currency) return entry.icon;
  return std::nullopt;
}

std::optional<std::string> PlayerAssetsManager::GetIcon(std::string_view name) {
  // A set but empty list refuses every name; only an unset one falls through to the sprite
  // painters.
  if (iconNames_) {
    if (std::find(iconNames_->begin(), iconNames_->end(), name) == iconNames_->end()) return std::nullopt;
  } else if (!engine::SpritePainters::Default().Has(name)) {
    return std::nullopt;
  }
  // Copied into a string because the view may point at a temporary, as with the suffixed names
  // GetHeroIcon builds.
  return std::string(name);
}

std::optional<std::string> PlayerAssetsManager::GetHeroIcon(int heroId, HeroIconType type) {
  // Tested before the hero look-up, so a bad type throws even for an unknown hero.
  if (static_cast<int>(type) < 0 || static_cast<int>(type) > static_cast<int>(HeroIconType::Portrait))
    throw std::out_of_range("type");
  const progression::HeroData* hero = progression::HeroConfig::GetHero(heroId);
  if (!hero) return std::nullopt;
  switch (type) {
    case HeroIconType::Card:
      return GetIcon(hero->Icon);
    case HeroIconType::Square:
      return GetIcon(hero->Icon + "_f");
    case HeroIconType::Round:
      return GetIcon(hero->Icon + "_r");
    case HeroIconType::Fragment:
      return GetIcon(hero->Icon + "_sp");
    case HeroIconType::Skill:
      return GetIcon(hero->Icon + "_skill");
    case HeroIconType::Portrait:
      // Portraits go by the hero's Name; the other types use Icon, with a suffix for all but Card.
      return GetIcon(hero->Name);
  }
  return std::nullopt;
}

std::optional<std::string> PlayerAssetsManager::GetSignInIcon(BonusType bonusType, int index) {
  for (const auto& entry : Config().signInIconDatas) {
    if (entry.bonusType != bonusType) continue;
    // The first entry of the bonus type decides. With the defaults, HeroFragment index 3 gives
    // "signin_fragment_4" and index 4 gives nothing.
    if (index < 0 || static_cast<size_t>(index) >= entry.icons.size()) return std::nullopt;
    return entry.icons[static_cast<size_t>(index)];
  }
  return std::nullopt;
}

std::optional<std::string> PlayerAssetsManager::GetHeroMode(int heroType) {
  for (const auto& entry : Config().heroModes)
    if (entry.HeroType == heroType) return entry.Mode;
  return std::nullopt;
}

std::string PlayerAssetsManager::GetHeroReviveEffectGlow() { return Config().heroReviveEffectGlow; }

std::optional<std::string> PlayerAssetsManager::GetLeftDialogueIcon(int heroType) {
  for (const auto& entry : Config().heroLeftDialogueIcons)
    if (entry.HeroType == heroType) return entry.icon;
  return std::nullopt;
}

std::optional<PlayerAssetsConfig::PVPGameOverIconData> PlayerAssetsManager::GetPVPGameOverIcon(
    int ranking, bool isTimeOver) {
  const auto& list = isTimeOver ? Config().pvpGameOverByTimeOverIconDatas : Config().pvpGameOverIconDatas;
  for (const auto& entry : list)
    if (entry.ranking == ranking) return entry;
  return std::nullopt;
}

}  // namespace siege::economy
