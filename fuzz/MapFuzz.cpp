// A battle map (assets/maps/*.json): the game's loader builds it and the map
// validator checks it, so neither may crash, hang or throw what its caller
// does not catch, whatever the file holds.
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "FuzzSupport.h"
#include "battle/scene/BattleMap.h"
#include "battle/validate/MapValidator.h"
#include "core/CsvReader.h"
#include "core/NumberParse.h"
#include "engine/AssetLocator.h"
#include "engine/Engine.h"
#include "engine/InMemoryServices.h"
#include "engine/TemplateLoader.h"

using namespace siege;

namespace {

constexpr const char* kFile = "maps/fuzz.json";

battle::BuildingLevels g_rows;

// One verdict: validate reads the text with the game's own loader, and a map
// validate passes is one the game builds; neither may crash, hang or throw.
void CheckMap(std::string_view text) {
  const battle::MapNeeds needs;
  const core::Problems problems = battle::MapValidator::ValidateMapText(text, kFile, &needs, &g_rows);
  for (const core::Problem& p : problems) fuzz::Expect(p.file == kFile, "a map problem that does not name its file");
  nlohmann::json doc;
  try {
    doc = engine::TemplateLoader::Parse(text, kFile);
  } catch (const std::exception&) {
    fuzz::Expect(!problems.empty(), "validate passed a map the game cannot read");
    return;
  }
  engine::Engine engine;
  engine::GameObject* parent = engine::GameObject::Create("Map");
  try {
    battle::BattleMap::Load(doc, kFile, parent);
  } catch (const std::exception&) {
    fuzz::Expect(parent->ChildCount() == 0, "a refused map left a half-built tree");
    fuzz::Expect(!problems.empty(), "validate passed a map the game refuses");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  const engine::AssetLocator assets(SIEGE_ASSETS_DIR);
  for (const core::RowMap& row : core::CsvReader::Flat(core::CsvReader::ReadText(
           engine::ReadTextFile(assets.Resolve("tables/远征建筑表.csv")), 3, "tables/远征建筑表.csv")))
    g_rows.insert({core::NumberParse::Int32(row.at("buildid")).value_or(0),
                   core::NumberParse::Int32(row.at("level")).value_or(0)});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::InMemoryServices services(1, SIEGE_ASSETS_DIR);
  CheckMap(fuzz::AsText(data, size));
  return 0;
}
