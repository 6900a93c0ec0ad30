#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>

namespace siege::legacy {

// The army mode's big number: a signed value in base 1000, 23 groups of three
// digits, `basic` lowest and `ar` highest (weight 1000^22).
//
// Every value is kept in normal form: above zero every group under the top
// lies in 0..999, below zero every group lies in -999..0, and the top group
// `ar` holds the rest. One value has one form, so group-wise comparison is the
// comparison of the values. Work is done in 64 bits; a result whose top group
// would leave the 32-bit range saturates at Max() / Min() instead.
class Unit {
 public:
  static constexpr int kGroups = 23;
  enum Group { basic, K, M, B, T, aa, ab, ac, ad, ae, af, ag, ah, ai, aj, ak, al, am, an, ao, ap, aq, ar };

  Unit() = default;
  // Group `index` set to value (normalised); an index outside 0..22 gives zero.
  Unit(int index, int32_t value);
  // The 23 groups, `basic` first (normalised).
  explicit Unit(const std::array<int32_t, kGroups>& groups);
  // A plain integer (it fits in the three lowest groups and more).
  static Unit FromInt(int64_t value);

  static const Unit zero;
  static const Unit oneMinus;  // the value -1
  static const Unit oneBasic, oneK, oneM, oneB, oneT;
  // The largest and smallest values: `ar` at the 32-bit limit, the rest 999 / -999.
  static Unit Max();
  static Unit Min();
  // 1 in group index (0..22).
  static Unit One(int index) { return Unit(index, 1); }

  int32_t operator[](int index) const { return groups_[static_cast<std::size_t>(index)]; }
  const std::array<int32_t, kGroups>& Groups() const { return groups_; }

  friend bool operator==(const Unit&, const Unit&) = default;
  friend std::strong_ordering operator<=>(const Unit& a, const Unit& b);
  // -1, 0 or 1, the same answer as < and ==.
  int CompareTo(const Unit& other) const;
  bool Equals(const Unit& other) const { return *this == other; }
  std::size_t GetHashCode() const;

  friend Unit operator+(const Unit& a, const Unit& b);
  friend Unit operator-(const Unit& a, const Unit& b);
  Unit operator-() const { return zero - *this; }
  Unit& operator+=(const Unit& b) { return *this = *this + b; }
  Unit& operator-=(const Unit& b) { return *this = *this - b; }
  // Group k times group k, for every k: not the arithmetic product.
  friend Unit operator*(const Unit& a, const Unit& b);
  // Each group scaled, its fraction carried down one group (the fraction of
  // `basic` is dropped). A NaN factor gives zero; an infinite one saturates.
  friend Unit operator*(const Unit& a, float f);
  friend Unit operator*(float f, const Unit& a) { return a * f; }
  // As *, by 1/d. A zero divisor saturates by the value's sign (zero stays
  // zero); a NaN divisor gives zero, an infinite one zero.
  friend Unit operator/(const Unit& a, float d);
  // The ratio a / b, from the two highest groups of the larger value (see
  // Multiple); equal values give 1.
  friend float operator/(const Unit& a, const Unit& b);
  // x over y judged by x's highest group t (from `ar` down to `K`) and the one
  // under it; a y with nothing at t or t-1 gives 1000.
  static float Multiple(const Unit& x, const Unit& y);

  // Brings the groups into normal form (the constructors and operators
  // already do).
  void ClearUp();

  // "1.5K", "12.345M", "999", "-1.5K".
  std::string ToString() const;
  bool IsNegative() const { return *this < zero; }

 private:
  using Wide = std::array<int64_t, kGroups>;
  static Unit FromWide(Wide w);
  template <class Times>
  static Unit Scaled(const Unit& a, bool negativeFactor, Times times);
  Wide Widen() const;
  std::array<int32_t, kGroups> groups_{};
};

}  // namespace siege::legacy

template <>
struct std::hash<siege::legacy::Unit> {
  std::size_t operator()(const siege::legacy::Unit& u) const noexcept { return u.GetHashCode(); }
};
