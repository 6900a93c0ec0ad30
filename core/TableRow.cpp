/*
 * Gives strict, typed access to the cells of one table row. The typed readers go through Text,
 * which finds the cell in the row's own map or in a column index. A missing column or an
 * unreadable number ends in Fail, which throws a ConfigError carrying the row's position.
 */
#include "core/TableRow.h"

#include <algorithm>

#include "core/NumberParse.h"

namespace siege::core {

namespace {

template <typename Piece>
std::vector<Piece> Split(std::string_view text, char sep) {
  std::vector<Piece> pieces;
  // There is one piece more than there are separators: "a||b" has two and gives "a", "" and "b".
  pieces.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), sep)) + 1);
  size_t start = 0;
  while (true) {
    size_t at = text.find(sep, start);
    if (at == std::string_view::npos) {
      // The rest is added even when empty, so "1|" gives "1" and "".
      pieces.emplace_back(text.substr(start));
      return pieces;
    }
    pieces.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
}

}  // namespace

std::vector<std::string> SplitText(std::string_view text, char sep) { return Split<std::string>(text, sep); }

std::vector<std::string_view> SplitView(std::string_view text, char sep) {
  return Split<std::string_view>(text, sep);
}

const std::string* TableRow::Find(std::string_view key) const {
  if (cells_ != nullptr) {
    auto it = cells_->find(key);
    return it == cells_->end() ? nullptr : &it->second;
  }
  const std::vector<std::string>* column = columns_->Find(key, index_);
  // A column too short for this row counts as missing here, just as ForEachCell skips it.
  return column != nullptr && index_ < column->size() ? &(*column)[index_] : nullptr;
}

const std::string& TableRow::Text(std::string_view key) const {
  const std::string* cell = Find(key);
  if (cell == nullptr) Fail(key, "missing column");
  return *cell;
}

const RowMap& TableRow::Cells() const { return cells_ != nullptr ? *cells_ : columns_->Row(index_); }

int TableRow::Int(std::string_view key) const {
  const std::string& cell = Text(key);
  auto value = NumberParse::Int32(cell);
  // Tests whether parsing gave a value, so a cell of 0 passes.
  if (!value) Fail(key, "not a whole number: \"" + cell + "\"");
  return *value;
}

float TableRow::Float(std::string_view key) const {
  const std::string& cell = Text(key);
  auto value = NumberParse::Float(cell);
  if (!value) Fail(key, "not a number: \"" + cell + "\"");
  return *value;
}

std::vector<int> TableRow::IntList(std::string_view key, char sep) const {
  const std::string& cell = Text(key);
  // The views point into cell, a reference to text held by the table, so they stay valid
  // throughout the loop.
  const std::vector<std::string_view> pieces = SplitView(cell, sep);
  std::vector<int> values;
  values.reserve(pieces.size());
  for (std::string_view piece : pieces) {
    auto value = NumberParse::Int32(piece);
    if (!value) Fail(key, "not a whole number: \"" + std::string(piece) + "\" in \"" + cell + "\"");
    values.push_back(*value);
  }
  return values;
}

// Never returns, which lets the readers dereference their result right after the check.
void TableRow::Fail(std::string_view key, const std::string& message) const {
  throw ConfigError(std::string(file_), dataRow_, line_, std::string(key), message);
}

}  // namespace siege::core
