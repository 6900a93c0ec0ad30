/*
 * Shows an offer as three reels of cards and passes taps on to the buff manager, which alone
 * decides what they do. SetBuffData must come before InitBuff, which reads the stored offer and
 * pick number, fills the reels and restarts the timed routines. Item 0 of a reel carries the real
 * buff and the rest are decoys, so the spin only reveals a result that is already fixed. Awake
 * must have run too, since it reads the start height that InitBuff and Spin share.
 */
#include "battle_heroes/buffs/UIExpeditionBuffSelectMgr.h"

#include <algorithm>

#include "battle_heroes/buffs/BuffIconItem.h"
#include "battle_heroes/buffs/BuffPoolManager.h"
#include "engine/Button.h"
#include "engine/Ease.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Services.h"
#include "engine/Text.h"
#include "engine/ui/ViewManager.h"

namespace siege::battle_heroes {

namespace {

engine::Random& ViewRandom() {
  if (auto* r = engine::Services::Current().random) return *r;
  static engine::Random fallback;
  return fallback;
}

}  // namespace

void BuffItem::OnSetBuff(const std::optional<ExpeditionBuffData>& buff, int) {
  info = buff;
  InitBuffInfo();
}

void BuffItem::InitBuffInfo() {
  const bool has = info.has_value();
  // Clamped so that the sprite names stay within the three known qualities; the level text below
  // prints the quality as it is.
  const int quality = has ? std::clamp(info->quality, 1, 3) : 1;
  // Quality 1 to 3 wear the frame colours 2 to 4 (green, blue, purple).
  if (m_Back) m_Back->sprite = "soldiers_icon_q" + std::to_string(quality + 1);
  if (m_Frame) m_Frame->sprite = "frame_q" + std::to_string(quality + 1);
  if (icon_bg) {
    icon_bg->sprite = "buff_r" + std::to_string(quality);
    icon_bg->SetEnabled(has);
  }
  if (m_Icon) {
    m_Icon->sprite = has ? BuffIconSprite(*info) : "";
    m_Icon->SetEnabled(has);
  }
  if (m_ItemName) m_ItemName->text = has ? info->name : "";
  if (m_Describe) m_Describe->text = has ? BuffDescription(*info) : "";
  if (m_Level) m_Level->text = has ? "Lv." + std::to_string(info->quality) : "";
  if (推荐) 推荐->SetActive(has && 是否推荐);
}

void BuffItem::OnSelectBuff() {
  // An empty card has no info and ignores the tap. reel counts from 1, as BuyOffer expects.
  if (mgr && info) mgr->OnBuyItem(reel);
}

void UIExpeditionBuffSelectMgr::Awake() {
  // The first reel's height stands for all three: InitBuff puts them back to it and Spin rolls
  // them from it to 0.
  if (m_BuffScrollList[0]) posY = m_BuffScrollList[0]->anchoredPosition.y;
  popup = GetGameObject()->GetComponentInParent<engine::Popup>();
  if (backbtn) backbtn->SetActive(false);
}

void UIExpeditionBuffSelectMgr::SetBuffData(BuffOffer datas, int time) {
  selectbuffs = std::move(datas);
  times = time;
}

void UIExpeditionBuffSelectMgr::InitBuff() {
  if (titleName) titleName->text = 加倍祝福() ? "加倍祝福" : "幸运祝福";
  if (换一换) 换一换->SetActive(false);
  // Without this, a timer left from the previous offer could show the re-roll button too early for
  // the new one.
  if (reroll_.IsValid()) StopRoutine(reroll_);
  if (加倍祝福()) reroll_ = StartRoutine(ShowReRollLater());
  for (engine::RectTransform* content : m_BuffScrollList)
    if (content) content->anchoredPosition = {0, posY};
  // The card worth taking: quality 2 at the first pick, 3 at the second.
  const int wanted = 加倍祝福() ? 3 : 2;
  // The first match from the left wins, and 0 means no recommendation: at the first pick,
  // qualities 1, 2, 2 with different ids mark the middle card.
  int recommended = 0;
  for (const auto& b : selectbuffs)
    if (b && b->quality == wanted) {
      recommended = b->skill_uid;
      break;
    }
  for (size_t k = 0; k < m_BuffItems.size(); ++k) {
    // Reels beyond the end of the offer get an empty card.
    const std::optional<ExpeditionBuffData> buff = k < selectbuffs.size() ? selectbuffs[k] : std::nullopt;
    InitItemBuff(m_BuffItems[k], buff, buff && recommended != 0 && buff->skill_uid == recommended);
  }
  // Two running spins would both write the same positions, so the old one ends before the new one
  // starts.
  if (spin_.IsValid()) StopRoutine(spin_);
  spin_ = StartRoutine(Spin());
}

void UIExpeditionBuffSelectMgr::InitItemBuff(std::vector<BuffItem*>& its,
                                             const std::optional<ExpeditionBuffData>& buff, bool 推荐) {
  if (its.empty()) return;
  std::vector<const ExpeditionBuffData*> decoys;
  if (buff) {
    try {
      decoys = BuffPoolManager::GetFakeBuffs(*buff, ViewRandom());
    } catch (const std::exception&) {
      // The reel then spins through empty cards; the offer itself stands.
    }
  }
  its[0]->是否推荐 = 推荐;
  // An empty place cannot be tapped; only the offered card's button is set here.
  if (its[0]->button) its[0]->button->SetInteractable(buff.has_value());
  its[0]->OnSetBuff(buff, 0);
  for (size_t i = 1; i < its.size(); ++i) {
    std::optional<ExpeditionBuffData> decoy;
    if (!decoys.empty()) {
      // The pick indexes decoys directly, so it must stay below the size. Erasing it afterwards
      // keeps a reel from using the same entry twice; once the list runs out, the remaining cards
      // are empty.
      const auto pick = static_cast<size_t>(ViewRandom().Range(0, static_cast<int32_t>(decoys.size())));
      decoy = *decoys[pick];
      decoys.erase(decoys.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    its[i]->是否推荐 = false;
    its[i]->OnSetBuff(decoy, static_cast<int>(i));
  }
}

engine::Routine UIExpeditionBuffSelectMgr::ShowReRollLater() {
  // Counted in real time, as the spin is, so the game's time scale does not delay the button.
  co_await engine::WaitRealSeconds(kReRollAfter);
  if (换一换) 换一换->SetActive(true);
}

// Each reel rolls its content down to the offered card, reel i in
// 1.5 + 0.5 i s; the close button comes 4 s after the spin starts.
engine::Routine UIExpeditionBuffSelectMgr::Spin() {
  spun_ = false;
  co_await engine::WaitRealSeconds(kSpinDelay);
  const double start = GetEngine().Time().UnscaledTime();
  while (true) {
    const double t = GetEngine().Time().UnscaledTime() - start;
    bool rolling = false;
    for (size_t i = 0; i < m_BuffScrollList.size(); ++i) {
      const double seconds = kSpinSeconds + kSpinStagger * static_cast<double>(i);
      // f is the reel's share of its own duration. For the third reel, 1.5 + 0.5 * 2 = 2.5 s; at t
      // = 1.25 f is 0.5, OutCubic gives 0.875, and the content stands at an eighth of posY.
      const float f = static_cast<float>(std::min(1.0, t / seconds));
      if (f < 1) rolling = true;
      if (m_BuffScrollList[i])
        m_BuffScrollList[i]->anchoredPosition.y = posY * (1 - engine::EaseValue(engine::Ease::OutCubic, f));
    }
    // The last reel stops at 2.5 s, so IsSpinDone turns true while the loop still waits for the
    // close button at 4 s.
    if (!rolling) spun_ = true;
    if (t >= kBackButtonAfterSpin) {
      if (backbtn) backbtn->SetActive(true);
      if (!rolling) co_return;
    }
    co_await engine::NextFrame();
  }
}

void UIExpeditionBuffSelectMgr::OnChange() {
  // The handle yields null once the manager is gone, and the tap then does nothing.
  if (auto* c = choice.Get()) c->BuyReRoll();
}

void UIExpeditionBuffSelectMgr::OnClose() {
  if (auto* c = choice.Get()) c->Close();
}

void UIExpeditionBuffSelectMgr::OnBuyItem(int reel) {
  if (auto* c = choice.Get()) c->BuyOffer(reel);
}

}  // namespace siege::battle_heroes
