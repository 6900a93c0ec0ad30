#pragma once

#include "engine/Vec2.h"

namespace siege::engine {
class Engine;
class GameObject;
}  // namespace siege::engine

namespace siege::shell {

class SectionItem;

// Builds the home scene "merge": the frame, the camp page with the chapter
// map, the other pages registered by tab title, the currency bar, the bottom
// tabs and the scene's dialog host.
struct HomeLayout {
  // Tab titles, left to right.
  static constexpr const char* kShop = "商店";
  static constexpr const char* kHero = "武将";
  static constexpr const char* kCamp = "主城";
  static constexpr const char* kMilitary = "军事";
  static constexpr const char* kArena = "竞技场";

  static void Build(engine::Engine& engine);
  // One level node of a chapter page, centred at `at` (the branch popup's pages use it too).
  static SectionItem* BuildNode(engine::GameObject* page, int index, engine::Vec2 at);
};

}  // namespace siege::shell
