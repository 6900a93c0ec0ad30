#include "campaign/story/MainDialoguePlotManager.h"

#include "engine/Services.h"
#include "engine/SettingsStore.h"

namespace siege::campaign {

bool MainDialoguePlotManager::GetDisplayMainPlot(int chapterID) {
  engine::ISettingsStore* store = engine::Services::Current().store;
  return store && store->GetInt(是否展示过主线剧情 + std::to_string(chapterID), 0) == 1;
}

void MainDialoguePlotManager::SetPlotData(const std::vector<std::string>& plotDatas) {
  lines_ = plotDatas;
  index = 0;
  ShowText(0);
  HookContinue();
}

void MainDialoguePlotManager::ShowText(int i) {
  if (i < 0 || i >= static_cast<int>(lines_.size()) || lines_[static_cast<size_t>(i)].empty()) {
    // Reached by a tap, an empty line closes the dialogue as played: without
    // the flag a one-line chapter would replay at every start and hold back
    // the tutorial steps that wait for it.
    if (!isFirst)
      Finish();
    else
      End();
    return;
  }
  SetText(lines_[static_cast<size_t>(i)]);
}

void MainDialoguePlotManager::OnContinue() {
  // Taps during the 0.4 s wait would skip a line.
  if (busy_) return;
  StartRoutine(Continue());
}

engine::Routine MainDialoguePlotManager::Continue() {
  busy_ = true;
  if (isFirst) {
    isFirst = false;
    if (onFirstTap) onFirstTap();
  }
  if (index + 1 < static_cast<int>(lines_.size())) {
    ++index;
    co_await engine::WaitGameSeconds(kNextLineSeconds);
    ShowText(index);
  } else {
    Finish();
  }
  busy_ = false;
}

void MainDialoguePlotManager::Finish() {
  End();
  if (engine::ISettingsStore* store = engine::Services::Current().store)
    store->SetInt(是否展示过主线剧情 + std::to_string(chapterID), 1);
}

}  // namespace siege::campaign
