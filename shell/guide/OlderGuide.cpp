/*
 * Assembles the merge-screen guide: a hidden panel with its step pages, a tap-through continue
 * button and a skip button, plus a controller that is given the panel. The buttons reach the guide
 * through a checked handle, and a hook passes its open state to the merge frame.
 */
#include "shell/guide/OlderGuide.h"

#include <string>

#include "campaign/guide/Guide.h"
#include "campaign/guide/GuideManger.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "shell/ShellUi.h"
#include "shell/UIChuanTou.h"
#include "shell/home/MergeUI.h"

namespace siege::shell {

void OlderGuide::Install(engine::GameObject* root) {
  engine::GameObject* holder = engine::GameObject::Create(ObjectName, root);
  engine::GameObject* panel = ShellUi::MakePanel(holder, "pannel_guide", {0, 0, 1080, 1920});
  auto* guide = panel->AddComponent<campaign::Guide>();
  // The continue button lies over the hole and lets the tap through to the button below.
  engine::GameObject* through = ShellUi::MakePanel(panel, "btn_shengtou", {0, 0, 10, 10});
  through->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0);
  engine::Handle<campaign::Guide> g(guide);
  through->AddComponent<UIChuanTou>()->onClick.AddListener([g] {
    if (campaign::Guide* s = g.Get()) s->OnContinue();
  });
  guide->btn_shengtou = through;
  guide->btn_skill = ShellUi::AddButton(panel, "btn_skill", "btn_grey", {820, 120, 220, 90}, "跳过", [g] {
                       if (campaign::Guide* s = g.Get()) s->OnSkip();
                     })->GetGameObject();
  // Step -1 is named guide__1, and 0 to 9 become guide_0 to guide_9. The pages start hidden and
  // are filed under their step number.
  for (int step = -1; step <= 9; ++step) {
    const std::string name = step < 0 ? "guide__1" : "guide_" + std::to_string(step);
    engine::GameObject* o = ShellUi::MakePanel(panel, name, {0, 0, 1080, 1920});
    o->SetActive(false);
    guide->steps[step] = o;
  }
  panel->SetActive(false);
  // The controller sits on the holder, not the panel, so hiding the panel does not deactivate it.
  auto* controller = holder->AddComponent<campaign::GuideManger>();
  controller->pannel_guide = panel;
  campaign::Guide::OpenTwoUiHook() = [](bool open) {
    // The frame is looked up on each call, and the flag is dropped when there is none.
    if (MergeUI* frame = MergeUI::GetInstance()) frame->isOpenTwoUI = open;
  };
}

}  // namespace siege::shell
