#pragma once

#include <optional>
#include <string_view>

namespace siege::campaign {

// Hero ids that have a model and a dialogue portrait.
enum class HeroType {
  张角 = 101,
  小乔 = 102,
  董卓 = 104,
  刘备 = 201,
  蔡文姬 = 202,
  貂蝉 = 203,
  关羽 = 301,
  吕布 = 302,
  曹操 = 303,
  诸葛亮 = 304,
  赵云 = 308,
  英雄10 = 999,
  张飞 = 1000,
  周瑜 = 1001
};

// A member name ("张角") or a member's number ("101"); nothing otherwise.
std::optional<HeroType> ParseHeroType(std::string_view text);
const char* HeroTypeName(HeroType type);

}  // namespace siege::campaign
