#pragma once

#include <string>
#include <string_view>

namespace siege::progression {

// Grade (star / awakening tier) and level of a hero or a military kind.
// Stored as "grade,level". A plain value: equality only, no ordering.
struct HeroLevel {
  int Grade = 0;
  int Level = 0;

  static const HeroLevel Zero;  // (0, 0): no level stored
  static const HeroLevel One;   // (1, 1): a freshly unlocked hero

  static HeroLevel Create(int grade, int level) { return HeroLevel{grade, level}; }
  // A military kind's default level is OnlyLevel(1).
  static HeroLevel OnlyLevel(int level) { return Create(0, level); }
  // Largest grade or level (either sign) FromString accepts.
  static constexpr int kMaxPart = 1'000'000;
  // Empty text gives Zero; "3" gives (3, 1); parts after the second are ignored.
  // Throws std::invalid_argument when a part is not an integer or is beyond kMaxPart.
  static HeroLevel FromString(std::string_view text);

  std::string ToString() const;

  HeroLevel NextLevel() const { return Create(Grade, Level + 1); }
  HeroLevel NextGrade() const { return Create(Grade + 1, Level); }
  HeroLevel Next() const { return Create(Grade + 1, Level + 1); }
  HeroLevel Previous() const { return Create(Grade - 1, Level - 1); }

  friend bool operator==(const HeroLevel&, const HeroLevel&) = default;
};

}  // namespace siege::progression
