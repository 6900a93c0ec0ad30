/*
 * Draws a dan as a badge of layered images: a frame per tier, one picture over them and a row of
 * stars. Build creates the images once and keeps handles to them; SetDanEffect then toggles frames
 * and stars and swaps the picture, so one badge can be switched from dan to dan. The two free
 * functions handle reward cells in the same way, with RewardRow laying them out and ShowRewards
 * filling or hiding them.
 */
#include "shell/arena/ArenaDanControl.h"

#include <string>

#include "arena/DanBadge.h"
#include "economy/ArenaRewardItem.h"
#include "economy/rewards/RewardItem.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "shell/ShellUi.h"
#include "shell/arena/ArenaArt.h"
#include "shell/heroes/HeroArt.h"
#include "shell/rewards/RewardPopups.h"

namespace siege::shell {

ArenaDanControl* ArenaDanControl::Build(engine::GameObject* parent, const std::string& name,
                                        const engine::RectF& rect) {
  ArenaArt::Register();
  HeroArt::Register();
  engine::GameObject* root = ShellUi::MakePanel(parent, name, rect);
  auto* badge = root->AddComponent<ArenaDanControl>();
  // The art is a centred square on the shorter side: a rect of 220 by 200 gives s = 200, x = 10
  // and y = 0.
  const float s = std::min(rect.w, rect.h), x = (rect.w - s) / 2, y = (rect.h - s) / 2;
  for (int t = 0; t < kTiers; ++t) {
    engine::Image* frame =
        ShellUi::AddImage(root, "danObj" + std::to_string(t), "dan_frame_" + std::to_string(t), {x, y, s, s});
    frame->raycastTarget = false;
    badge->danObjs.emplace_back(frame->GetGameObject());
  }
  badge->image_Dan =
      ShellUi::AddImage(root, "image_Dan", "青铜", {x + s * 0.1f, y + s * 0.04f, s * 0.8f, s * 0.8f});
  badge->image_Dan->raycastTarget = false;
  // Five stars of a fifth of s span the square exactly: for s = 220 a star is 44 wide and the row
  // 220.
  const float star = s * 0.2f, left = rect.w / 2 - star * kStars / 2;
  for (int i = 0; i < kStars; ++i) {
    engine::Image* st = ShellUi::AddImage(root, "star" + std::to_string(i), HeroArt::StarSprite(1),
                                          {left + star * float(i), y + s - star, star, star});
    st->raycastTarget = false;
    badge->starObjs.emplace_back(st->GetGameObject());
  }
  badge->SetDanEffect(battle::RankDan::青铜1);
  return badge;
}

void ArenaDanControl::SetDanEffect(battle::RankDan rankDan) {
  const arena::DanBadge look = arena::DanBadge::Of(rankDan);
  // A look without a sprite leaves the previous picture in place.
  if (engine::Image* image = image_Dan.Get(); image && look.sprite) image->sprite = *look.sprite;
  for (size_t t = 0; t < danObjs.size(); ++t)
    if (engine::GameObject* o = danObjs[t].Get()) o->SetActive(static_cast<int>(t) == look.tier);
  for (size_t i = 0; i < starObjs.size(); ++i)
    if (engine::GameObject* o = starObjs[i].Get()) o->SetActive(static_cast<int>(i) < look.stars);
  // The stars shown sit centred under the badge.
  const int shown = ShownStars();
  // The active stars are the first ones in starObjs, so counting up to shown reaches just those.
  // With a width of 220, stars of 44 and three shown, x becomes 44, 88 and 132.
  auto* own = GetComponent<engine::RectTransform>();
  for (int i = 0; own && i < shown; ++i)
    if (engine::GameObject* o = starObjs[size_t(i)].Get())
      if (auto* rt = o->GetComponent<engine::RectTransform>())
        rt->anchoredPosition.x = own->sizeDelta.x / 2 + rt->sizeDelta.x * (float(i) - float(shown) / 2);
}

// Reads each star's own flag, so the count does not depend on whether the badge itself is visible.
int ArenaDanControl::ShownStars() const {
  int n = 0;
  for (const auto& s : starObjs)
    if (const engine::GameObject* o = s.Get()) n += o->ActiveSelf();
  return n;
}

void ShowRewards(const std::vector<engine::Handle<economy::RewardItem>>& views,
                 const std::vector<economy::ArenaRewardItem>& rewards) {
  for (size_t i = 0; i < views.size(); ++i) {
    economy::RewardItem* view = views[i].Get();
    if (!view) continue;
    view->GetGameObject()->SetActive(i < rewards.size());
    if (i < rewards.size()) view->UpdateRewardItem(rewards[i].ToBonus());
  }
}

std::vector<engine::Handle<economy::RewardItem>> RewardRow(engine::GameObject* parent, int count, float x,
                                                           float y, float cellWidth) {
  std::vector<engine::Handle<economy::RewardItem>> views;
  // Cells are scaled against a width of 200: a cellWidth of 150 gives 0.75 and a step of 166, gap
  // included.
  const float scale = cellWidth / 200;
  for (int i = 0; i < count; ++i) {
    economy::RewardItem* cell = RewardPopups::BuildCell(parent);
    auto* rt = cell->GetComponent<engine::RectTransform>();
    rt->anchoredPosition = {x + float(i) * (cellWidth + 16), -y};
    rt->localScale = {scale, scale};
    views.emplace_back(cell);
  }
  return views;
}

}  // namespace siege::shell
