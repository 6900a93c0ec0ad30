#pragma once

namespace siege::engine {
class Button;
class ViewManager;
}  // namespace siege::engine

namespace siege::shell {

// The story's screens: the chapter-arrival dialogue on the home page, the
// dialogue before a branch fight, the story map and the biography popup.
struct StoryScreens {
  static constexpr const char* MainDialoguePopup = "主线剧情对话框";
  static constexpr const char* BranchDialoguePopup = "支线剧情对话框";

  static void Register(engine::ViewManager& views);
  static void EnsureRegistered();
  // Fills the home page's story seams and the battle's branch dialogue.
  static void Install();
  // The progress fill and percentage under the home page's story button.
  static void AttachProgress(engine::Button& storyButton);
};

}  // namespace siege::shell
