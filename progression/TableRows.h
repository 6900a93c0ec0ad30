#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/TableProblem.h"
#include "core/TableRow.h"

namespace siege::progression {

// Reads a packaged table and calls onRow for every data row in file order,
// with the row's file line for error messages. Throws core::TableError when the
// file cannot be read, or whatever onRow throws (core::ConfigError for a bad cell).
void ForEachTableRow(const std::string& name, int skipLine,
                     const std::function<void(const core::TableRow&)>& onRow);

// The same for a table already in memory (tests, validator).
void ForEachTableRowOfText(const std::string& text, const std::string& name, int skipLine,
                           const std::function<void(const core::TableRow&)>& onRow);

// For content checks: reads tablesDir/name and calls onRow for every data row.
// A table that cannot be read, tokenised or parsed (onRow's ConfigError
// included) adds one problem naming problemFile, and the result is false.
bool CheckTableRows(const std::filesystem::path& tablesDir, const std::string& name, int skipLine,
                    const std::string& problemFile, const std::function<void(const core::TableRow&)>& onRow,
                    std::vector<core::Problem>& problems);

}  // namespace siege::progression
