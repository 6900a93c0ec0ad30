/*
 * Draws the strip of level dots around the current level and names the next feature to unlock.
 * Rebuild clears the container, creates the dots and gives each its level and look, while each dot
 * writes its own number in Init, which therefore has to run after the level is set. First decides
 * where the strip begins, and both the dots and the progress fill depend on it. The unlock bar
 * works separately from a sorted goal list.
 */
#include "shell/home/LevelIndicatorPanel.h"

#include <algorithm>

#include "core/ValueControl.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"

namespace siege::shell {

void LevelIndicator::Init() {
  if (engine::Text* t = levelText.Get()) t->text = std::to_string(level);
}

// A new dot starts as not highlighted, so a first call with false returns early and leaves the
// prefab's own sprite in place.
void LevelIndicator::SetHighlighted(bool value) {
  if (value == highlighted_) return;
  highlighted_ = value;
  engine::Image* image = backgroundImage.Get();
  if (!image) return;
  image->sprite = value ? highlight : normal;
  if (value)
    if (auto* rt = image->GetComponent<engine::RectTransform>()) rt->sizeDelta = highlightSize;
}

void LevelIndicator::SetGray(bool value) {
  if (value == gray_) return;
  gray_ = value;
  if (engine::Image* image = backgroundImage.Get()) image->grey = value;
}

// With 11 visible levels, level 20 gives 20 - 5 = 15, so the strip starts at 16; level 3 would
// give -2 and is held at 0, so it starts at 1.
int LevelIndicatorPanel::First(int gameLevel, int visibleLevels) {
  return std::max(gameLevel - visibleLevels / 2, 0);
}

// Level 1 is an empty bar instead of 1/11. With 11 visible levels, level 3 gives 3/11, and from
// level 5 on the value stays at 5/11 because First moves along with the level.
float LevelIndicatorPanel::Fill(int gameLevel, int visibleLevels) {
  if (gameLevel == 1) return 0;
  return float(gameLevel - First(gameLevel, visibleLevels)) / float(visibleLevels);
}

void LevelIndicatorPanel::Rebuild() {
  engine::GameObject* box = container.Get();
  if (!box) return;
  // Going from the last child down keeps the remaining indexes valid even if a destroyed child
  // leaves the list at once.
  for (int i = box->ChildCount() - 1; i >= 0; --i) GetEngine().Destroy(box->GetChild(i));
  const int g = core::ValueControl::GameLevel();
  const int first = First(g, visibleLevels);
  // One dot fewer than visibleLevels: 11 gives ten dots, the first at x = 0 and the tenth at 9 *
  // 96 = 864.
  for (int i = 1; i <= visibleLevels - 1; ++i) {
    engine::GameObject* dot = indicatorPrefab ? GetEngine().Instantiate(indicatorPrefab, box) : nullptr;
    LevelIndicator* indicator = dot ? dot->GetComponent<LevelIndicator>() : nullptr;
    if (!indicator) continue;
    if (auto* rt = dot->GetComponent<engine::RectTransform>()) rt->anchoredPosition.x = spacing * (i - 1);
    indicator->level = first + i;
    indicator->SetHighlighted(indicator->level == g);
    indicator->SetGray(indicator->level > g);
  }
  if (engine::Image* fill = m_progressIcon.Get()) fill->fillAmount = Fill(g, visibleLevels);
}

std::string MuBiaoGan::Goal::GetFullText() const { return "通过" + std::to_string(level) + "关解锁" + text; }

MuBiaoGan::MuBiaoGan() {
  _goals = {{core::ValueControl::LevelActivityUnlock, "挑战"},
            {core::ValueControl::LevelUnlockArena, "竞技场"}};
  // NextGoal returns the first match, so the list must be ascending by level; the stable sort
  // keeps goals of equal level in the order listed above.
  std::stable_sort(_goals.begin(), _goals.end(),
                   [](const Goal& a, const Goal& b) { return a.level < b.level; });
}

const MuBiaoGan::Goal* MuBiaoGan::NextGoal(const std::vector<Goal>& goals, int gameLevel) {
  // A goal stays named until its feature opens (the level is cleared).
  for (const Goal& goal : goals)
    if (gameLevel <= goal.level) return &goal;
  return nullptr;
}

void MuBiaoGan::OnDesc() {
  const Goal* goal = NextGoal(_goals, core::ValueControl::GameLevel());
  if (!goal) {
    GetGameObject()->SetActive(false);
    return;
  }
  if (engine::Text* t = desc.Get()) t->text = goal->GetFullText();
}

}  // namespace siege::shell
