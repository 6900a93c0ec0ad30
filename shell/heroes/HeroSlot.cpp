/*
 * Builds one line-up place and keeps its lock, countdown and empty art up to date. Build stacks
 * the background, the card box, the lock and the countdown strip, with the later ones on top. The
 * owner puts a card into 容器 and sets the lock through SetLocked and SetLockText, while Update
 * refreshes the countdown and background by itself. A tap on the slot's button reaches the owner
 * through OnClick, with the slot as argument.
 */
#include "shell/heroes/HeroSlot.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "progression/HeroLineup.h"
#include "shell/ShellUi.h"
#include "shell/heroes/ScreenKit.h"

namespace siege::shell {

namespace {
using engine::Color;
using engine::GameObject;
constexpr float W = HeroSlot::kWidth, H = HeroSlot::kHeight;
}  // namespace

HeroSlot* HeroSlot::Build(GameObject* parent, int index, engine::Vec2 topLeft) {
  GameObject* root =
      ShellUi::MakePanel(parent, "HeroSlot" + std::to_string(index), {topLeft.x, topLeft.y, W, H});
  auto* slot = root->AddComponent<HeroSlot>();
  slot->positionInPanel = index;
  engine::Image* back = ShellUi::AddImage(root, "background", "hero_slot_empty", {0, 0, W, H});
  back->raycastTarget = true;  // the slot's taps land on it
  slot->background = back;
  auto* tap = root->AddComponent<engine::Button>();
  tap->greyWhenDisabled = false;
  engine::Handle<HeroSlot> self(slot);
  tap->onClick.AddListener([self] {
    if (self) self->FireClick();
  });
  slot->容器 = ShellUi::MakePanel(root, "容器", {0, 0, W, H});

  GameObject* lock = ShellUi::MakePanel(root, "lockedImage", {0, 0, W, H});
  screens::Plate(lock, "Dim", {6, 6, W - 12, H - 12}, Color(12, 10, 24, 150), 22);
  ShellUi::AddImage(lock, "Lock", "icon_lock", {W / 2 - 50, 40, 100, 100});
  slot->lockText1 = ShellUi::AddText(lock, "lockText1", "", 34, {0, 150, W, 46});
  slot->lockText2 = ShellUi::AddText(lock, "lockText2", "", 30, {0, 196, W, 42});
  engine::Text* ad = ShellUi::AddText(lock, "lockText3", "提前解锁", 30, {0, 240, W, 42});
  ad->color = screens::kGold;
  ad->bold = true;
  slot->lockText3 = ad;
  lock->SetActive(false);
  slot->lockedImage = lock;

  GameObject* cd = ShellUi::MakePanel(root, "解锁CD面板", {0, H - 44, W, 44});
  screens::Plate(cd, "Back", {0, 0, W, 44}, Color(12, 10, 24, 210), 16);
  slot->解锁CD文字 = ShellUi::AddText(cd, "解锁CD文字", "", 28, {0, 0, W, 44});
  cd->SetActive(false);
  slot->解锁CD面板 = cd;
  return slot;
}

// Switches the whole lock overlay; the ad line inside it is shown or hidden separately by
// SetLockText.
void HeroSlot::SetLocked(bool locked, bool) { screens::Show(lockedImage.Get(), locked); }

void HeroSlot::SetLockText(const std::string& line1, const std::string& line2, bool ad) {
  if (auto* t = lockText1.Get()) t->text = line1;
  if (auto* t = lockText2.Get()) t->text = line2;
  if (auto* t = lockText3.Get()) {
    t->text = "提前解锁";
    screens::Show(t->GetGameObject(), ad);
  }
}

GameObject* HeroSlot::GetChild() const {
  const GameObject* box = 容器.Get();
  // After ClearChildren a dying card can still be listed ahead of its replacement, so it is passed
  // over. Otherwise a freshly filled slot would return the old card, and a cleared one would still
  // count as taken.
  for (int i = 0; box && i < box->ChildCount(); ++i)
    if (!box->GetChild(i)->IsDestroying()) return box->GetChild(i);
  return nullptr;
}

void HeroSlot::ClearChildren() {
  GameObject* box = 容器.Get();
  for (int i = 0; box && i < box->ChildCount(); ++i) GetEngine().Destroy(box->GetChild(i));
}

void HeroSlot::Update() {
  // An empty text means there is nothing to count down and hides the strip. A slot with
  // showsUnlockCountdown off gets that result without asking HeroLineup.
  const std::string text =
      showsUnlockCountdown ? progression::HeroLineup::UnlockCountdownText(positionInPanel) : "";
  screens::Show(解锁CD面板.Get(), !text.empty());
  if (auto* t = 解锁CD文字.Get(); t && !text.empty()) t->text = text;
  // The empty slot's art shows only while no card sits in it.
  if (auto* b = background.Get()) b->SetEnabled(GetChild() == nullptr);
}

}  // namespace siege::shell
