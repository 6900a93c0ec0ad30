/*
 * Works out what the merge screen's cards display: the buttons and texts of a new-soldier card,
 * the flip frame due at a given time, and a one-second countdown that restarts itself.
 */
#include "legacy/merge/MergeCards.h"

#include <cmath>

#include "legacy/merge/OldHeroType.h"

namespace siege::legacy {

void NewCardState::OnSetCard(int index, bool isGameLevel, int gameLevel) {
  herotype = index;
  // Level 2 wins over isGameLevel: even a level find shows the ad-unlock text there, with
  // btn_close and without btn_ads.
  const bool levelFind = gameLevel != 2 && isGameLevel;
  if (gameLevel == 2) btn_closeall = false;
  log = levelFind ? kLevelFindLog : kAdUnlockLog;
  btn_close = !levelFind;
  Image_f = !levelFind;
  btn_ads = levelFind;
  Image_t = levelFind;
  GetHeroTypeToImage(index);
}

bool NewCardState::GetHeroTypeToImage(int i) {
  const std::optional<SoldierTypeInfo> info = SoldierTypeInfoOf(i);
  if (!info) return false;
  name = info->cardName;
  desc = info->desc;
  picture = info->picture;
  return true;
}

float ZhaoMuFlip::FrameSeconds(int frames) {
  if (frames <= 0) return 0;
  // One frame would divide by zero: it simply shows for the whole animation.
  return frames == 1 ? kAnimationSeconds : kAnimationSeconds / static_cast<float>(frames - 1);
}

std::optional<int> ZhaoMuFlip::FrameAt(int frames, float t) {
  const float each = FrameSeconds(frames);
  if (frames <= 0 || t < 0) return std::nullopt;
  // With 4 frames each lasts 0.1 s: 0.25 s gives frame 2, while 0.45 s gives 4, past the last
  // index, so none.
  const int i = static_cast<int>(std::floor(t / each));
  if (i >= frames) return std::nullopt;
  return i;
}

void FreeGoldPanel::Tick(float dt) {
  _timer -= dt;
  if (_timer <= 0) _timer = 1.0f;
}

}  // namespace siege::legacy
