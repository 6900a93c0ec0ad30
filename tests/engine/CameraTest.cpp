/*
 * Checks the camera's mapping between world, screen and viewport, and back from a screen point to
 * the ground plane at y = 0.
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"

namespace siege::engine {
namespace {

TEST(Camera, GroundPointsRoundTripThroughTheScreen) {
  struct Case {
    const char* name;
    float pitch;
    Vec3 focus;
    float orthoSize;
  } cases[] = {
      {"straight down", 90, {0, 0, 0}, 10}, {"tilted", 55, {3, 0, -2}, 8}, {"close", 70, {-5, 0, 12}, 2.5f}};
  // All have y = 0, because the way back can only return points on the ground.
  const Vec3 points[] = {{0, 0, 0}, {4, 0, 7}, {-6.5f, 0, -3}, {2, 0, -9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Camera cam;
    cam.pitchDegrees = c.pitch;
    cam.focus = c.focus;
    cam.orthoSize = c.orthoSize;
    for (const Vec3& p : points) {
      Vec2 s = cam.WorldToScreen(p);
      auto back = cam.ScreenToGround(s);
      // Stops the test here, since reading an empty optional below would be undefined.
      ASSERT_TRUE(back.has_value());
      EXPECT_NEAR(back->x, p.x, 1e-3);
      EXPECT_NEAR(back->y, 0, 1e-3);
      EXPECT_NEAR(back->z, p.z, 1e-3);
    }
  }
}

TEST(Camera, StraightDownMapsAxesAndViewport) {
  Camera cam;  // 1080×1920 viewport, 10 units half height: 96 px per unit
  // The scale is 1920 / (2 × 10) = 96, so one unit right gives 540 + 96 = 636. Screen y grows
  // downward, so one unit up gives 960 - 96 = 864.
  EXPECT_EQ(cam.WorldToScreen({0, 0, 0}), (Vec2{540, 960}));
  EXPECT_EQ(cam.WorldToScreen({1, 0, 0}), (Vec2{636, 960})) << "+x is right";
  EXPECT_EQ(cam.WorldToScreen({0, 0, 1}), (Vec2{540, 864})) << "+z is up";
  Vec3 v = cam.WorldToViewport({0, 0, 10});
  EXPECT_NEAR(v.x, 0.5f, 1e-5);
  EXPECT_NEAR(v.y, 1.0f, 1e-5) << "top edge";
  EXPECT_NEAR(v.z, cam.distance, 1e-4) << "the ground lies at the camera distance";
}

TEST(Camera, HeightShowsOnlyWhenTilted) {
  Camera down;
  // Seen from straight above, height lies along the view axis and cannot move the point.
  EXPECT_EQ(down.WorldToScreen({2, 5, 3}), down.WorldToScreen({2, 0, 3}));
  Camera tilted;
  tilted.pitchDegrees = 45;
  EXPECT_LT(tilted.WorldToScreen({0, 1, 0}).y, tilted.WorldToScreen({0, 0, 0}).y) << "up is drawn higher";
  Camera level;
  level.pitchDegrees = 0;
  EXPECT_FALSE(level.ScreenToGround({540, 960}).has_value()) << "a level view never meets the ground";
}

}  // namespace
}  // namespace siege::engine
