/*
 * Plays the recruit card's flip from face to soldier side. The clock t_ is also the state: OnClick
 * sets it to 0, Update advances it and sets it to -1 at the end, and OnReset brings the face back
 * from any point. SetSoldier has to come before the face has turned, because Update reads type and
 * star at that moment.
 */
#include "legacy/ui/ZhaoMuItem.h"

#include <algorithm>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Haptics.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "legacy/merge/MergeCards.h"
#include "legacy/merge/OldHeroType.h"
#include "shell/SoundControl.h"

namespace siege::legacy::ui {

namespace {

// A turn about the vertical axis, drawn flat: the width shrinks as it turns.
void Turn(engine::GameObject* o, float degrees) {
  if (!o) return;
  // Full width at 0 degrees, half at 45, none from 90 on.
  if (auto* rt = o->GetComponent<engine::RectTransform>())
    rt->localScale.x = std::max(0.0f, 1.0f - std::clamp(degrees, 0.0f, 90.0f) / 90.0f);
}

}  // namespace

void ZhaoMuItem::Awake() {
  if (engine::Image* a = ima_ani.Get()) a->GetGameObject()->SetActive(false);
  engine::Handle<ZhaoMuItem> self(this);
  if (engine::Button* b = zhaomu.Get()) b->onClick.AddListener([self] {
      if (ZhaoMuItem* s = self.Get()) s->OnClick();
    });
}

void ZhaoMuItem::SetSoldier(int type, int star) {
  type_ = type;
  star_ = star;
}

void ZhaoMuItem::OnClick() {
  // A tap during the flip must not restart the clock.
  if (Flipping()) return;
  if (engine::Button* b = zhaomu.Get()) b->interactable = false;
  if (engine::Image* a = ima_ani.Get()) a->GetGameObject()->SetActive(!spr_ani.empty());
  t_ = 0;
  turned_ = false;
}

void ZhaoMuItem::Update() {
  if (!Flipping()) return;
  t_ += GetEngine().Time().DeltaTime();
  const int frames = static_cast<int>(spr_ani.size());
  if (engine::Image* a = ima_ani.Get()) {
    // No frame for this time means the animation image is hidden while the turn goes on.
    const std::optional<int> f = ZhaoMuFlip::FrameAt(frames, t_);
    a->GetGameObject()->SetActive(f.has_value());
    if (f) a->sprite = spr_ani[static_cast<size_t>(*f)];
  }
  engine::GameObject* face = zhaomu ? zhaomu->GetGameObject() : nullptr;
  Turn(face, ZhaoMuFlip::kFaceAngle * std::min(1.0f, t_ / ZhaoMuFlip::kFaceTurnSeconds));
  // The flag makes the swap of sides, the pulse and the sound happen once per flip, even if one
  // long frame jumps past the whole turn.
  if (!turned_ && t_ >= ZhaoMuFlip::kFaceTurnSeconds) {
    turned_ = true;
    engine::IHaptics::Current().Pulse(engine::HapticImpact::Medium);
    if (shell::SoundControl* sound = shell::SoundControl::InstanceOrNull()) sound->PlayOneShot("Card");
    if (face) face->SetActive(false);
    if (engine::GameObject* f = from.Get()) f->SetActive(true);
    if (const auto info = SoldierTypeInfoOf(type_)) {
      if (engine::Image* p = picture.Get()) p->sprite = "merge_soldier_" + std::to_string(type_);
      // Star 0 uses the recruit name alone; star 1 gives the card name followed by LV2.
      if (engine::Text* n = name.Get())
        n->text = star_ == 0 ? info->recruitName : std::string(info->cardName) + " LV" + std::to_string(star_ + 1);
      if (engine::Text* d = desc.Get()) d->text = info->desc;
    }
  }
  // The soldier side turns in over the last 0.1 s.
  const float in = (t_ - ZhaoMuFlip::kFaceTurnSeconds) / ZhaoMuFlip::kBackTurnSeconds;
  if (turned_) Turn(from.Get(), ZhaoMuFlip::kFaceAngle * (1.0f - std::clamp(in, 0.0f, 1.0f)));
  const float animation = frames > 0 ? ZhaoMuFlip::FrameSeconds(frames) * static_cast<float>(frames) : 0.0f;
  // Waits for the longer of the frames and the two turns. The face stays hidden afterwards, until
  // OnReset.
  if (t_ >= std::max(animation, ZhaoMuFlip::kFaceTurnSeconds + ZhaoMuFlip::kBackTurnSeconds)) {
    t_ = -1;
    if (engine::Button* b = zhaomu.Get()) b->interactable = true;
  }
}

void ZhaoMuItem::OnReset() {
  t_ = -1;
  turned_ = false;
  if (engine::Button* b = zhaomu.Get()) {
    b->interactable = true;
    b->GetGameObject()->SetActive(true);
    Turn(b->GetGameObject(), 0);
  }
  if (engine::GameObject* f = from.Get()) {
    Turn(f, 0);
    f->SetActive(false);
  }
  if (engine::Image* p = picture.Get()) p->sprite.clear();
}

}  // namespace siege::legacy::ui
