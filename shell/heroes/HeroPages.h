#pragma once

#include <string>

namespace siege::shell {

// Registers the home pages "武将" (the hero list with the line-up editor and
// the hero detail) and "军事" (the military screen) with the tab group, the
// pictures they draw and, on the current engine, the kept object that runs
// the line-up slots' ad unlocks. The app calls it once at start-up.
void InstallHeroAndMilitaryPages();

// Registers the popups of both screens on the current engine's view manager
// (those not registered yet): the hero detail, "武将觉醒突破结果弹窗" and
// "觉醒突破结果弹窗".
void EnsureHeroAndMilitaryPopups();

// Until the home frame has its tab group: shows the page registered for tab
// over the whole screen, with a way back. False when no page is registered.
bool ShowPagePreview(const std::string& tab);

}  // namespace siege::shell
