/*
 * Loads a real map file through the template loader, then picks its colliders with rays sent
 * through screen points. Only the box collider and the transform are real components; the other
 * map types are registered as stubs before loading.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "battle/buildings/BoxCollider.h"
#include "battle/buildings/WorldTransform.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/PhysicsWorld.h"
#include "engine/TemplateLoader.h"

namespace siege::battle {
namespace {

// Stands in for the map components this test does not need.
class Stub : public engine::Component {
 public:
  void Deserialize(const nlohmann::json&) {}
};

// A shipped map's ground box is pickable through the map's own camera, and a
// building box stands where its transform says.
TEST(GroundPick, MapGroundAndBuildingBoxesArePickable) {
  engine::Engine engine;
  engine::ComponentRegistry registry;
  registry.Register<BoxCollider>("BoxCollider");
  registry.Register<WorldTransform>("Transform");
  for (const char* type :
       {"BattleMap", "BuildBaseMgr", "TurretBuildMgr", "EmptyBuildMgr", "StaticOccupyBuildMgr", "Lane"})
    registry.Register<Stub>(type);
  engine::TemplateLoader loader(registry);
  // The map is read from the source tree, so the test needs that directory at run time.
  auto path = std::filesystem::path(SIEGE_SOURCE_DIR) / "assets" / "maps" / "Main_080.json";
  engine::GameObject* root = loader.Load(engine::TemplateLoader::ReadFile(path), path.string());
  ASSERT_NE(root, nullptr);

  engine::Camera camera;  // the map's camera: centre (0, -4.75), half height 79.1
  camera.focus = {0, 0, -4.75f};
  camera.orthoSize = 79.1f;
  auto& world = engine::PhysicsWorld::Of(engine);

  // A world point is projected to the screen and picked again, so the hit must land back on (20,
  // 0, 30).
  auto ground = world.PickScreen(camera, camera.WorldToScreen({20, 0, 30}));
  ASSERT_TRUE(ground);
  EXPECT_EQ(ground->collider->Name(), "对象023");
  EXPECT_NEAR(ground->point.x, 20, 1e-2);
  EXPECT_NEAR(ground->point.y, 0, 1e-2);
  EXPECT_NEAR(ground->point.z, 30, 1e-2);

  engine::GameObject* build = root->Find("Builds")->GetChild(0);
  auto* box = build->AddComponent<BoxCollider>();
  // Centre height 2.5 and size 5 make the box reach from 0 to 5 above the building, so the ray
  // enters at height 5 before it meets the ground.
  box->center = {0, 2.5f, 0};
  box->size = {6, 5, 6};
  engine::Vec3 at = build->GetComponent<WorldTransform>()->position;
  auto hits = world.PickScreenAll(camera, camera.WorldToScreen(at));
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider->GetGameObject(), build);
  EXPECT_NEAR(hits[0].point.y, 5, 1e-2);
  EXPECT_EQ(hits[1].collider->Name(), "对象023");

  // A disabled box must drop out of picking, letting the same ray reach the ground.
  box->SetEnabled(false);
  EXPECT_EQ(world.PickScreen(camera, camera.WorldToScreen(at))->collider->Name(), "对象023");
}

}  // namespace
}  // namespace siege::battle
