#include "campaign/story/BranchDialoguePlotManager.h"

#include "economy/PlayerAssetsManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"

namespace siege::campaign {

namespace {

// Widgets left unset arrive as null and are skipped.
void Show(engine::Component* widget, bool visible) {
  if (widget) widget->GetGameObject()->SetActive(visible);
}

}  // namespace

void BranchDialoguePlotManager::SetPlotData(const std::vector<std::string>& plotDatas) {
  lines_ = plotDatas;
  index = 0;
  if (!HasLine(0)) {
    End();
    return;
  }
  SetText(lines_[0]);
  ShowSpeaker(true);
  HookContinue();
}

void BranchDialoguePlotManager::OnContinue() {
  if (!HasLine(index + 1)) {
    End();
    return;
  }
  ++index;
  SetText(lines_[static_cast<size_t>(index)]);
  ShowSpeaker(false);
}

void BranchDialoguePlotManager::ShowSpeaker(bool isLeft) {
  // A row lists one hero per line; a short list shows the line without a face.
  if (index < static_cast<int>(heroTypes.size())) {
    ShowImage(isLeft, heroTypes[static_cast<size_t>(index)]);
    return;
  }
  Show(image_Left.Get(), false);
  Show(image_Right.Get(), false);
  Show(text_Left.Get(), false);
  Show(text_Right.Get(), false);
}

void BranchDialoguePlotManager::ShowImage(bool isLeft, HeroType heroType) {
  engine::Image* shown = (isLeft ? image_Left : image_Right).Get();
  Show(image_Left.Get(), isLeft);
  Show(image_Right.Get(), !isLeft);
  Show(text_Left.Get(), isLeft);
  Show(text_Right.Get(), !isLeft);
  if (shown)
    shown->sprite =
        economy::PlayerAssetsManager::Instance().GetLeftDialogueIcon(static_cast<int>(heroType)).value_or("");
  if (engine::Text* name = (isLeft ? text_Left : text_Right).Get()) name->text = HeroTypeName(heroType);
}

}  // namespace siege::campaign
