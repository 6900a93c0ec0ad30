/*
 * Turns the hub's settings JSON into a QXHubSettings, or throws HubSettingsError naming the field
 * at fault. LoadSettings resolves the path, Load reads the file and Parse walks the tree through
 * ParseSlots and ParseConfig. Text, Flag and Enum fetch their values through Member, so an absent
 * key and a null one both give the default, while a present value of the wrong type ends the load.
 * The `where` argument grows on the way down and becomes the path in the error text. Keys that no
 * parser asks for are ignored.
 */
#include "hub/settings/QXHubSettings.h"

#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "engine/AssetLocator.h"
#include "engine/Services.h"

namespace siege::hub {

namespace {

using Json = nlohmann::json;

// Used in both directions, value to name and name to value. The first row is also what Enum
// returns for a missing key, so None has to stay first; the same holds for kVendors.
constexpr std::array<std::pair<Providers, const char*>, 7> kProviders{{{Providers::None, "None"},
                                                                       {Providers::GDT, "GDT"},
                                                                       {Providers::TouTiao, "TouTiao"},
                                                                       {Providers::OHayo, "OHayo"},
                                                                       {Providers::FineBoost, "FineBoost"},
                                                                       {Providers::快手融合, "快手融合"},
                                                                       {Providers::Vivo, "Vivo"}}};
constexpr std::array<std::pair<AnalyticsVendor, const char*>, 8> kVendors{
    {{AnalyticsVendor::None, "None"},
     {AnalyticsVendor::DataRangers, "DataRangers"},
     {AnalyticsVendor::OHayo, "OHayo"},
     {AnalyticsVendor::Sensors, "Sensors"},
     {AnalyticsVendor::TrackingIO, "TrackingIO"},
     {AnalyticsVendor::FineBoost, "FineBoost"},
     {AnalyticsVendor::Dmp, "Dmp"},
     {AnalyticsVendor::VivoUnion, "VivoUnion"}}};

template <class E, std::size_t N>
std::string NameOf(const std::array<std::pair<E, const char*>, N>& table, E value) {
  // A value outside the table comes back as its number, so 42 gives "42"; FromName does not accept
  // such a text again.
  for (const auto& [v, name] : table)
    if (v == value) return name;
  return std::to_string(static_cast<std::int32_t>(value));
}

template <class E, std::size_t N>
std::optional<E> FromName(const std::array<std::pair<E, const char*>, N>& table, std::string_view name) {
  // The match is exact, including case: "TouTiao" is found, "toutiao" gives nullopt.
  for (const auto& [v, n] : table)
    if (name == n) return v;
  return std::nullopt;
}

// The noreturn mark lets Enum end in a call to Bad without a return value.
[[noreturn]] void Bad(const std::string& where, const std::string& why) {
  throw HubSettingsError("QXHubLoader: " + where + ": " + why);
}

// Returns a pointer into obj, valid as long as that JSON tree lives and is unchanged. A parent
// that is not an object is an error, even if the key looked for is optional.
const Json* Member(const Json& obj, const char* key, const std::string& where) {
  if (!obj.is_object()) Bad(where, "must be an object");
  auto it = obj.find(key);
  return it == obj.end() || it->is_null() ? nullptr : &*it;
}

std::string Text(const Json& obj, const char* key, const std::string& where) {
  const Json* v = Member(obj, key, where);
  if (!v) return "";
  if (!v->is_string()) Bad(where + "." + key, "must be a text");
  return v->get<std::string>();
}

bool Flag(const Json& obj, const char* key, bool fallback, const std::string& where) {
  const Json* v = Member(obj, key, where);
  if (!v) return fallback;
  // Numbers and texts are not converted: 1 or "true" is rejected.
  if (!v->is_boolean()) Bad(where + "." + key, "must be true or false");
  return v->get<bool>();
}

// An enumeration by its value name or its number.
template <class E, std::size_t N>
E Enum(const Json& obj, const char* key, const std::array<std::pair<E, const char*>, N>& table,
       const std::string& where) {
  const Json* v = Member(obj, key, where);
  if (!v) return table[0].first;
  // A text is compared with names alone, so "2" fails while the number 2 gives TouTiao. A fraction
  // such as 2.0 matches neither branch and is rejected as well.
  if (v->is_string()) {
    if (auto e = FromName(table, v->get<std::string>())) return *e;
  } else if (v->is_number_integer()) {
    // Compares in 64 bits so that a large number cannot wrap onto a valid value: 4294967298 cut to
    // 32 bits would be 2.
    for (const auto& [e, name] : table)
      if (static_cast<std::int64_t>(e) == v->get<std::int64_t>()) return e;
  }
  Bad(where + "." + key, "unknown value " + v->dump());
}

AdSlots ParseSlots(const Json& j, const std::string& where) {
  AdSlots s;
  s.Provider = Enum(j, "Provider", kProviders, where);
  s.AdsAppId = Text(j, "AdsAppId", where);
  if (const Json* ids = Member(j, "RewardVideoAdIds", where)) {
    if (!ids->is_array()) Bad(where + ".RewardVideoAdIds", "must be a list");
    for (std::size_t i = 0; i < ids->size(); ++i) {
      // Puts the list index in the path, so a bad id in the second entry reads
      // "AndroidAdSlots.RewardVideoAdIds[1].adId: must be a text".
      std::string at = where + ".RewardVideoAdIds[" + std::to_string(i) + "]";
      // An entry without an adId is still added, with an empty id. Dropping it would shift the
      // slot index of the entries after it.
      s.RewardVideoAdIds.push_back({Text((*ids)[i], "adId", at), Flag((*ids)[i], "express", false, at)});
    }
  }
  s.InterstitialAdId = Text(j, "InterstitialAdId", where);
  s.FullscreenVideoAdId = Text(j, "FullscreenVideoAdId", where);
  s.BannerAdId = Text(j, "BannerAdId", where);
  s.SplashAdId = Text(j, "SplashAdId", where);
  // The default here repeats the member initializer in AdSlots; change both together, or a missing
  // key and a missing record would differ.
  s.BypassOnFirstLaunch = Flag(j, "BypassOnFirstLaunch", true, where);
  return s;
}

// A missing record or a missing entries list is valid and gives an empty config, for which Find
// returns nullptr.
AnalyticsConfig ParseConfig(const Json* j, const std::string& where) {
  AnalyticsConfig c;
  if (!j) return c;
  const Json* entries = Member(*j, "entries", where);
  if (!entries) return c;
  if (!entries->is_array()) Bad(where + ".entries", "must be a list");
  for (std::size_t i = 0; i < entries->size(); ++i) {
    const Json& e = (*entries)[i];
    std::string at = where + ".entries[" + std::to_string(i) + "]";
    AnalyticsConfig::ConfigItem item;
    item.vendor = Enum(e, "vendor", kVendors, at);
    item.appId = Text(e, "appId", at);
    item.channel = Text(e, "channel", at);
    item.appName = Text(e, "appName", at);
    item.debug = Flag(e, "debug", false, at);
    if (const Json* extra = Member(e, "extra", at)) {
      if (!extra->is_array()) Bad(at + ".extra", "must be a list");
      // Pairs keep their file order, and repeated keys are kept too. The error path stops at
      // ".extra" without an index.
      for (const Json& x : *extra)
        item.extra.push_back({Text(x, "key", at + ".extra"), Text(x, "value", at + ".extra")});
    }
    c.entries.push_back(std::move(item));
  }
  return c;
}

}  // namespace

std::string ProviderName(Providers p) { return NameOf(kProviders, p); }
std::string VendorName(AnalyticsVendor v) { return NameOf(kVendors, v); }
std::optional<Providers> ProviderFromName(std::string_view name) { return FromName(kProviders, name); }
std::optional<AnalyticsVendor> VendorFromName(std::string_view name) { return FromName(kVendors, name); }

const AnalyticsConfig::ConfigItem* AnalyticsConfig::Find(AnalyticsVendor vendor) const {
  // The result points into entries, so adding or removing entries can invalidate it.
  for (const auto& e : entries)
    if (e.vendor == vendor) return &e;
  return nullptr;
}

QXHubSettings QXHubLoader::Parse(std::string_view jsonText) {
  // The false argument makes the parser return a discarded value instead of throwing its own
  // exception type, so callers have just HubSettingsError to handle for bad JSON.
  Json root = Json::parse(jsonText, nullptr, false);
  if (root.is_discarded()) throw HubSettingsError("QXHubLoader: not valid JSON");
  if (!root.is_object()) throw HubSettingsError("QXHubLoader: not valid JSON");
  auto it = root.find("settings");
  // A settings key holding null, a list or a text counts as missing here.
  if (it == root.end() || !it->is_object()) throw HubSettingsError("没有设置settings");
  const Json& j = *it;
  QXHubSettings s;
  s.Remarks = Text(j, "Remarks", "settings");
  // Without this record the optional stays empty, which callers can tell apart from a record full
  // of defaults. The iOS record below has no such state and keeps its default values.
  if (const Json* slots = Member(j, "AndroidAdSlots", "settings"))
    s.AndroidAdSlots = ParseSlots(*slots, "AndroidAdSlots");
  if (const Json* slots = Member(j, "iOSAdSlots", "settings"))
    s.iOSAdSlots = ParseSlots(*slots, "iOSAdSlots");
  s.AndroidAdReport = ParseConfig(Member(j, "AndroidAdReport", "settings"), "AndroidAdReport");
  s.iOSAdReport = ParseConfig(Member(j, "iOSAdReport", "settings"), "iOSAdReport");
  s.AndroidAnalytics = ParseConfig(Member(j, "AndroidAnalytics", "settings"), "AndroidAnalytics");
  s.iOSAnalytics = ParseConfig(Member(j, "iOSAnalytics", "settings"), "iOSAnalytics");
  std::string desktop = Text(j, "DesktopProvider", "settings");
  // An absent, null or empty text selects DesktopMediator. Other spellings are refused rather than
  // defaulted, so a typing error does not silently change the provider.
  if (desktop == "BypassAd")
    s.DesktopProvider = DesktopAdProvider::BypassAd;
  else if (desktop.empty() || desktop == "DesktopMediator")
    s.DesktopProvider = DesktopAdProvider::DesktopMediator;
  else
    Bad("settings.DesktopProvider", "unknown value \"" + desktop + "\" (DesktopMediator or BypassAd)");
  return s;
}

QXHubSettings QXHubLoader::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // The directory test is needed because on some platforms a directory opens as a stream without
  // an error, and the failure would then show up as invalid JSON.
  if (!in || std::filesystem::is_directory(file))
    throw HubSettingsError("加载QXHubLoader失败: cannot read " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str());
}

QXHubSettings QXHubLoader::LoadSettings() {
  const engine::AssetLocator* assets = engine::Services::Current().assets;
  if (!assets) throw HubSettingsError("加载QXHubLoader失败: no assets folder");
  return Load(assets->Resolve(kRelativePath));
}

}  // namespace siege::hub
