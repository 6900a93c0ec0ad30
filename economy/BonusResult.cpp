/*
 * Builds, combines and stores one reward value. A reward comes from a text, a table row or stored
 * JSON; numbers in texts and rows go through ParseNumber, so a bad one surfaces as
 * BonusFormatError. A text keeps just the drawn offer, while a row keeps all its offers and
 * remembers the drawn index, which GetSingleHeroFragment later reads. Multiply and Merge return
 * new rewards and leave their inputs alone. Gold and diamonds are stored signed but read as
 * absolute amounts.
 */
#include "economy/BonusResult.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/NumberParse.h"
#include "core/TableRow.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"

namespace siege::economy {

namespace {

int32_t ParseNumber(std::string_view text, std::string_view what) {
  auto value = core::NumberParse::Int32(text);
  if (!value) throw BonusFormatError("bad " + std::string(what) + " \"" + std::string(text) + "\"");
  return *value;
}

// Reward cells are read while tables load, which may happen before the app has
// set up its services; fall back to a fixed generator then.
engine::Random& CurrentRandom() {
  if (engine::Random* random = engine::Services::Current().random) return *random;
  static engine::Random fallback;
  return fallback;
}

int32_t Saturate(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

// The scores and the granted index stay 0, so of several offers the first is granted.
BonusResult::BonusResult(BonusType type, std::vector<HeroFragment> heroFragments, int gold, int diamond)
    : type_(type), heroFragments_(std::move(heroFragments)), gold_(gold), diamond_(diamond) {}

BonusResult::BonusResult(std::string_view content) {
  if (content.empty()) return;  // 0 gold
  const std::vector<std::string_view> parts = core::SplitView(content, ',');
  int32_t type = ParseNumber(parts[0], "reward type");
  // Called only by the types that hold an amount. "1" throws for the missing piece, and "1,50,7"
  // gives 50 gold with the third piece ignored.
  auto amount = [&]() {
    if (parts.size() < 2) throw BonusFormatError("reward \"" + std::string(content) + "\" has no amount");
    return ParseNumber(parts[1], "reward amount");
  };
  switch (type) {
    case 1:
      type_ = BonusType::Gold;
      gold_ = amount();
      break;
    case 2:
      type_ = BonusType::Diamond;
      diamond_ = amount();
      break;
    case 4:
      type_ = BonusType::DanScore;
      danScore_ = amount();
      break;
    case 5:
      type_ = BonusType::PassCardScore;
      passCardScore_ = amount();
      break;
    case 3: {
      type_ = BonusType::HeroFragment;
      // The comma cut went through the offers too, so they are glued back. "3,101,5|102,8" was cut
      // into 3, 101, 5|102 and 8; joined again as "101,5|102,8" it splits into two offers.
      std::string rest;
      for (size_t i = 1; i < parts.size(); ++i) {
        if (i > 1) rest += ',';
        rest += parts[i];
      }
      std::vector<HeroFragment> offers;
      for (std::string_view offer : core::SplitView(rest, OrChar)) offers.push_back(ParseHeroFragment(offer));
      // One offer is kept, each with the same chance.
      int pick = CurrentRandom().Range(0, static_cast<int32_t>(offers.size()));
      // The list shrinks to the drawn offer, so the default index 0 already points at it.
      heroFragments_ = {offers[static_cast<size_t>(pick)]};
      break;
    }
    default:
      throw std::out_of_range("reward type " + std::to_string(type) + " is not 1..5");
  }
}

BonusResult::BonusResult(const BonusItemBase& row) : type_(row.Type) {
  if (type_ == BonusType::HeroFragment) {
    for (const std::string& offer : core::SplitText(row.Content, OrChar))
      heroFragments_.push_back(ParseHeroFragment(offer));
  }
  heroFragmentIndex_ = CurrentRandom().Range(0, static_cast<int32_t>(heroFragments_.size()));
  switch (type_) {
    case BonusType::Gold: {
      // "100$5" gives 100 gold and 5 diamonds under the gold type; "100" leaves diamonds at 0.
      std::vector<std::string> parts = core::SplitText(row.Content, '$');
      gold_ = ParseNumber(parts[0], "gold amount");
      if (parts.size() > 1) diamond_ = ParseNumber(parts[1], "diamond amount");
      break;
    }
    case BonusType::Diamond:
      diamond_ = ParseNumber(row.Content, "diamond amount");
      break;
    case BonusType::DanScore:
      danScore_ = ParseNumber(row.Content, "dan score");
      break;
    case BonusType::PassCardScore:
      passCardScore_ = ParseNumber(row.Content, "pass-card score");
      break;
    // Fragment rows end here as well, their offers being read already; an unknown type leaves its
    // content unread.
    default:
      break;
  }
}

// Walks the text once, collecting characters in buffer and storing them into the current field at
// a separator. "101,5$30@2" gives HeroId 101, Count 5, Cost 30 and AdCount 2. Fields whose part is
// absent keep the defaults of HeroFragment.
HeroFragment BonusResult::ParseHeroFragment(std::string_view offer) {
  HeroFragment fragment;
  enum Field { Id, Count, Cost, Ads };
  Field field = Id;
  std::string buffer;
  bool costParsed = false;
  auto commit = [&](Field into) {
    int32_t value = ParseNumber(buffer, "fragment offer number");
    buffer.clear();
    switch (into) {
      case Id:
        fragment.HeroId = value;
        break;
      case Count:
        fragment.Count = value;
        break;
      case Cost:
        fragment.Cost = value;
        costParsed = true;
        break;
      case Ads:
        fragment.AdCount = value;
        break;
    }
  };
  for (size_t i = 0; i < offer.size(); ++i) {
    char c = offer[i];
    bool last = i + 1 == offer.size();
    if (c == ',') {
      // Once past the id, a comma leaves buffer and field as they are, so "101,1,000" reads as
      // Count 1000.
      if (field == Id) {
        commit(Id);
        field = Count;
      }  // later commas are dropped
    } else if (c == '$') {
      commit(field);
      field = Cost;
    } else if (c == '@') {
      commit(field);
      field = Ads;
    } else {
      buffer += c;
      // The last field has no separator behind it, so the final character stores it.
      if (last) commit(field);
    }
  }
  // The presence of a cost decides, not its size: "$0" still makes the offer one in diamonds.
  fragment.Currency = costParsed ? Currency::Diamond : Currency::Gold;
  return fragment;
}

const HeroFragment& BonusResult::GetSingleHeroFragment() const {
  if (heroFragmentIndex_ < 0 || static_cast<size_t>(heroFragmentIndex_) >= heroFragments_.size())
    throw std::out_of_range("heroFragmentIndex " + std::to_string(heroFragmentIndex_) + " outside " +
                            std::to_string(heroFragments_.size()) + " offers");
  return heroFragments_[static_cast<size_t>(heroFragmentIndex_)];
}

void BonusResult::AddHeroFragments(std::vector<HeroFragment> heroFragments) {
  // The old offers are replaced, not extended, while the type and the granted index stay. The
  // caller must pass a list that the index still fits.
  heroFragments_ = std::move(heroFragments);
}

BonusResult BonusResult::Multiply(int mul) const {
  BonusResult result(*this);
  // The product is formed in 64 bits: 2000000000 times 2 is 4000000000, which is then cut to
  // 2147483647. Counts keep their sign, whereas gold and diamonds are made absolute first.
  for (HeroFragment& f : result.heroFragments_) f.Count = Saturate(int64_t{f.Count} * mul);
  result.gold_ = Saturate(int64_t{GetGold()} * mul);
  result.diamond_ = Saturate(int64_t{GetDiamond()} * mul);
  result.heroFragmentIndex_ = 0;
  return result;
}

std::optional<BonusResult> BonusResult::Merge(const BonusResult& sameType) const {
  if (type_ != sameType.type_) return std::nullopt;
  BonusResult result(*this);
  result.heroFragments_.insert(result.heroFragments_.end(), sameType.heroFragments_.begin(),
                               sameType.heroFragments_.end());
  // Gold and diamonds add as absolute amounts, so -5 and 3 give 8, while scores add with their
  // signs and give -2.
  result.gold_ = Saturate(int64_t{GetGold()} + sameType.GetGold());
  result.diamond_ = Saturate(int64_t{GetDiamond()} + sameType.GetDiamond());
  result.danScore_ = Saturate(int64_t{danScore_} + sameType.danScore_);
  result.passCardScore_ = Saturate(int64_t{passCardScore_} + sameType.passCardScore_);
  result.heroFragmentIndex_ = 0;
  return result;
}

std::vector<BonusResult> BonusResult::MergeAll(const std::vector<BonusResult>& rewards) {
  std::vector<BonusResult> merged;
  for (const BonusResult& reward : rewards) {
    // Merged offers would grant only the first one: each fragment reward stays whole.
    if (reward.type_ == BonusType::HeroFragment) {
      merged.push_back(reward);
      continue;
    }
    // A currency type has at most one entry here, so gold 10, diamonds 5, gold 20 become gold 30,
    // diamonds 5. Types are equal in both merges below, so value() holds a reward.
    auto same = std::find_if(merged.begin(), merged.end(),
                             [&](const BonusResult& m) { return m.type_ == reward.type_; });
    // The first of a type is merged with nothing so its amounts read as credited.
    if (same == merged.end())
      merged.push_back(reward.Merge(BonusResult(reward.type_, {}, 0, 0)).value());
    else
      *same = same->Merge(reward).value();
  }
  return merged;
}

std::string BonusResult::ToJson() const {
  // ordered_json keeps members in the order they are added; the plain json type would sort them by
  // name.
  nlohmann::ordered_json j;
  j["_type"] = static_cast<int>(type_);
  nlohmann::ordered_json offers = nlohmann::ordered_json::array();
  for (const HeroFragment& f : heroFragments_) {
    nlohmann::ordered_json o;
    o["HeroId"] = f.HeroId;
    o["Count"] = f.Count;
    o["Currency"] = static_cast<int>(f.Currency);
    o["Cost"] = f.Cost;
    o["AdCount"] = f.AdCount;
    offers.push_back(std::move(o));
  }
  j["_heroFragments"] = std::move(offers);
  // Raw fields are written, not the absolute getters, so a negative amount survives a round trip.
  j["_gold"] = gold_;
  j["_diamond"] = diamond_;
  j["_danScore"] = danScore_;
  j["_passCardScore"] = passCardScore_;
  j["heroFragmentIndex"] = heroFragmentIndex_;
  return j.dump();
}

namespace {

// A member that is absent or null reads as 0, as the serialiser writes it.
int32_t JsonInt(const nlohmann::json& object, const char* member) {
  if (!object.contains(member) || object.at(member).is_null()) return 0;
  const nlohmann::json& value = object.at(member);
  // Fractions and booleans are refused, even 5.0, because the parser does not hold them as
  // integers.
  if (!value.is_number_integer()) throw BonusFormatError(std::string(member) + " is not an integer");
  // A number above the signed 64-bit range would turn negative on conversion, so it is held at the
  // top and then fails the 32-bit check.
  const int64_t v = value.is_number_unsigned() && value.get<uint64_t>() > uint64_t{INT64_MAX}
                        ? INT64_MAX
                        : value.get<int64_t>();
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
    throw BonusFormatError(std::string(member) + " is outside 32 bits");
  return static_cast<int32_t>(v);
}

}  // namespace

BonusResult BonusResult::FromJson(std::string_view text) {
  nlohmann::json j;
  try {
    // Parser errors are turned into BonusFormatError, the one type ReadStored recovers from.
    j = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {  // a number past a double's range is out_of_range
    throw BonusFormatError(std::string("reward JSON: ") + e.what());
  }
  if (!j.is_object()) throw BonusFormatError("reward JSON is not an object");
  BonusResult r;
  // An absent type reads as 0 and is refused below, so "{}" is not a reward.
  const int32_t type = JsonInt(j, "_type");
  if (!IsBonusType(type)) throw BonusFormatError("reward JSON type " + std::to_string(type) + " is not 1..5");
  r.type_ = static_cast<BonusType>(type);
  if (j.contains("_heroFragments") && !j.at("_heroFragments").is_null()) {
    const nlohmann::json& offers = j.at("_heroFragments");
    if (!offers.is_array()) throw BonusFormatError("_heroFragments is not an array");
    for (const nlohmann::json& o : offers) {
      if (!o.is_object()) throw BonusFormatError("a fragment offer is not an object");
      HeroFragment f;
      f.HeroId = JsonInt(o, "HeroId");
      f.Count = JsonInt(o, "Count");
      const int32_t currency = JsonInt(o, "Currency");
      if (currency != 0 && currency != 1) throw BonusFormatError("offer currency is not gold or diamond");
      f.Currency = static_cast<economy::Currency>(currency);
      f.Cost = JsonInt(o, "Cost");
      f.AdCount = JsonInt(o, "AdCount");
      r.heroFragments_.push_back(f);
    }
  }
  r.gold_ = JsonInt(j, "_gold");
  r.diamond_ = JsonInt(j, "_diamond");
  r.danScore_ = JsonInt(j, "_danScore");
  r.passCardScore_ = JsonInt(j, "_passCardScore");
  r.heroFragmentIndex_ = JsonInt(j, "heroFragmentIndex");
  // An empty list allows only index 0; otherwise the index must name an offer, so
  // GetSingleHeroFragment can return one.
  const bool indexOk =
      r.heroFragments_.empty()
          ? r.heroFragmentIndex_ == 0
          : r.heroFragmentIndex_ >= 0 && static_cast<size_t>(r.heroFragmentIndex_) < r.heroFragments_.size();
  if (!indexOk) throw BonusFormatError("heroFragmentIndex outside the offers");
  return r;
}

BonusResult BonusResult::ReadStored(std::string_view key) {
  const engine::ISettingsStore* store = engine::Services::Current().store;
  // A missing store reads like a missing key.
  if (!store || !store->HasKey(key)) return BonusResult();
  const std::string text = store->GetString(key, "");
  try {
    return FromJson(text);
  } catch (const BonusFormatError& e) {
    engine::Log::Error("奖励数据损坏：" + std::string(key) + " " + e.what());
    return BonusResult();
  }
}

void BonusResult::WriteStored(std::string_view key) const {
  engine::ISettingsStore* store = engine::Services::Current().store;
  // Unlike reading, writing without a store throws, so the caller learns that nothing was saved.
  if (!store) throw std::logic_error("BonusResult: no settings store");
  store->SetString(key, ToJson());
}

}  // namespace siege::economy
