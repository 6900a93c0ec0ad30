#include "progression/HeroLevel.h"

#include <charconv>
#include <stdexcept>

namespace siege::progression {

const HeroLevel HeroLevel::Zero{0, 0};
const HeroLevel HeroLevel::One{1, 1};

namespace {

int ParsePart(std::string_view part, std::string_view whole) {
  // Stored texts come from ToString; tolerate surrounding spaces of hand edits.
  while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
  while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
  if (!part.empty() && part.front() == '+') part.remove_prefix(1);
  int value = 0;
  const char* end = part.data() + part.size();
  auto [ptr, ec] = std::from_chars(part.data(), end, value);
  if (part.empty() || ec != std::errc() || ptr != end) {
    throw std::invalid_argument("HeroLevel: not an integer \"" + std::string(part) + "\" in \"" +
                                std::string(whole) + "\"");
  }
  // No grade or level comes near; a value past this is a damaged save, and
  // would overflow at the next step.
  if (value < -HeroLevel::kMaxPart || value > HeroLevel::kMaxPart) {
    throw std::invalid_argument("HeroLevel: \"" + std::string(part) + "\" out of range in \"" +
                                std::string(whole) + "\"");
  }
  return value;
}

}  // namespace

HeroLevel HeroLevel::FromString(std::string_view text) {
  if (text.empty()) return Zero;
  const auto comma = text.find(',');
  const int grade = ParsePart(text.substr(0, comma), text);
  if (comma == std::string_view::npos) return Create(grade, 1);
  std::string_view rest = text.substr(comma + 1);
  const auto second = rest.find(',');
  return Create(grade, ParsePart(rest.substr(0, second), text));
}

std::string HeroLevel::ToString() const { return std::to_string(Grade) + "," + std::to_string(Level); }

}  // namespace siege::progression
