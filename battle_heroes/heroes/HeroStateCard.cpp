/*
 * Keeps the state word, portrait and revive clock of a hero's card in step with battle events.
 * SetData binds the card to a hero id and a side, and both event handlers ignore events for other
 * pairs. A revive event also starts Countdown, a routine that uncovers the portrait step by step;
 * the state word changes back only through a battle event or SetData.
 */
#include "battle_heroes/heroes/HeroStateCard.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/buildings/ExpeditionBuildMgr.h"
#include "battle/data/FloatText.h"
#include "core/ColorStringUtils.h"
#include "core/EventName.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/Engine.h"

namespace siege::battle_heroes {

using battle::BuildBelong;
using core::EventName;

void HeroStateCard::Start() {
  auto& bus = GetEngine().Events();
  subs_.push_back(bus.AddListener<int, BuildBelong>(
      EventName::OnHeroBattle, [this](int id, BuildBelong bl) { OnHeroBattle(id, bl); }));
  subs_.push_back(bus.AddListener<int, float, BuildBelong>(
      EventName::OnHeroRevive, [this](int id, float cd, BuildBelong bl) { OnHeroRevive(id, cd, bl); }));
}

void HeroStateCard::OnDestroy() {
  // The bus may already be gone at shutdown; then there is nothing to unsubscribe from.
  if (auto* bus = engine::Services::Current().events)
    for (const auto& sub : subs_) bus->RemoveListener(sub);
  subs_.clear();
}

void HeroStateCard::SetData(int id, BuildBelong bl) {
  buildBelong = bl;
  heroID = id;
  // A hero without an icon gets an empty sprite name.
  normalImage = economy::PlayerAssetsManager::Instance().GetHeroIcon(id, economy::HeroIconType::Square).value_or("");
  disabledImage = normalImage;
  SetHeroState(HeroState::Battle);
  disabledFill = 0;
}

void HeroStateCard::SetHeroState(HeroState state) {
  heroState = state;
  switch (state) {
    case HeroState::Wait:
      core::ColorStringUtils::SetColorString(stateText, "等待中", "FFE402");
      break;
    case HeroState::Battle:
      core::ColorStringUtils::SetColorString(stateText, "出战中", "FFE402");
      break;
    case HeroState::Revive:
      core::ColorStringUtils::SetColorString(stateText, "重伤", "FF4B4B");
      break;
  }
}

void HeroStateCard::OnHeroBattle(int id, BuildBelong bl) {
  if (id == heroID && bl == buildBelong) SetHeroState(HeroState::Battle);
}

void HeroStateCard::OnHeroRevive(int id, float cd, BuildBelong bl) {
  if (id != heroID || bl != buildBelong) return;
  ++deathEffectPlays;
  deathEffectAt = GetEngine().Time().Time();
  SetHeroState(HeroState::Revive);
  // A side that is out of the battle never gets its heroes back.
  auto* registry = battle::ExpeditionBuildMgr::Instance;
  // The largest float marks an endless wait for Countdown. Without a registry the event's own time
  // is used.
  const float length = registry && registry->IsDeadByBuildBlong(bl) ? std::numeric_limits<float>::max() : cd;
  StartRoutine(Countdown(length));
}

// Whole seconds of game time, kept to deadlines from the start so frames that
// overshoot a second do not add up.
engine::Routine HeroStateCard::Countdown(float length) {
  disabledFill = 1;
  // An endless wait shows no number; the card stays covered.
  if (length >= std::numeric_limits<float>::max()) {
    clockText.clear();
    co_return;
  }
  auto& time = GetEngine().Time();
  const double start = time.Time();
  if (hasClockText) clockText = battle::FloatText(length);
  double elapsed = 0;
  while (elapsed < length) {
    // The wait runs to start + elapsed + 1, not a flat second: if a step resumes at 1.2, the next
    // wait is 0.8.
    co_await engine::WaitGameSeconds(start + elapsed + 1 - time.Time());
    elapsed += 1;
    // For a length of 2.5 the steps show 1 with fill 0.6, then no number with fill 0.2; the third
    // gives a negative remainder, which the clamp turns into 0, so the card clears at 3 seconds.
    const double left = std::floor(static_cast<double>(length) - elapsed);
    if (hasClockText) clockText = left > 0 ? std::to_string(static_cast<long long>(left)) : std::string();
    disabledFill = static_cast<float>(std::max(0.0, 1 - elapsed / length));
  }
  clockText.clear();
  disabledFill = 0;
}

}  // namespace siege::battle_heroes
