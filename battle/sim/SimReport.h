#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace siege::battle {

// Writes the simulator's report lines field by field: the bytes are those
// nlohmann's dump() gives for an ordered object holding the same fields in
// the same order (numbers go through its own formatter), but no JSON value
// is built per line. A battle writes thousands of arrival lines.
//
//   report.Line(t, "arrive").Text("side", "Player").Int("to", 3).Num("power", p).End();
class SimReport {
 public:
  explicit SimReport(std::ostream& out) : out_(out) {}

  // Starts a line with its time and event: {"t":T,"event":"EVENT"
  SimReport& Line(double t, std::string_view event);
  SimReport& Int(std::string_view key, long long value);
  // A number held as a floating-point one: a float is widened first, as
  // storing it in a JSON value does. Not finite: null.
  SimReport& Num(std::string_view key, double value);
  SimReport& Bool(std::string_view key, bool value);
  SimReport& Text(std::string_view key, std::string_view value);
  SimReport& Null(std::string_view key);
  // The number, or null when there is none.
  SimReport& IntOrNull(std::string_view key, std::optional<long long> value);
  SimReport& Ints(std::string_view key, const std::vector<int>& values);
  SimReport& NumPair(std::string_view key, double a, double b);
  // Closes the line and writes it out.
  void End();

  // The pieces, exposed for the comparison with nlohmann's output.
  static void AppendNumber(std::string& to, double value);
  static void AppendInt(std::string& to, long long value);
  static void AppendString(std::string& to, std::string_view text);

 private:
  SimReport& Key(std::string_view key);

  std::ostream& out_;
  std::string line_;  // kept between lines: its buffer serves them all
};

}  // namespace siege::battle
