#pragma once

#include <functional>
#include <string>
#include <vector>

namespace siege::shell {

// What the home page opens of features that come later: the branch line, the
// chapter story, the offline income and the sign-in, and what their badges
// ask. Each entry is empty until its feature installs it; an empty entry does
// nothing (its button stays inert) and an empty query answers no.
struct HomeSeams {
  // The branch-line popup, with its transition or without.
  std::function<void(bool animate)> showBranchLine;
  // Plays the story of a chapter; the story calls advance once on its first
  // tap (the page then moves on to the chapter just entered).
  std::function<void(int chapterId, const std::vector<std::string>& lines, std::function<void()> advance)>
      startMainPlot;
  // The story map with the chapters' biography rewards.
  std::function<void()> showStoryMap;
  std::function<void()> showOffline;
  std::function<void()> showSignIn;
  // The tutorial step showing now, 0 for none.
  std::function<int()> showingGuideStep;

  // Badge queries.
  std::function<bool(float percent)> offlineCanShow;
  // The branch line's record of seen new levels is current.
  std::function<bool()> branchSeenIsCurrent;
  std::function<bool()> branchStarRewardClaimable;
  std::function<bool()> passCardRewardUnclaimed;
  // Seconds left on a reward card's cooldown (0 or less: available); empty:
  // the shop's cards are not built yet, so nothing is offered.
  std::function<int(const std::string& cardTitle)> cardCooldownRemaining;

  static HomeSeams& Current();
  // Back to all empty (tests).
  static void Reset();
};

}  // namespace siege::shell
