#include "battle/units/HeroHpUIMgr.h"

#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Engine.h"

namespace siege::battle {
namespace {

// A hero's bar shows only while the point over its head lies in the camera's view.
TEST(HeroHpBar, ShownOnlyInsideTheView) {
  struct Case {
    const char* name;
    engine::Vec3 hero;
    bool shown;
  };
  // The camera looks straight down on the origin: 10 units up and down, 5.625 to the sides.
  const Case cases[] = {{"in the middle", {0, 0, 0}, true},
                        {"left of the screen", {-6, 0, 0}, false},
                        {"right of the screen", {6, 0, 0}, false},
                        {"beyond the top", {0, 0, 11}, false}};
  engine::Engine world;
  auto* bar = world.CreateObject("bar")->AddComponent<HeroHpUIMgr>();
  engine::Camera camera;
  EXPECT_FALSE(bar->IsShownOn(camera)) << "not placed yet";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bar->UpdateHUD(c.hero, 4);
    EXPECT_EQ(bar->IsShownOn(camera), c.shown);
  }
}

}  // namespace
}  // namespace siege::battle
