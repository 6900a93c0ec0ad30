#include "economy/BonusResult.h"

#include "core/NumberParse.h"
#include "core/TableRow.h"
#include "engine/Random.h"
#include "engine/Services.h"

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

}  // namespace

BonusResult::BonusResult(BonusType type, std::vector<HeroFragment> heroFragments, int gold, int diamond)
    : type_(type), heroFragments_(std::move(heroFragments)), gold_(gold), diamond_(diamond) {}

BonusResult::BonusResult(std::string_view content) {
  if (content.empty()) return;  // 0 gold
  std::vector<std::string> parts = core::SplitText(content, ',');
  int32_t type = ParseNumber(parts[0], "reward type");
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
      std::string rest;
      for (size_t i = 1; i < parts.size(); ++i) {
        if (i > 1) rest += ',';
        rest += parts[i];
      }
      std::vector<HeroFragment> offers;
      for (const std::string& offer : core::SplitText(rest, OrChar))
        offers.push_back(ParseHeroFragment(offer));
      // One offer is kept, each with the same chance.
      int pick = CurrentRandom().Range(0, static_cast<int32_t>(offers.size()));
      heroFragments_ = {offers[static_cast<size_t>(pick)]};
      break;
    }
    default:
      throw std::out_of_range("reward type " + std::to_string(type) + " is not 1..5");
  }
}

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
      if (last) commit(field);
    }
  }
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
  heroFragments_ = std::move(heroFragments);
}

BonusResult BonusResult::Multiply(int mul) const {
  BonusResult result(*this);
  for (HeroFragment& f : result.heroFragments_) f.Count *= mul;
  result.gold_ = GetGold() * mul;
  result.diamond_ = GetDiamond() * mul;
  result.heroFragmentIndex_ = 0;
  return result;
}

std::optional<BonusResult> BonusResult::Merge(const BonusResult& sameType) const {
  if (type_ != sameType.type_) return std::nullopt;
  BonusResult result(*this);
  result.heroFragments_.insert(result.heroFragments_.end(), sameType.heroFragments_.begin(),
                               sameType.heroFragments_.end());
  result.gold_ = GetGold() + sameType.GetGold();
  result.diamond_ = GetDiamond() + sameType.GetDiamond();
  result.heroFragmentIndex_ = 0;
  return result;
}

}  // namespace siege::economy
