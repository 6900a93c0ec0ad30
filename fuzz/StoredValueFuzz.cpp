// Values read back from the settings store, as a hand edit or a damaged save
// leaves them. The first byte picks the stored kind (int, float or text), the
// rest is the value; every key the decoders ask for holds it.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include "FuzzSupport.h"
#include "core/PersistCdTimer.h"
#include "core/PrefBool.h"
#include "core/PrefFloat.h"
#include "core/PrefInt.h"
#include "core/PrefLong.h"
#include "core/PrefObj.h"
#include "core/PrefString.h"
#include "core/SerializationUtils.h"
#include "engine/EncryptedValues.h"
#include "engine/Random.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "engine/WallClock.h"
#include "progression/BreakThroughManager.h"
#include "progression/HeroLevel.h"
#include "progression/HeroManager.h"
#include "progression/MilitaryManager.h"

using namespace siege;

namespace {

namespace fs = std::filesystem;

// A store in which every key never written holds the fuzzed value.
class EveryKeyStore : public engine::ISettingsStore {
 public:
  explicit EveryKeyStore(engine::StoredValue value) : value_(std::move(value)) {}
  std::optional<engine::StoredValue> Find(std::string_view key) const override {
    auto it = written_.find(key);
    return it == written_.end() ? value_ : it->second;
  }
  void Put(std::string_view key, engine::StoredValue value) override {
    written_.insert_or_assign(std::string(key), std::move(value));
  }
  bool HasKey(std::string_view) const override { return true; }
  void DeleteKey(std::string_view key) override {
    if (auto it = written_.find(key); it != written_.end()) written_.erase(it);
  }
  void DeleteAll() override { written_.clear(); }
  std::vector<engine::StoredEntry> List() const override { return {}; }

 private:
  engine::StoredValue value_;
  std::map<std::string, engine::StoredValue, std::less<>> written_;
};

engine::StoredValue ValueOf(const uint8_t* data, size_t size) {
  const uint8_t kind = data[0] % 3;
  ++data;
  --size;
  if (kind == 0 || kind == 1) {
    unsigned char bytes[4] = {};
    std::memcpy(bytes, data, std::min<size_t>(size, 4));
    if (kind == 0) {
      int32_t v;
      std::memcpy(&v, bytes, 4);
      return v;
    }
    float f;
    std::memcpy(&f, bytes, 4);
    return f;
  }
  return std::string(fuzz::AsText(data, size));
}

fs::path g_folder;
engine::InstallKey g_key{};

// Calls a reader whose contract lets it refuse a value with this exception.
template <class Allowed, class Fn>
void Refusable(Fn&& read) {
  try {
    read();
  } catch (const Allowed&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  engine::EnsureSodium();
  for (size_t i = 0; i < g_key.size(); ++i) g_key[i] = static_cast<unsigned char>(i * 5 + 3);
  g_folder = fuzz::ScratchFolder("stored");
  core::SerializationUtils::SetFolder(g_folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  EveryKeyStore store(ValueOf(data, size));
  engine::EncryptedValues secure(store, g_key);
  engine::FixedWallClock clock(1'700'000'000'000);
  engine::Random random(1);
  engine::Services services;
  services.store = &store;
  services.secure = &secure;
  services.wallClock = &clock;
  services.random = &random;
  engine::ScopedServices scope(services);

  secure.GetInt("fuzz", 7);
  core::PrefInt("fuzz", 1).Get();
  core::PrefFloat("fuzz", 1).Get();
  core::PrefBool("fuzz", true).Get();
  core::PrefLong("fuzz", 1).Get();
  core::PrefString("fuzz", "x").Get();
  // A typed object stored as text: a converter that throws reads as the default.
  core::PrefObj<progression::HeroLevel>(
      "fuzz", [](const progression::HeroLevel& v) { return v.ToString(); },
      [](const std::string& text) { return progression::HeroLevel::FromString(text); },
      progression::HeroLevel::One)
      .Get();

  progression::HeroLevel level, next;
  Refusable<std::invalid_argument>([&] { progression::HeroManager::GetLevel(1, level, next); });
  Refusable<std::invalid_argument>([&] { progression::HeroManager::GetPreviousLevel(1, level, next); });
  Refusable<std::invalid_argument>(
      [&] { progression::MilitaryManager::GetLevel(progression::MilitaryKind::Turret); });
  Refusable<std::runtime_error>([&] { progression::BreakThroughManager::GetRemainingTime("Hero_1_5", 300); });
  progression::BreakThroughManager::HasBrokenThrough("Hero_1_5");

  core::PersistCdTimer timer("fuzz");
  timer.GetRemaining();
  timer.GetWhen();
  timer.UnderCd();

  // A whole object kept in a file of the data folder.
  const engine::StoredValue stored = *store.Find("file");
  if (const std::string* text = std::get_if<std::string>(&stored)) {
    std::ofstream(g_folder / "fuzz.json", std::ios::binary | std::ios::trunc) << *text;
    Refusable<std::runtime_error>(
        [] { core::SerializationUtils::Deserialize<std::map<std::string, std::vector<int>>>("fuzz.json"); });
  }
  return 0;
}
