#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Text.h"

namespace siege::shell {

// The short transition scene: shows the next tip and goes home at once.
class LoadingUI : public engine::Component {
 public:
  static constexpr std::array<const char*, 4> PopupContents{
      "强化技能可以得到更好的游戏体验", "不要一味的升级，尝试尝试快攻", "可以通过商店免费获得碎片",
      "可以通过看广告快速获得"};
  // Index of the next tip; lives for the whole process.
  static inline int page = 0;

  engine::Handle<engine::Text> TextContent;

  void Start() override;
  void SetViewBottomString();
};

}  // namespace siege::shell
