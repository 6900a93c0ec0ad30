// Reward texts and their stored JSON form. The first byte picks what the rest is:
//   0  a reward text ("type,amount", "3,id,count|...") and a table row's content
//   1  the stored JSON form
//   2  the shop and sign-in tables, read by the reward manager
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "FuzzSupport.h"
#include "economy/BonusManager.h"
#include "economy/BonusResult.h"
#include "engine/InMemoryServices.h"

using namespace siege;
using economy::BonusFormatError;
using economy::BonusResult;

namespace {

namespace fs = std::filesystem;

fs::path g_assets;

// What is stored must read back as the same reward. A table row of another
// type is kept on purpose as a reward of nothing; its JSON is refused.
void ExpectRoundTrip(const BonusResult& reward) {
  if (!economy::IsBonusType(static_cast<int>(reward.GetBonusType()))) return;
  const std::string json = reward.ToJson();
  BonusResult back;
  try {
    back = BonusResult::FromJson(json);
  } catch (const BonusFormatError& e) {
    fuzz::Broken("a reward's own JSON does not read back: " + json + ": " + e.what());
  }
  if (!(back == reward)) fuzz::Broken("a reward reads back different from its JSON: " + json);
}

void Exercise(const BonusResult& reward) {
  ExpectRoundTrip(reward);
  for (int mul : {0, 2, -3, INT32_MAX}) ExpectRoundTrip(reward.Multiply(mul));
  if (auto sum = reward.Merge(reward)) ExpectRoundTrip(*sum);
  BonusResult::MergeAll({reward, reward.Multiply(3), BonusResult()});
  if (!reward.GetHeroFragments().empty()) reward.GetSingleHeroFragment();
}

void RewardText(std::string_view text) {
  try {
    Exercise(BonusResult(text));
  } catch (const BonusFormatError&) {
  } catch (const std::out_of_range&) {  // a type outside 1..5
  }
  for (int type = 1; type <= 5; ++type) {
    try {
      Exercise(BonusResult(economy::BonusItemBase(static_cast<economy::BonusType>(type), std::string(text))));
    } catch (const BonusFormatError&) {
    }
  }
  try {
    BonusResult::ParseHeroFragment(text);
  } catch (const BonusFormatError&) {
  }
}

void StoredJson(std::string_view text) {
  try {
    Exercise(BonusResult::FromJson(text));
  } catch (const BonusFormatError&) {
  }
  // A corrupt stored reward reads as 0 gold, never a throw.
  engine::Services::Current().store->SetString("fuzz_reward", text);
  Exercise(BonusResult::ReadStored("fuzz_reward"));
}

void Tables(std::string_view text) {
  for (const char* name : {economy::BonusManager::ShopTable, economy::BonusManager::SignInTable}) {
    std::ofstream out(g_assets / "tables" / name, std::ios::binary | std::ios::trunc);
    out << text;
  }
  economy::BonusManager::ResetForTests();
  economy::BonusManager& manager = economy::BonusManager::Instance();
  // Every row kept must give its reward at a draw.
  for (const economy::BonusConfigItem& row : manager.LuckDraws())
    if (auto reward = manager.GetBonusItem(row.Id, row.Position)) Exercise(*reward);
  for (bool activity : {false, true})
    for (int day : {0, 6, 7, 100})
      for (economy::SignInBonusItem* item : manager.GetCurrentSevenData(day, activity))
        Exercise(manager.GetSignInBonus(*item));
  economy::BonusManager::ResetForTests();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  g_assets = fuzz::ScratchFolder("reward");
  fs::create_directories(g_assets / "tables");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  engine::InMemoryServices services(1, g_assets);
  const std::string_view text = fuzz::AsText(data + 1, size - 1);
  switch (data[0] % 3) {
    case 0:
      RewardText(text);
      break;
    case 1:
      StoredJson(text);
      break;
    default:
      Tables(text);
      break;
  }
  return 0;
}
