/*
 * Shows one tip, then requests the home scene.
 */
#include "shell/LoadingUI.h"

#include "engine/Engine.h"

namespace siege::shell {

void LoadingUI::Start() {
  SetViewBottomString();
  GetEngine().Scenes().LoadScene("merge");
}

void LoadingUI::SetViewBottomString() {
  // Wraps before reading: after the fourth tip page is 4, so the next call starts at 0.
  if (page >= static_cast<int>(PopupContents.size()) || page < 0) page = 0;
  if (engine::Text* text = TextContent.Get()) text->text = PopupContents[static_cast<size_t>(page)];
  ++page;
}

}  // namespace siege::shell
