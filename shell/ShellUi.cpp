/*
 * Wraps the general button builder with a setup callback that puts a ButtonAudioMgr on the
 * button's object, so screens built through ShellUi need not add the click sound themselves.
 */
#include "shell/ShellUi.h"

#include "engine/GameObject.h"
#include "shell/ButtonAudioMgr.h"

namespace siege::shell {

engine::Button* ShellUi::AddButton(engine::GameObject* parent, const std::string& name,
                                   const std::string& sprite, const engine::RectF& rect,
                                   const std::string& label, std::function<void()> onClick) {
  return WidgetBuilder::AddButton(parent, name, sprite, rect, label, std::move(onClick),
                                  [](engine::GameObject* o) { o->AddComponent<ButtonAudioMgr>(); });
}

}  // namespace siege::shell
