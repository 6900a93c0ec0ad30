/*
 * Defines the result screens' two shared colours and wraps the engine's button builder so that a
 * button also plays the click sound.
 */
#include "battle/result/ResultUi.h"

#include "battle/data/BattleFeedback.h"
#include "engine/Button.h"
#include "engine/GameObject.h"

namespace siege::battle {

const engine::Color ResultUi::kGold = engine::Color::Rgb(0xFFE9A8);
const engine::Color ResultUi::kInk = engine::Color::Rgb(0x5E3A1C);

engine::Button* ResultUi::AddButton(engine::GameObject* parent, const std::string& name,
                                    const std::string& sprite, const engine::RectF& rect,
                                    const std::string& label, std::function<void()> onClick) {
  return WidgetBuilder::AddButton(
      parent, name, sprite, rect, label, std::move(onClick), [](engine::GameObject* o) {
        // The sound is a listener of its own, so a button built with a null onClick, such as the
        // reward popup's confirm, still has it.
        o->GetComponent<engine::Button>()->onClick.AddListener([] { BattleFeedback::PlayOneShot("dianji"); });
      });
}

}  // namespace siege::battle
