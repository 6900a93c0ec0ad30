#pragma once

#include "engine/Component.h"
#include "engine/RectTransform.h"
#include "shell/DeviceModel.h"

namespace siege::shell {

// Moves a layout down on notched phones; no device counts as notched here.
class UpdateUIOffset : public engine::Component {
 public:
  float UIMoveValus = 0;

  void Awake() override {
    if (!DeviceModel::IsBangIPhone()) return;
    if (auto* rt = GetComponent<engine::RectTransform>()) rt->anchoredPosition.y += UIMoveValus;
  }
};

}  // namespace siege::shell
