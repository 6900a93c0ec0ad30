/*
 * Turns a grade into either a row of stars or a number on a badge. Build makes both forms as
 * siblings under one root and leaves the stars showing; SetGrade then picks one form, hides the
 * other and sets its sprites or text. Tiers and ShowsNumber read the result back from the widgets
 * themselves, not from the stored grade.
 */
#include "shell/heroes/StarDisplay.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "shell/ShellUi.h"
#include "shell/heroes/HeroArt.h"

namespace siege::shell {

StarDisplay* StarDisplay::Build(engine::GameObject* parent, const engine::RectF& rect, float starSize) {
  engine::GameObject* root = ShellUi::MakePanel(parent, "星级展示", rect);
  auto* display = root->AddComponent<StarDisplay>();
  engine::GameObject* stars = ShellUi::MakePanel(root, "星星容器", {0, 0, rect.w, rect.h});
  // The spare width is split between the stars: a width of 300 with stars of 50 leaves (300 - 250)
  // / 4 = 12.5. When the stars do not fit, the gap stays 0 and the row runs past rect.
  const float gap = std::max(0.0f, (rect.w - starSize * kStars) / (kStars - 1));
  for (int i = 0; i < kStars; ++i) {
    engine::Image* star =
        ShellUi::AddImage(stars, "Star" + std::to_string(i), HeroArt::StarSprite(0),
                          {i * (starSize + gap), (rect.h - starSize) / 2, starSize, starSize});
    display->images.emplace_back(star);
  }
  engine::GameObject* number = ShellUi::MakePanel(root, "数字容器", {0, 0, rect.w, rect.h});
  const float badge = std::min(rect.h, rect.w);
  engine::Image* back =
      ShellUi::AddImage(number, "数据背景", "卡片等级背景_q1", {(rect.w - badge) / 2, 0, badge, badge});
  engine::Text* text = ShellUi::AddText(number, "数字等级", "", badge * 0.55f, {0, 0, rect.w, rect.h});
  text->bold = true;
  number->SetActive(false);
  display->星星容器 = stars;
  display->数字容器 = number;
  display->数据背景 = back;
  display->数字等级 = text;
  return display;
}

void StarDisplay::SetGrade(int grade) {
  grade = std::max(grade, 0);
  shownGrade = grade;
  const int count = static_cast<int>(images.size());
  if (count == 0) return;
  // With five stars, grade 7 gives tier 1 and extra 2: the first two stars show tier 2 and the
  // other three tier 1.
  const int tier = grade / count, extra = grade % count;
  // Stars as long as every star has a sprite of its tier; past them a number.
  const bool stars = tier + (extra > 0 ? 1 : 0) < HeroArt::kStarTiers;
  if (engine::GameObject* o = 星星容器.Get()) o->SetActive(stars);
  if (engine::GameObject* o = 数字容器.Get()) o->SetActive(!stars);
  if (stars) {
    for (int i = 0; i < count; ++i)
      if (engine::Image* image = images[static_cast<size_t>(i)].Get())
        image->sprite = HeroArt::StarSprite(i < extra ? tier + 1 : tier);
    return;
  }
  // The badge number is held to 1..5, so tier 6 still uses the q5 sprite.
  if (engine::Image* back = 数据背景.Get())
    back->sprite = "卡片等级背景_q" + std::to_string(std::clamp(tier, 1, 5));
  if (engine::Text* text = 数字等级.Get()) text->text = std::to_string(grade);
}

std::vector<int> StarDisplay::Tiers() const {
  std::vector<int> tiers;
  if (ShowsNumber()) return tiers;
  for (const auto& image : images) {
    const engine::Image* i = image.Get();
    const std::string& s = i ? i->sprite : std::string();
    // The tier is read from the last character of the sprite name, which works for one-digit
    // tiers. A lost image or an empty sprite gives -1.
    tiers.push_back(s.empty() ? -1 : s.back() - '0');
  }
  return tiers;
}

bool StarDisplay::ShowsNumber() const {
  const engine::GameObject* o = 数字容器.Get();
  return o && o->ActiveSelf();
}

}  // namespace siege::shell
