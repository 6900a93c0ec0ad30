/*
 * Supplies the picture tables either from built-in values or from a JSON file. Load chooses
 * between them: it falls back to Defaults when there is no asset locator, no file, or a file that
 * cannot be read or parsed. The two sources are never merged, so a key left out of a valid file
 * gives an empty table and not the built-in one.
 */
#include "economy/PlayerAssetsConfig.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/AssetLocator.h"
#include "engine/Log.h"
#include "engine/Services.h"

namespace siege::economy {

namespace {

using nlohmann::json;

// A missing key gives an empty string, but a present value of another type throws a json
// exception, which FromJson converts.
std::string Text(const json& j, const char* key) {
  return j.contains(key) ? j.at(key).get<std::string>() : "";
}

PlayerAssetsConfig::PVPGameOverIconData GameOverIcon(const json& j) {
  return {j.value("ranking", 0), Text(j, "icon_Bg"), Text(j, "icon_Title"), Text(j, "icon_Ranking")};
}

// Reads an optional list: a missing key gives an empty vector, and an exception from read on one
// item abandons the whole parse.
template <typename T, typename Fn>
std::vector<T> List(const json& root, const char* key, Fn&& read) {
  std::vector<T> out;
  if (!root.contains(key)) return out;
  for (const json& item : root.at(key)) out.push_back(read(item));
  return out;
}

}  // namespace

// Leaves heroModes and heroReviveEffectGlow empty, so hero mode look-ups find nothing with these
// values.
PlayerAssetsConfig PlayerAssetsConfig::Defaults() {
  PlayerAssetsConfig config;
  config.iconData = {{Currency::Gold, "icon_gold"},
                     {Currency::Diamond, "icon_diamond"},
                     {Currency::DanScore, "icon_star_dan"},
                     {Currency::PassCardScore, "icon_star_pass"}};
  // Fragment cells show the art of the offer's rarity (index rarity - 1).
  config.signInIconDatas = {
      {BonusType::Gold, {"signin_gold"}},
      {BonusType::Diamond, {"signin_diamond"}},
      {BonusType::HeroFragment,
       {"signin_fragment_1", "signin_fragment_2", "signin_fragment_3", "signin_fragment_4"}}};
  // Dialogue portraits by hero type: the roster's card face where the roster
  // has that hero, a face of its own otherwise.
  config.heroLeftDialogueIcons = {
      {101, "hero_张角"}, {102, "hero_小乔"},   {104, "hero_董卓"},  {201, "hero_201"},  {202, "hero_蔡文姬"},
      {203, "hero_貂蝉"}, {301, "hero_关羽"},   {302, "hero_吕布"},  {303, "hero_103"},  {304, "hero_205"},
      {308, "hero_赵云"}, {999, "hero_英雄10"}, {1000, "hero_张飞"}, {1001, "hero_周瑜"}};
  // The arena result: the board and ribbon of the result screen, a medal per
  // placing (with an hourglass when the time ran out).
  for (int ranking = 0; ranking < 3; ++ranking) {
    // Rankings count from 0 but the art from 1: ranking 0 gets "pvp_rank_1", and
    // "pvp_rank_1_timeout" in the time-over list.
    const std::string medal = "pvp_rank_" + std::to_string(ranking + 1);
    config.pvpGameOverIconDatas.push_back({ranking, "panel", "ribbon", medal});
    config.pvpGameOverByTimeOverIconDatas.push_back({ranking, "panel", "ribbon", medal + "_timeout"});
  }
  return config;
}

PlayerAssetsConfig PlayerAssetsConfig::FromJson(std::string_view text) {
  try {
    const json root = json::parse(text);
    if (!root.is_object()) throw std::invalid_argument("not an object");
    PlayerAssetsConfig c;
    c.iconData = List<IconData>(root, "iconData", [](const json& j) {
      // The number is cast without a range check. An entry with an unlisted value is kept, but a
      // look-up for a listed currency does not match it.
      return IconData{static_cast<Currency>(j.value("currency", 0)), Text(j, "icon")};
    });
    c.signInIconDatas = List<SignInIconData>(root, "signInIconDatas", [](const json& j) {
      // The default is 1 because BonusType has no 0. Missing icons give an empty list, for which
      // every index is out of range.
      return SignInIconData{static_cast<BonusType>(j.value("bonusType", 1)),
                            j.value("icons", std::vector<std::string>{})};
    });
    c.heroModes = List<HeroMode>(root, "heroModes", [](const json& j) {
      return HeroMode{j.value("HeroType", 0), Text(j, "Mode")};
    });
    c.heroReviveEffectGlow = Text(root, "heroReviveEffectGlow");
    c.heroLeftDialogueIcons = List<HeroLeftDialogueIcon>(root, "heroLeftDialogueIcons", [](const json& j) {
      return HeroLeftDialogueIcon{j.value("HeroType", 0), Text(j, "icon")};
    });
    c.pvpGameOverIconDatas = List<PVPGameOverIconData>(root, "pvpGameOverIconDatas", GameOverIcon);
    c.pvpGameOverByTimeOverIconDatas =
        List<PVPGameOverIconData>(root, "pvpGameOverByTimeOverIconDatas", GameOverIcon);
    return c;
  } catch (const json::exception& e) {
    // Both handlers rethrow one exception type with the same prefix, so callers need to catch only
    // std::invalid_argument. The second handler serves the "not an object" check above.
    throw std::invalid_argument(std::string("DefaultPlayerAssetsConfig: ") + e.what());
  } catch (const std::invalid_argument& e) {
    throw std::invalid_argument(std::string("DefaultPlayerAssetsConfig: ") + e.what());
  }
}

PlayerAssetsConfig PlayerAssetsConfig::Load() {
  const engine::AssetLocator* assets = engine::Services::Current().assets;
  if (!assets) return Defaults();
  const std::filesystem::path path = assets->Resolve(ResourcePath);
  std::error_code ec;
  // The error_code overload reports a file system error as false instead of throwing, so an
  // unreadable path also ends in the defaults.
  if (!std::filesystem::exists(path, ec)) return Defaults();
  try {
    return FromJson(engine::ReadTextFile(path));
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("读取错误：") + e.what());
    return Defaults();
  }
}

}  // namespace siege::economy
