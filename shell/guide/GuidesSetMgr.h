#pragma once

#include <string>

namespace siege::campaign {
class GuideManager;
}

namespace siege::engine {
class GameObject;
}

namespace siege::shell {

// The menu tutorial's 37 step definitions, added each time the home scene
// starts. Each step waits for the one before it; a few also wait for the
// game state read below.
struct GuidesSetMgr {
  static constexpr int _貂蝉 = 203;  // the hero of steps 14 and 15

  // The first hero of the hero list; set by AddGuides.
  static int HeroId() { return _heroId; }
  // Throws when the hero list is empty: no step is added then, and the
  // machine drops every trigger with its error.
  static void AddGuides(campaign::GuideManager& manager);

  // What the chain waits for outside itself.
  static bool SecondFightOver();
  static bool ThirdFightOver();

  // The texts built from parts.
  static std::string HeroTwoZeroThreeText();
  static std::string SoldierText();
  static std::string BarracksText();

  // Step 6: tops the first hero's fragments up to what its awakening costs.
  static void TopUpFragments(int heroId);

 private:
  static inline int _heroId = 0;
};

// The home scene's tutorial: the step machine, its overlay, the steps added
// on start, and the triggers of the tabs and the camp's play button.
struct HomeGuide {
  static constexpr const char* ObjectName = "GuideManager";
  // root: the home frame (its tabs under "TabGroup"); playButton: the camp
  // page's play button, or nullptr.
  static campaign::GuideManager* Install(engine::GameObject* root, engine::GameObject* playButton);
  // Adds one trigger naming the step to the object.
  static void AddTrigger(engine::GameObject* object, int guidId);
};

}  // namespace siege::shell
