#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "progression/SkillType.h"

namespace siege::battle_heroes {
namespace {

// Every skill plays the sound of its name (the receivers also play the rally
// call of 救死扶伤); each must be in the shipped sound list and its file there.
TEST(SkillSounds, EverySkillNameHasASound) {
  const auto dir = std::filesystem::path(SIEGE_SOURCE_DIR) / "assets" / "sounds";
  std::ifstream in(dir / "sounds.json");
  ASSERT_TRUE(in) << "no sounds.json";
  const nlohmann::json effects = nlohmann::json::parse(in).at("effects");
  std::vector<std::string> names{"号令冲锋"};
  for (progression::SkillType s : progression::kAllSkillTypes) names.push_back(progression::ToString(s));
  for (const std::string& name : names) {
    ASSERT_TRUE(effects.contains(name)) << name;
    EXPECT_TRUE(std::filesystem::exists(dir / effects.at(name).get<std::string>())) << name;
  }
}

}  // namespace
}  // namespace siege::battle_heroes
