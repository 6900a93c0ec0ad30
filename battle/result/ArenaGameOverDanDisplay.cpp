/*
 * Works out and draws how a match moved the player's dan score. SetDanProgress looks up the dan
 * rows of beforeScore and score, makes a Span from the new dan and hands it to ScoreText and
 * Progress, which depend on their arguments alone; SetFillAmount then puts the results into the
 * bars. Build creates the widgets and stores them in the fields that SetDanProgress fills. Both
 * scores have to be set before Start runs, since Start calls SetDanProgress.
 */
#include "battle/result/ArenaGameOverDanDisplay.h"

#include <algorithm>
#include <exception>
#include <string>

#include "battle/data/ExpeditionConfig.h"
#include "battle/data/records/RankDanData.h"
#include "battle/result/ResultUi.h"
#include "battle/view/ArenaDanControl.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"

namespace siege::battle {

namespace {

// The part of the span a score has reached, 0 to 1. A span with nothing to
// fill (the top dan, equal or reversed ends) is full from its low end on.
float Reached(int value, const ArenaGameOverDanDisplay::Span& span) {
  if (span.top || span.hi <= span.lo) return value >= span.lo ? 1.f : 0.f;
  // In a span of 100 to 300 a score of 150 gives 50 / 200 = 0.25. Doubles keep the subtraction
  // from overflowing int, and the clamp holds scores outside the span at 0 or 1.
  const double d = static_cast<double>(span.hi) - span.lo;
  return static_cast<float>(std::clamp((static_cast<double>(value) - span.lo) / d, 0.0, 1.0));
}

}  // namespace

// The bars overlap, so each amount is measured from the same end. Span 100 to 300: going from 150
// to 250 gives blue 0.25 and green 0.75, and the green left visible is the 0.5 gained; going from
// 250 to 150 gives blue 0.25 and red 0.75. Equal scores take the second return, where blue covers
// red exactly.
ArenaGameOverDanDisplay::Fills ArenaGameOverDanDisplay::Progress(int before, int after, Span span,
                                                                 bool beforeLower) {
  if (before < after) return {beforeLower ? 0.f : Reached(before, span), Reached(after, span), 0.f};
  return {Reached(after, span), 0.f, Reached(before, span)};
}

// In a span of 100 to 300 a score of 150 reads "50 / 200".
std::string ArenaGameOverDanDisplay::ScoreText(int score, Span span) {
  if (span.top) return std::to_string(score);
  return std::to_string(static_cast<long long>(score) - span.lo) + " / " +
         std::to_string(static_cast<long long>(span.hi) - span.lo);
}

void ArenaGameOverDanDisplay::SetFillAmount(float value1, float value2, float value3) {
  if (image_Blue) image_Blue->fillAmount = value1;
  if (image_Green) image_Green->fillAmount = value2;
  if (image_Red) image_Red->fillAmount = value3;
}

void ArenaGameOverDanDisplay::SetDanProgress() {
  const RankDanData* now = nullptr;
  const RankDanData* was = nullptr;
  const RankDanData* next = nullptr;
  // The pointers are set one by one, so when a later lookup throws, the rows already found are
  // still used; without next, the dan is shown as the top one.
  try {
    now = ExpeditionConfig::GetDanData(score);
    was = ExpeditionConfig::GetDanData(beforeScore);
    // The next dan is the enum value plus one, so the RankDan values have to stay consecutive.
    if (now && now->RankDan != RankDan::最强王者)
      next = ExpeditionConfig::GetDanData(static_cast<RankDan>(static_cast<int>(now->RankDan) + 1));
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("段位表读取错误：") + e.what());
  }
  // Without a row for the new score the widgets keep what they held.
  if (now == nullptr) {
    engine::Log::Error("竞技场段位缺失：" + std::to_string(score));
    return;
  }
  // The strongest dan has no next row: its own badge stands on both sides.
  const RankDan right = next ? next->RankDan : now->RankDan;
  if (arenaDanControlLeft) arenaDanControlLeft->SetDanEffect(now->RankDan);
  if (arenaDanControlRight) arenaDanControlRight->SetDanEffect(right);
  if (text_DanNameLeft) text_DanNameLeft->text = RankDanName(now->RankDan);
  if (text_DanNameRight) text_DanNameRight->text = RankDanName(right);

  const Span span{now->lowestScore, now->highestScore, next == nullptr};
  if (text_Score) text_Score->text = ScoreText(score, span);
  const bool beforeLower = was && was->RankDan < now->RankDan;
  const Fills f = Progress(beforeScore, score, span, beforeLower);
  SetFillAmount(f.blue, f.green, f.red);
}

ArenaGameOverDanDisplay* ArenaGameOverDanDisplay::Build(engine::GameObject* parent, const engine::RectF& rect) {
  engine::GameObject* root = ResultUi::MakePanel(parent, "ArenaGameOverDanDisplay", rect);
  auto* display = root->AddComponent<ArenaGameOverDanDisplay>();
  // In a rect 800 wide the bars start at 150 and are 800 - 260 - 40 = 500 wide, 20 clear of either
  // badge.
  constexpr float kBadge = 130, kName = 44;
  display->arenaDanControlLeft = ArenaDanControl::Build(root, "DanLeft", {0, 0, kBadge, kBadge});
  display->arenaDanControlRight = ArenaDanControl::Build(root, "DanRight", {rect.w - kBadge, 0, kBadge, kBadge});
  auto name = [&](const char* id, float x) {
    engine::Text* t = ResultUi::AddText(root, id, "", 34, {x - 20, kBadge, kBadge + 40, kName},
                                        engine::TextAnchor::MiddleCenter, ResultUi::kInk);
    t->bold = true;
    t->outline.reset();
    return t;
  };
  display->text_DanNameLeft = name("DanNameLeft", 0);
  display->text_DanNameRight = name("DanNameRight", rect.w - kBadge);

  // The bars lie over each other: red and green behind, blue in front.
  const engine::RectF bar{kBadge + 20, 44, rect.w - 2 * kBadge - 40, 46};
  engine::Image* back = ResultUi::AddImage(root, "BarBack", "bar_bg", bar);
  back->raycastTarget = false;
  auto fill = [&](const char* id, const char* sprite) {
    engine::Image* i = ResultUi::AddImage(root, id, sprite, bar);
    i->fillMethod = engine::FillMethod::Horizontal;
    i->fillAmount = 0;
    i->raycastTarget = false;
    return i;
  };
  // Blue is added last so that it lies in front.
  display->image_Red = fill("Red", "bar_red");
  display->image_Green = fill("Green", "bar_green");
  display->image_Blue = fill("Blue", "bar_blue");
  display->text_Score = ResultUi::AddText(root, "Score", "", 34, {bar.x, bar.Bottom() + 6, bar.w, 50},
                                          engine::TextAnchor::MiddleCenter, ResultUi::kInk);
  display->text_Score->bold = true;
  display->text_Score->outline.reset();
  root->SetActive(false);
  return display;
}

}  // namespace siege::battle
