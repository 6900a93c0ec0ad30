#include "core/TableRow.h"

#include "core/NumberParse.h"

namespace siege::core {

std::vector<std::string> SplitText(std::string_view text, char sep) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (true) {
    size_t at = text.find(sep, start);
    if (at == std::string_view::npos) {
      pieces.emplace_back(text.substr(start));
      return pieces;
    }
    pieces.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
}

const std::string& TableRow::Text(const std::string& key) const {
  auto it = cells_.find(key);
  if (it == cells_.end()) Fail(key, "missing column");
  return it->second;
}

int TableRow::Int(const std::string& key) const {
  const std::string& cell = Text(key);
  auto value = NumberParse::Int32(cell);
  if (!value) Fail(key, "not a whole number: \"" + cell + "\"");
  return *value;
}

float TableRow::Float(const std::string& key) const {
  const std::string& cell = Text(key);
  auto value = NumberParse::Float(cell);
  if (!value) Fail(key, "not a number: \"" + cell + "\"");
  return *value;
}

std::vector<int> TableRow::IntList(const std::string& key, char sep) const {
  const std::string& cell = Text(key);
  std::vector<int> values;
  for (const std::string& piece : SplitText(cell, sep)) {
    auto value = NumberParse::Int32(piece);
    if (!value) Fail(key, "not a whole number: \"" + piece + "\" in \"" + cell + "\"");
    values.push_back(*value);
  }
  return values;
}

void TableRow::Fail(const std::string& key, const std::string& message) const {
  throw ConfigError(file_, dataRow_, line_, key, message);
}

}  // namespace siege::core
