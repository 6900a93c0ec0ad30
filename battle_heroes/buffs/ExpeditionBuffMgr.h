#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/data/BattleTypes.h"
#include "battle/data/ExpeditionBuffData.h"
#include "battle/data/IBuffChoice.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "progression/IRewardCardService.h"

namespace siege::engine {
class GameObject;
class Random;
}  // namespace siege::engine

namespace siege::battle_heroes {

using battle::BuffType;
using battle::ExpeditionBuffData;

class BuffIconItem;

// Three buffs offered together, left to right; an empty place where a pool ran out.
using BuffOffer = std::vector<std::optional<ExpeditionBuffData>>;

// The battle scene's buff choice and owned buffs. Before a campaign battle it
// offers a first pick, then (0.5 s after it is taken) a second pick that may be
// re-rolled; picks and the re-roll are reward cards. Taking the second buff or
// closing either pick starts the battle ("OnShowMission"). Every way to answer
// (the popup, a script, the bot) goes through Take, ReRoll and Close; the
// popup's taps first buy the card (BuyOffer, BuyReRoll).
class ExpeditionBuffMgr : public engine::Component, public battle::IBuffChoice {
 public:
  static ExpeditionBuffMgr* Instance;
  static constexpr double kSecondPickDelay = 0.5;
  // Reward cards of the first pick, the second pick and the re-roll.
  static constexpr const char* k远征Buff选择 = "远征Buff选择";
  static constexpr const char* k远征Buff加倍 = "远征Buff加倍";
  static constexpr const char* k远征Buff更换 = "远征Buff更换";

  // The offers made in this battle by pick number (1, 2); emptied whenever a
  // manager is made or destroyed, so a level never sees the last one's.
  static std::map<int, BuffOffer> showBuff;

  // Owned-buff icons go under content, each made by buffPrefab; without
  // both, no icons are shown.
  engine::ObjectRef content;
  std::function<BuffIconItem*(engine::GameObject* parent)> buffPrefab;
  engine::Handle<BuffIconItem> buffItem;
  // The popup: shown with an offer and its pick number, hidden after an
  // answer. Unset: no screen (the simulator answers).
  std::function<void(const BuffOffer& offer, int times)> showPopup;
  std::function<void()> hidePopup;
  // Random numbers of the draws; the services' when null.
  engine::Random* random = nullptr;

  // At most one per type, in the order their types were first taken.
  std::vector<ExpeditionBuffData> m_CurrentBuff;
  // Every buff taken, in order.
  std::vector<ExpeditionBuffData> 选择的buff;

  void Awake() override;
  void OnDestroy() override;

  void ShowFirstBuffShow();
  void ShowSecondBuffShow();
  // Records a taken buff; the first one opens the second pick 0.5 s later.
  void OnSelectBuff(const ExpeditionBuffData& bf);
  // Hides the popup; closing without a pick, or any answer of the second
  // pick, raises "OnShowMission".
  void OnHidePanel(bool isSelectBuff);

  // Taps of the popup: the pick's reward card, then the pick itself. False
  // when nothing can be bought now (no open pick, a purchase running).
  bool BuyOffer(int n);
  bool BuyReRoll();
  bool IsBuying() const { return buying_; }

  // The player's buff bonuses; 0 for any other side or without the buff.
  float OnGetExtraMoveSpeed(battle::BuildBelong ty) const;
  float OnGetExtraAttack(battle::BuildBelong ty) const;
  bool isGetWeiJingSoldier() const;
  const std::vector<ExpeditionBuffData>& GetMergeCurrentBuff() const { return m_CurrentBuff; }
  const std::vector<ExpeditionBuffData>& OnGetCurrentBuff() const { return 选择的buff; }
  // The buffs picked in the running battle, in order, as name and quality
  // (the battle's start report); none without a battle.
  static std::vector<std::string> LuckyTexts();

  // The open offer and its pick number.
  const BuffOffer& Offer() const { return offer_; }
  int Times() const { return times_; }

  // IBuffChoice.
  bool IsOpen() const override { return open_; }
  int PickNumber() const override { return open_ ? times_ : 0; }
  std::vector<int> OfferedIds() const override;
  bool Take(int n, std::string& error) override;
  bool ReRoll(std::string& error) override;
  void Close() override;

 private:
  engine::Random& Rng() const;
  void ShowOffer(int times, const std::function<std::vector<const ExpeditionBuffData*>()>& draw);
  void Open(BuffOffer offer, int times);
  float FirstValueOf(BuffType type, battle::BuildBelong side) const;
  engine::Routine SecondPickLater();
  void Buy(const std::string& card, std::function<void()> onSuccess);

  BuffOffer offer_;
  int times_ = 0;
  bool open_ = false;
  bool buying_ = false;
  std::unique_ptr<progression::IRewardCardPurchase> purchase_;
};

}  // namespace siege::battle_heroes
