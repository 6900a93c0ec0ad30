/*
 * Translates between hero ids and names through one table, searched from the top in both
 * directions, so a hero missing from it is unknown to both functions.
 */
#include "campaign/HeroType.h"

#include <array>
#include <utility>

#include "core/NumberParse.h"

namespace siege::campaign {

namespace {

constexpr std::array<std::pair<HeroType, const char*>, 14> kNames{{
    {HeroType::张角, "张角"},
    {HeroType::小乔, "小乔"},
    {HeroType::董卓, "董卓"},
    {HeroType::刘备, "刘备"},
    {HeroType::蔡文姬, "蔡文姬"},
    {HeroType::貂蝉, "貂蝉"},
    {HeroType::关羽, "关羽"},
    {HeroType::吕布, "吕布"},
    {HeroType::曹操, "曹操"},
    {HeroType::诸葛亮, "诸葛亮"},
    {HeroType::赵云, "赵云"},
    {HeroType::英雄10, "英雄10"},
    {HeroType::张飞, "张飞"},
    {HeroType::周瑜, "周瑜"},
}};

}  // namespace

std::optional<HeroType> ParseHeroType(std::string_view text) {
  for (const auto& [type, name] : kNames) {
    if (text == name) return type;
  }
  // A number is accepted only if a listed type has it: "101" gives 张角, while "103" gives nothing
  // instead of a cast to an undeclared value.
  if (auto number = core::NumberParse::Int32(text)) {
    for (const auto& [type, name] : kNames) {
      if (static_cast<int>(type) == *number) return type;
    }
  }
  return std::nullopt;
}

const char* HeroTypeName(HeroType type) {
  for (const auto& [t, name] : kNames) {
    if (t == type) return name;
  }
  return "?";
}

}  // namespace siege::campaign
