/*
 * Prints a table file as one JSON object per row. RunCsv takes one path and an optional skip
 * count, has the whole table read, and only then starts to print, so a file that fails to read or
 * parse leaves standard output empty. Bad arguments and failed reads both end with status 2, but
 * only the former print the usage text.
 */
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/tool/ToolCommand.h"
#include "core/CsvReader.h"
#include "core/NumberParse.h"
#include "engine/AssetLocator.h"
#include "engine/Log.h"

namespace siege::tool {

void CsvHelp(std::FILE* out) {
  std::fputs(
      "usage: siege-tool csv FILE [--skip N]\n"
      "Reads FILE (a path) with the game's table reader and prints every data row\n"
      "as one JSON object per line, keys in the file's column order.\n"
      "  --skip N  records before the first data row, the header included (default 3)\n"
      "Exit 2 when the file cannot be read or is not a valid table.\n",
      out);
}

int RunCsv(const std::vector<std::string>& args) {
  std::string file;
  int skip = 3;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--skip") {
      // A missing word and a word that is not a number both leave n empty, so one test and one
      // message serve for both.
      auto n = i + 1 < args.size() ? core::NumberParse::Int32(args[i + 1]) : std::nullopt;
      if (!n || *n < 0) {
        std::fputs("siege-tool csv: --skip needs a whole number of 0 or more\n", stderr);
        CsvHelp(stderr);
        return 2;
      }
      skip = *n;
      ++i;
    } else if (file.empty() && (args[i].empty() || args[i][0] != '-')) {
      // Only the first path is taken; a second one falls through to the error below. An empty word
      // is let in as well, but leaves file empty and ends at the usage text.
      file = args[i];
    } else {
      std::fprintf(stderr, "siege-tool csv: unexpected argument %s\n", args[i].c_str());
      CsvHelp(stderr);
      return 2;
    }
  }
  if (file.empty()) {
    CsvHelp(stderr);
    return 2;
  }

  // The reader's own log line would repeat the error below.
  engine::Log::SetEchoToStderr(false);
  try {
    core::CsvTable table = core::CsvReader::ReadTableText(engine::ReadTextFile(file), skip, file);
    for (const auto& row : core::CsvReader::Flat(table.columns)) {
      // Made an object from the start, because a default JSON value is null and a table without
      // keys would print null instead of {}.
      nlohmann::ordered_json line = nlohmann::ordered_json::object();
      // ordered_json keeps the order of insertion, so following table.keys is what fixes the order
      // in the output.
      for (const auto& key : table.keys) line[key] = row.at(key);
      // Cells are passed on byte for byte; only broken UTF-8 is replaced.
      std::string out = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
      std::fwrite(out.data(), 1, out.size(), stdout);
      std::fputc('\n', stdout);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "siege-tool csv: %s\n", e.what());
    return 2;
  }
  return 0;
}

}  // namespace siege::tool
