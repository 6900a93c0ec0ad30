/*
 * Does arithmetic on numbers far beyond 64 bits by splitting them into groups of three digits. The
 * operators compute group by group in a 64-bit Wide array, where groups may overflow their digits
 * or differ in sign, and FromWide then restores the normal form or saturates. Comparison, hashing
 * and printing rely on that form. Ratios and text look at no more than two neighbouring groups, so
 * they are approximate for large values.
 */
#include "legacy/combat/Unit.h"

#include <cmath>
#include <limits>

namespace siege::legacy {
namespace {

constexpr int kTop = Unit::kGroups - 1;
// Whole parts of scaled groups are held well inside 64 bits so the carries
// that follow cannot overflow.
constexpr double kWideLimit = 1e18;

// Plain division rounds toward zero, which would leave negative remainders. Rounding down gives
// -1500 / 1000 = -2 with remainder 500, so a carry always leaves 0..999 behind.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Indexed by group number, so the order has to match the Group enum.
const char* const kSuffixes[Unit::kGroups] = {"",   "K",  "M",  "B",  "T",  "aa", "ab", "ac",
                                              "ad", "ae", "af", "ag", "ah", "ai", "aj", "ak",
                                              "al", "am", "an", "ao", "ap", "aq", "ar"};

}  // namespace

const Unit Unit::zero{};
const Unit Unit::oneMinus{0, -1};
const Unit Unit::oneBasic{0, 1};
const Unit Unit::oneK{1, 1};
const Unit Unit::oneM{2, 1};
const Unit Unit::oneB{3, 1};
const Unit Unit::oneT{4, 1};

Unit::Unit(int index, int32_t value) {
  if (index < 0 || index >= kGroups) return;
  groups_[static_cast<std::size_t>(index)] = value;
  ClearUp();
}

Unit::Unit(const std::array<int32_t, kGroups>& groups) : groups_(groups) { ClearUp(); }

// The whole value starts in the lowest group and the carries spread it: 1234567 becomes 567, 234
// and 1.
Unit Unit::FromInt(int64_t value) {
  Wide w{};
  w[0] = value;
  return FromWide(w);
}

Unit Unit::Max() {
  Unit u;
  u.groups_.fill(999);
  u.groups_[kTop] = std::numeric_limits<int32_t>::max();
  return u;
}

// The top limit is one further from zero than in Max(), so negating Min() saturates to Max().
Unit Unit::Min() {
  Unit u;
  u.groups_.fill(-999);
  u.groups_[kTop] = std::numeric_limits<int32_t>::min();
  return u;
}

Unit::Wide Unit::Widen() const {
  Wide w{};
  for (int k = 0; k < kGroups; ++k) w[static_cast<std::size_t>(k)] = groups_[static_cast<std::size_t>(k)];
  return w;
}

// Carries twice for a negative value. For -1500 the first pass leaves 500, 998, then 999s and -1
// on top; flipping the signs and carrying again gives 500 and 1, and the signs go back on at the
// end.
Unit Unit::FromWide(Wide w) {
  // Floor carries leave 0..999 under the top, so the top alone tells the sign.
  const auto carry = [](Wide& v) {
    for (int k = 0; k < kTop; ++k) {
      const int64_t q = FloorDiv(v[static_cast<std::size_t>(k)], 1000);
      v[static_cast<std::size_t>(k)] -= q * 1000;
      v[static_cast<std::size_t>(k) + 1] += q;
    }
  };
  carry(w);
  // The sign is known only after the carry: groups 1K and -1500 look mixed but amount to -500.
  const bool negative = w[kTop] < 0;
  if (negative) {
    for (auto& g : w) g = -g;
    carry(w);
  }
  if (w[kTop] > std::numeric_limits<int32_t>::max()) return negative ? Min() : Max();
  Unit u;
  for (int k = 0; k < kGroups; ++k)
    u.groups_[static_cast<std::size_t>(k)] =
        static_cast<int32_t>(negative ? -w[static_cast<std::size_t>(k)] : w[static_cast<std::size_t>(k)]);
  return u;
}

void Unit::ClearUp() { *this = FromWide(Widen()); }

std::strong_ordering operator<=>(const Unit& a, const Unit& b) {
  for (int k = kTop; k >= 0; --k)
    if (a[k] != b[k]) return a[k] <=> b[k];
  return std::strong_ordering::equal;
}

int Unit::CompareTo(const Unit& other) const {
  const auto order = *this <=> other;
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

std::size_t Unit::GetHashCode() const {
  std::size_t h = 1469598103934665603ull;
  for (int32_t g : groups_) h = (h ^ static_cast<uint32_t>(g)) * 1099511628211ull;
  return h;
}

// Two 32-bit groups cannot overflow a 64-bit sum. Mixed signs are left to FromWide: 1K plus -1
// becomes 999.
Unit operator+(const Unit& a, const Unit& b) {
  Unit::Wide w = a.Widen();
  for (int k = 0; k < Unit::kGroups; ++k) w[static_cast<std::size_t>(k)] += b[k];
  return Unit::FromWide(w);
}

Unit operator-(const Unit& a, const Unit& b) {
  Unit::Wide w = a.Widen();
  for (int k = 0; k < Unit::kGroups; ++k) w[static_cast<std::size_t>(k)] -= b[k];
  return Unit::FromWide(w);
}

Unit operator*(const Unit& a, const Unit& b) {
  Unit::Wide w{};
  for (int k = 0; k < Unit::kGroups; ++k)
    w[static_cast<std::size_t>(k)] = static_cast<int64_t>(a[k]) * static_cast<int64_t>(b[k]);
  return Unit::FromWide(w);
}

// Every group scaled by `times`, its fraction carried down one group; a
// result too large for 64 bits saturates by the sign of value times factor.
template <class Times>
Unit Unit::Scaled(const Unit& a, bool negativeFactor, Times times) {
  const Unit saturated = (a.IsNegative() != negativeFactor) ? Min() : Max();
  Wide w{};
  // For 1.5K times 0.5, K gives 0.5, whose fraction adds 500 to `basic`, and `basic` itself gives
  // 250, so the result is 750. Anything finer than a thousandth of a group is cut off.
  for (int k = 0; k < kGroups; ++k) {
    const float v = times(static_cast<float>(a[k]));
    // This test has to precede the cast, which is undefined for a float outside the 64-bit range.
    if (!std::isfinite(v) || std::fabs(static_cast<double>(v)) >= kWideLimit) return saturated;
    const auto whole = static_cast<int64_t>(v);
    w[static_cast<std::size_t>(k)] += whole;
    if (k > 0)
      w[static_cast<std::size_t>(k) - 1] += static_cast<int64_t>((v - static_cast<float>(whole)) * 1000.0f);
  }
  return FromWide(w);
}

Unit operator*(const Unit& a, float f) {
  // Zero returns early because zero times infinity is NaN, which Scaled would turn into a
  // saturated value.
  if (std::isnan(f) || a == Unit::zero) return Unit::zero;
  return Unit::Scaled(a, f < 0, [f](float g) { return g * f; });
}

Unit operator/(const Unit& a, float d) {
  if (std::isnan(d) || std::isinf(d) || a == Unit::zero) return Unit::zero;
  if (d == 0) return a.IsNegative() ? Unit::Min() : Unit::Max();
  return Unit::Scaled(a, d < 0, [d](float g) { return g / d; });
}

// For 3M over 2K, x gives 3000 and y has only its K group, 2, so the answer is 1500. The fixed
// 1000 for a y too far below is not a cap, as this shows.
float Unit::Multiple(const Unit& x, const Unit& y) {
  for (int t = kTop; t >= 1; --t) {
    if (x[t] == 0) continue;
    const double numerator = static_cast<double>(x[t]) * 1000.0 + x[t - 1];
    double denominator;
    if (y[t] != 0)
      denominator = static_cast<double>(y[t]) * 1000.0 + y[t - 1];
    else if (y[t - 1] != 0)
      denominator = y[t - 1];
    else
      return 1000;
    return static_cast<float>(numerator / denominator);
  }
  if (x[0] != 0 && y[0] != 0) return static_cast<float>(x[0]) / static_cast<float>(y[0]);
  return x[0] != 0 ? 1000.0f : 0.0f;
}

float operator/(const Unit& a, const Unit& b) {
  if (a == b) return 1;
  if (a > b) return Unit::Multiple(a, b);
  const float m = Unit::Multiple(b, a);
  return m > 0 ? 1 / m : 0;
}

std::string Unit::ToString() const {
  if (IsNegative()) return "-" + (-*this).ToString();
  for (int t = kTop; t >= 1; --t) {
    if (groups_[static_cast<std::size_t>(t)] < 1) continue;
    // The top group and the next one's thousandths, in whole numbers: a float
    // sum shows 3.64K as "3.6399999K".
    std::string text = std::to_string(groups_[static_cast<std::size_t>(t)]);
    int fraction = static_cast<int>(groups_[static_cast<std::size_t>(t) - 1]);
    if (fraction > 0) {
      // Adding 1000 and cutting the first digit keeps leading zeros: 5 becomes "005", so 1005
      // prints as "1.005K". Lower groups are dropped, not rounded.
      std::string digits = std::to_string(1000 + fraction).substr(1);
      while (!digits.empty() && digits.back() == '0') digits.pop_back();
      text += "." + digits;
    }
    return text + kSuffixes[t];
  }
  return std::to_string(groups_[0]);
}

}  // namespace siege::legacy
