#pragma once

#include <optional>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Text.h"
#include "engine/Toggle.h"

namespace siege::shell {

// Recolours a toggle's label and its outline when the toggle changes; each
// colour only when set. The state at start is left as laid out.
class ToggleTextColor : public engine::Component {
 public:
  std::optional<engine::Color> 选中颜色, 取消颜色, 选中描边, 取消描边;
  engine::Handle<engine::Text> text;
  engine::Handle<engine::Toggle> toggle;

  void Awake() override;
  void OnDestroy() override;

 private:
  void Apply(bool on);
  int listener_ = 0;
};

}  // namespace siege::shell
