/*
 * Walks CSV tables row by row and hands each row to a callback, along with the position that error
 * messages need. The packaged-file and in-memory entry points differ in how they obtain the table,
 * then meet in Visit. CheckTableRows builds on the in-memory one and turns standard exceptions
 * into Problem entries instead of letting them escape.
 */
#include "progression/TableRows.h"

#include <regex>

#include "core/ConfigError.h"
#include "core/CsvReader.h"
#include "core/NumberParse.h"
#include "engine/AssetLocator.h"

namespace siege::progression {

namespace {

void Visit(const core::ColumnTable& table, const std::string& name, int skipLine,
           const std::function<void(const core::TableRow&)>& onRow) {
  core::CsvReader::ForEachRow(table, [&](const core::ColumnIndex& columns, size_t i) {
    // Line 1 is the key row; the first data row follows the skipped rows.
    const int line = skipLine + 1 + static_cast<int>(i);
    onRow(core::TableRow(columns, i, name, static_cast<int>(i) + 1, line));
  });
}

// The reader names the line of a short row as "(line N)".
int LineInMessage(const std::string& message) {
  std::smatch match;
  static const std::regex line(R"(\(line (\d+)\))");
  if (!std::regex_search(message, match, line)) return 0;
  return core::NumberParse::Int32(match[1].str()).value_or(0);
}

}  // namespace

void ForEachTableRow(const std::string& name, int skipLine,
                     const std::function<void(const core::TableRow&)>& onRow) {
  Visit(core::CsvReader::Read(name, skipLine), name, skipLine, onRow);
}

void ForEachTableRowOfText(const std::string& text, const std::string& name, int skipLine,
                           const std::function<void(const core::TableRow&)>& onRow) {
  Visit(core::CsvReader::ReadText(text, skipLine, name), name, skipLine, onRow);
}

bool CheckTableRows(const std::filesystem::path& tablesDir, const std::string& name, int skipLine,
                    const std::string& problemFile, const std::function<void(const core::TableRow&)>& onRow,
                    std::vector<core::Problem>& problems) {
  auto add = [&](int line, const std::string& column, const std::string& message) {
    problems.push_back(core::Problem{problemFile, line, column, message});
    return false;
  };
  std::string text;
  try {
    // Going through char8_t makes the path read the name as UTF-8; a plain char string would be
    // taken in the local code page on Windows and could miss the Chinese table names.
    text = engine::ReadTextFile(tablesDir / std::filesystem::path(std::u8string(name.begin(), name.end())));
  } catch (const std::exception& e) {
    return add(0, "", std::string("cannot read the table: ") + e.what());
  }
  try {
    // The first exception ends the walk, so one call adds at most one problem, though onRow has
    // already seen the rows before it.
    ForEachTableRowOfText(text, name, skipLine, onRow);
  } catch (const core::ConfigError& e) {
    return add(e.Line(), e.Column(), e.Detail().empty() ? e.what() : e.Detail());
  } catch (const core::TableError& e) {
    return add(LineInMessage(e.what()), "", e.what());
  } catch (const std::exception& e) {
    return add(0, "", e.what());
  }
  return true;
}

}  // namespace siege::progression
