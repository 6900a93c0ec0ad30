/*
 * Builds one JSON object per line in a reused text buffer and sends it to the stream when the line
 * is closed. Line empties the buffer and writes the first two fields; each later field call goes
 * through Key for its separator, then appends its value to the same buffer. The calls therefore
 * have to run Line, fields, End, and the fields appear in call order.
 */
#include "battle/sim/SimReport.h"

#include <array>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>

namespace siege::battle {

void SimReport::AppendNumber(std::string& to, double value) {
  // What nlohmann's serializer does with a floating-point number.
  if (!std::isfinite(value)) {
    to += "null";
    return;
  }
  // The formatter writes no terminating zero, so the text is taken up to the returned end. A whole
  // number keeps its fraction: 2 comes out as 2.0, while Int would give 2.
  std::array<char, 64> digits{};
  char* end = nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), value);
  to.append(digits.data(), end);
}

void SimReport::AppendInt(std::string& to, long long value) {
  // The longest long long has 19 digits and a sign, 20 characters, so the conversion cannot run
  // out of room and ec needs no check.
  std::array<char, 24> digits{};
  auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  to.append(digits.data(), end);
}

void SimReport::AppendString(std::string& to, std::string_view text) {
  // Plain printable ASCII needs no escaping; anything else (quotes, control
  // characters, UTF-8, a broken sequence) is left to nlohmann, errors included.
  for (unsigned char c : text)
    if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') {
      to += nlohmann::json(std::string(text)).dump();
      return;
    }
  to += '"';
  to += text;
  to += '"';
}

SimReport& SimReport::Key(std::string_view key) {
  // An empty buffer means no field has been written yet: after Line's clear, "t" gets the opening
  // brace and later keys get a comma.
  line_ += line_.empty() ? '{' : ',';
  AppendString(line_, key);
  line_ += ':';
  return *this;
}

SimReport& SimReport::Line(double t, std::string_view event) {
  line_.clear();
  return Num("t", t).Text("event", event);
}

SimReport& SimReport::Int(std::string_view key, long long value) {
  AppendInt(Key(key).line_, value);
  return *this;
}

SimReport& SimReport::Num(std::string_view key, double value) {
  AppendNumber(Key(key).line_, value);
  return *this;
}

SimReport& SimReport::Bool(std::string_view key, bool value) {
  Key(key).line_ += value ? "true" : "false";
  return *this;
}

SimReport& SimReport::Text(std::string_view key, std::string_view value) {
  AppendString(Key(key).line_, value);
  return *this;
}

SimReport& SimReport::Null(std::string_view key) {
  Key(key).line_ += "null";
  return *this;
}

SimReport& SimReport::IntOrNull(std::string_view key, std::optional<long long> value) {
  // Tests whether a value is present, not its size, so a held 0 is written as 0.
  return value ? Int(key, *value) : Null(key);
}

SimReport& SimReport::Ints(std::string_view key, const std::vector<int>& values) {
  // An empty list gives [], and 3 and 5 give [3,5].
  Key(key).line_ += '[';
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) line_ += ',';
    AppendInt(line_, values[i]);
  }
  line_ += ']';
  return *this;
}

SimReport& SimReport::NumPair(std::string_view key, double a, double b) {
  Key(key).line_ += '[';
  AppendNumber(line_, a);
  line_ += ',';
  AppendNumber(line_, b);
  line_ += ']';
  return *this;
}

void SimReport::End() {
  line_ += "}\n";
  out_.write(line_.data(), static_cast<std::streamsize>(line_.size()));
}

}  // namespace siege::battle
