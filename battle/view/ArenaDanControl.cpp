/*
 * Shows a RankDan value as a badge of frame, emblem and stars. Build creates the parts once and
 * stores them in the component's arrays; SetDanEffect then switches those stored objects on or off
 * and swaps the emblem sprite. Null entries are skipped, so a badge with unfilled slots can still
 * be updated. ShownStars reads the result back from the objects' own active state.
 */
#include "battle/view/ArenaDanControl.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "battle/data/ExpeditionConfig.h"
#include "battle/data/records/RankDanData.h"
#include "battle/view/ArenaArt.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/ui/WidgetBuilder.h"

namespace siege::battle {

// The strongest dan is singled out because the formula gives at least one star: a value of 7 is
// tier 1 with 7 % 5 + 1 = 3 stars.
int ArenaDanControl::StarCount(RankDan dan) {
  return dan == RankDan::最强王者 ? 0 : static_cast<int>(dan) % 5 + 1;
}

std::optional<std::string> ArenaDanControl::EmblemSprite(RankDan dan) {
  try {
    if (const RankDanData* row = ExpeditionConfig::GetDanData(dan))
      return economy::PlayerAssetsManager::Instance().GetIcon(std::string_view(row->rankName));
  } catch (const std::exception& e) {
    // A failed table read is logged and ends as nullopt, so SetDanEffect still goes on to set the
    // frame and stars.
    engine::Log::Error(std::string("段位表读取错误：") + e.what());
  }
  return std::nullopt;
}

void ArenaDanControl::SetDanEffect(RankDan dan) {
  // No emblem rather than the last dan's when the sprite is missing.
  if (image_Dan) image_Dan->sprite = EmblemSprite(dan).value_or("");
  const int tier = Tier(dan);
  // One frame at most stays active; a tier outside 0 to 7 would hide them all.
  for (int i = 0; i < kTiers; ++i)
    if (danObjs[static_cast<size_t>(i)]) danObjs[static_cast<size_t>(i)]->SetActive(i == tier);
  const int stars = StarCount(dan);
  for (int i = 0; i < kStars; ++i)
    if (starObjs[static_cast<size_t>(i)]) starObjs[static_cast<size_t>(i)]->SetActive(i < stars);
  // The stars shown sit centred under the emblem.
  const auto* own = GetComponent<engine::RectTransform>();
  // With a badge 200 wide, stars 40 wide and 3 lit, x becomes 40, 80 and 120. Dividing by 2.0f
  // keeps the half star that an odd count needs.
  for (int i = 0; own && i < stars; ++i)
    if (engine::GameObject* star = starObjs[static_cast<size_t>(i)])
      if (auto* rt = star->GetComponent<engine::RectTransform>())
        rt->anchoredPosition.x = own->sizeDelta.x / 2 + rt->sizeDelta.x * (static_cast<float>(i) - stars / 2.0f);
}

int ArenaDanControl::ShownStars() const {
  int n = 0;
  for (const engine::GameObject* s : starObjs) n += s && s->ActiveSelf() ? 1 : 0;
  return n;
}

ArenaDanControl* ArenaDanControl::Build(engine::GameObject* parent, const std::string& name,
                                        const engine::RectF& rect) {
  ArenaArt::Register();
  using engine::WidgetBuilder;
  engine::GameObject* root = WidgetBuilder::MakePanel(parent, name, rect);
  auto* badge = root->AddComponent<ArenaDanControl>();
  // The emblem takes the top four fifths, the stars the rest.
  const float side = std::min(rect.w, rect.h * 0.8f);
  const engine::RectF emblem{(rect.w - side) / 2, 0, side, side};
  for (int i = 0; i < kTiers; ++i) {
    engine::Image* frame = WidgetBuilder::AddImage(root, "Tier" + std::to_string(i), ArenaArt::FrameSprite(i), emblem);
    frame->raycastTarget = false;
    badge->danObjs[static_cast<size_t>(i)] = frame->GetGameObject();
  }
  badge->image_Dan = WidgetBuilder::AddImage(root, "Dan", "", emblem.Inset(side * 0.12f));
  badge->image_Dan->raycastTarget = false;
  // Stars start at nine tenths of the emblem's side, overlapping its lowest tenth. A 200 by 100
  // rect gives side 80, star size min(28, 40) = 28 and x0 = 30.
  const float star = std::min(rect.h - side * 0.9f, rect.w / kStars);
  const float x0 = (rect.w - star * kStars) / 2;
  for (int i = 0; i < kStars; ++i) {
    engine::Image* s = WidgetBuilder::AddImage(root, "Star" + std::to_string(i), "icon_star",
                                               {x0 + star * static_cast<float>(i), side * 0.9f, star, star});
    s->raycastTarget = false;
    badge->starObjs[static_cast<size_t>(i)] = s->GetGameObject();
  }
  return badge;
}

}  // namespace siege::battle
