#pragma once

namespace siege::campaign {
class GuideManager;
}

namespace siege::engine {
class GameObject;
}

namespace siege::shell {

// The menu tutorial's step definitions, added each time the home scene starts.
// Holds the shop chain for now (the shop tab, the free draw and closing its
// chest); the other steps join as their screens come.
struct GuidesSetMgr {
  static void AddGuides(campaign::GuideManager& manager);
};

// The home scene's tutorial: the step machine, its overlay, and the steps added on start.
struct HomeGuide {
  static constexpr const char* ObjectName = "GuideManager";
  // shopTab: the shop tab when it has a page to lead to, else nullptr.
  static campaign::GuideManager* Install(engine::GameObject* root, engine::GameObject* shopTab);
};

}  // namespace siege::shell
