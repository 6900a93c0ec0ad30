/*
 * Follows objects through JSON files in a temporary folder. An absent file, a mismatched type or
 * an out-of-range number gives an empty result, while text that cannot be parsed throws.
 */
#include "core/SerializationUtils.h"

#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "CoreServices.h"

namespace siege::core {
namespace {

struct Save {
  int level = 0;
  std::string name;
};
void to_json(nlohmann::json& j, const Save& s) { j = {{"level", s.level}, {"name", s.name}}; }
// The JSON library finds this pair of functions by argument-dependent lookup, so they must stay in
// the namespace of Save. at() throws on a missing key instead of leaving a default in place.
void from_json(const nlohmann::json& j, Save& s) {
  j.at("level").get_to(s.level);
  j.at("name").get_to(s.name);
}

TEST(SerializationUtils, RoundTripReplaceAndDelete) {
  testing::TempDir dir;
  SerializationUtils::SetFolder(dir.path);
  EXPECT_FALSE(SerializationUtils::Deserialize<Save>("save.bin"));
  SerializationUtils::Serialize(Save{12, "很长的名字很长的名字"}, "save.bin");
  SerializationUtils::Serialize(Save{3, "短"}, "save.bin");  // shorter: no old bytes left behind
  auto back = SerializationUtils::Deserialize<Save>("save.bin");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->level, 3);
  EXPECT_EQ(back->name, "短");
  // Another type in the file gives nothing.
  EXPECT_FALSE(SerializationUtils::Deserialize<std::vector<int>>("save.bin"));
  for (const char* broken : {"{not json", "{\"level\":1e999}"}) {
    dir.Write("broken.bin", broken);
    EXPECT_THROW(SerializationUtils::Deserialize<Save>("broken.bin"), std::runtime_error) << broken;
  }
  // A hand-edited float past int's range is refused, not converted (undefined
  // behaviour); one within range still reads.
  dir.Write("edited.bin", "{\"a\":[11e300,2],\"b\":[]}");
  // The bad number sits inside a vector inside a map, so the range check has to reach nested
  // values. The doubled parentheses protect the comma in the template arguments.
  EXPECT_FALSE((SerializationUtils::Deserialize<std::map<std::string, std::vector<int>>>("edited.bin")));
  // -3e9 lies below the int minimum of -2147483648.
  dir.Write("edited.bin", "{\"level\":-3e9,\"name\":\"x\"}");
  EXPECT_FALSE(SerializationUtils::Deserialize<Save>("edited.bin"));
  dir.Write("edited.bin", "{\"level\":4.0,\"name\":\"x\"}");
  ASSERT_TRUE(SerializationUtils::Deserialize<Save>("edited.bin"));
  EXPECT_EQ(SerializationUtils::Deserialize<Save>("edited.bin")->level, 4);
  SerializationUtils::Delete("save.bin");
  EXPECT_FALSE(SerializationUtils::Deserialize<Save>("save.bin"));
  // The folder is static state, so it is reset to keep later code from using this test's
  // directory.
  SerializationUtils::SetFolder(std::nullopt);
}

}  // namespace
}  // namespace siege::core
