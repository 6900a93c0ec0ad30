#include "core/NumberParse.h"

#include <charconv>
#include <string>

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
  for (char c : s)
    if (!IsDigit(c)) return std::nullopt;
  // Parse with the sign so the most negative value still fits.
  std::string digits = negative ? "-" + std::string(s) : std::string(s);
  T value{};
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<int32_t> NumberParse::Int32(std::string_view text) { return ParseInteger<int32_t>(text); }
std::optional<int64_t> NumberParse::Int64(std::string_view text) { return ParseInteger<int64_t>(text); }

std::optional<float> NumberParse::Float(std::string_view text) {
  std::string_view s = Trim(text);
  std::string body;
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') body.push_back('-');
    ++i;
  }
  size_t mantissaDigits = 0;
  while (i < s.size() && IsDigit(s[i])) body.push_back(s[i++]), ++mantissaDigits;
  if (i < s.size() && s[i] == '.') {
    body.push_back(s[i++]);
    while (i < s.size() && IsDigit(s[i])) body.push_back(s[i++]), ++mantissaDigits;
  }
  if (mantissaDigits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    body.push_back(s[i++]);
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) body.push_back(s[i++]);
    size_t expDigits = 0;
    while (i < s.size() && IsDigit(s[i])) body.push_back(s[i++]), ++expDigits;
    if (expDigits == 0) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  float value = 0;
  auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
  if (end != body.data() + body.size()) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    // Too small to represent is zero, as anywhere else; too large is no number.
    double wide = 0;
    auto [wend, wec] = std::from_chars(body.data(), body.data() + body.size(), wide);
    if (wec == std::errc() && wend == body.data() + body.size() && wide > -1.0 && wide < 1.0)
      return static_cast<float>(wide);
    return std::nullopt;
  }
  if (ec != std::errc()) return std::nullopt;
  return value;
}

}  // namespace siege::core
