#include "core/NumberParse.h"

#include <charconv>
#include <limits>
#include <string>
#include <type_traits>

namespace siege::core {

namespace {

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
  return s;
}

template <typename T>
std::optional<T> ParseInteger(std::string_view text) {
  std::string_view s = Trim(text);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  // Summed by hand: copying the cell for from_chars was most of a table's read.
  using U = std::make_unsigned_t<T>;
  const U limit = negative ? U(U(std::numeric_limits<T>::max()) + 1) : U(std::numeric_limits<T>::max());
  U value = 0;
  for (char c : s) {
    if (!IsDigit(c)) return std::nullopt;
    const U digit = static_cast<U>(c - '0');
    if (value > (limit - digit) / 10) return std::nullopt;
    value = static_cast<U>(value * 10 + digit);
  }
  if (!negative) return static_cast<T>(value);
  // The most negative value has no positive twin: negate in the unsigned type.
  return static_cast<T>(U(0) - value);
}

}  // namespace

std::optional<int32_t> NumberParse::Int32(std::string_view text) { return ParseInteger<int32_t>(text); }
std::optional<int64_t> NumberParse::Int64(std::string_view text) { return ParseInteger<int64_t>(text); }

std::optional<float> NumberParse::Float(std::string_view text) {
  const std::string_view s = Trim(text);
  // Checked here as the tables write numbers; from_chars then reads the same
  // characters, less a leading "+" it does not take.
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const size_t bodyStart = !s.empty() && s.front() == '+' ? 1 : 0;
  size_t mantissaDigits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++mantissaDigits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++expDigits;
    if (expDigits == 0) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  const char* first = s.data() + bodyStart;
  const char* last = s.data() + s.size();
  float value = 0;
  auto [end, ec] = std::from_chars(first, last, value);
  if (end != last) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    // Too small to represent is zero, as anywhere else; too large is no number.
    double wide = 0;
    auto [wend, wec] = std::from_chars(first, last, wide);
    if (wec == std::errc() && wend == last && wide > -1.0 && wide < 1.0) return static_cast<float>(wide);
    return std::nullopt;
  }
  if (ec != std::errc()) return std::nullopt;
  return value;
}

}  // namespace siege::core
