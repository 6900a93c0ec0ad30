#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/TemplateLoader.h"

namespace siege::battle {
namespace {

namespace fs = std::filesystem;

// Stands in for the battle's components: keeps the fields it was given.
class Stub : public engine::Component {
 public:
  void Deserialize(const nlohmann::json& data) { fields = data; }
  nlohmann::json fields;
};

// Every shipped map is a template the loader builds: the buildings come out
// in file order (their No) under "Builds", one Lane object per lane.
TEST(MapTemplate, EveryShippedMapLoadsAsATemplate) {
  engine::Engine engine;
  engine::ComponentRegistry registry;
  for (const char* type : {"BattleMap", "BoxCollider", "Transform", "BuildBaseMgr", "TurretBuildMgr",
                           "EmptyBuildMgr", "StaticOccupyBuildMgr", "Lane"})
    registry.Register<Stub>(type);
  engine::TemplateLoader loader(registry);

  int maps = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(SIEGE_SOURCE_DIR) / "assets" / "maps")) {
    if (entry.path().extension() != ".json") continue;
    ++maps;
    auto doc = engine::TemplateLoader::ReadFile(entry.path());
    engine::GameObject* root = loader.Load(doc, entry.path().string());
    ASSERT_NE(root, nullptr) << entry.path();
    EXPECT_EQ(root->Name(), entry.path().stem().string());
    ASSERT_NE(root->Find("对象023"), nullptr) << entry.path();
    engine::GameObject* builds = root->Find("Builds");
    ASSERT_NE(builds, nullptr) << entry.path();
    const auto& listed = doc["children"][1]["children"];
    ASSERT_EQ(builds->ChildCount(), static_cast<int>(listed.size())) << entry.path();
    for (int i = 0; i < builds->ChildCount(); ++i) {
      auto stubs = builds->GetChild(i)->GetComponents<Stub>();
      ASSERT_EQ(stubs.size(), 2u) << entry.path() << " building " << i;
      EXPECT_EQ(stubs[1]->fields, listed[i]["components"][1]) << entry.path() << " building " << i;
    }
    engine.Destroy(root);
    engine.RunFrames(1);
  }
  EXPECT_GT(maps, 100);
}

}  // namespace
}  // namespace siege::battle
