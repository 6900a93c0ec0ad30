/*
 * Reads comma-separated text in two independent ways. OpenFile loads a packaged file into a map
 * keyed by first field and knows nothing of quotes. The other path works on text already in
 * memory: readcsv cuts it into lines, split cuts a line at unquoted commas, and makefield strips
 * the quotes that split left in place.
 */
#include "core/ReadFile.h"

#include "engine/AssetLocator.h"
#include "engine/Log.h"
#include "engine/Services.h"

namespace siege::core {

using engine::Log;

namespace {

std::string_view TrimWhite(std::string_view s) {
  auto white = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!s.empty() && white(s.front())) s.remove_prefix(1);
  while (!s.empty() && white(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

ReadFile::Rows ReadFile::OpenFile(const std::string& name) {
  Rows rows;
  engine::AssetLocator* assets = engine::Services::Current().assets;
  std::string text;
  try {
    if (assets == nullptr) throw std::runtime_error("no packaged-assets folder");
    text = engine::ReadTextFile(assets->Resolve(name));
  } catch (const std::exception& e) {
    Log::Error(name + ": " + e.what());
    return rows;
  }
  size_t pos = 0;
  bool header = true;
  // The <= lets the loop take the last line even without a closing line break; pos then becomes
  // size + 1 and ends it.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string_view line = TrimWhite(std::string_view(text).substr(pos, end - pos));
    pos = end + 1;
    if (header) {
      header = false;
      continue;
    }
    std::vector<std::string> fields;
    size_t start = 0;
    while (start <= line.size()) {
      size_t comma = line.find(',', start);
      if (comma == std::string_view::npos) comma = line.size();
      // Empty pieces are dropped, so "a,,b" gives two fields with b at index 1, and a line of
      // commas alone gives none.
      if (comma > start) fields.emplace_back(line.substr(start, comma - start));
      start = comma + 1;
    }
    // A blank line has no first field to key it by.
    if (fields.empty()) continue;
    if (!rows.emplace(fields.front(), fields).second) Log::Error(name + ": repeated key " + fields.front());
  }
  return rows;
}

std::vector<std::vector<std::string>> ReadFile::readcsv(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text)
    if (c != '\r') clean.push_back(c);
  // Must come before the line loop: a BOM left in front of "#" would hide the comment mark on the
  // first line.
  if (clean.rfind("\xEF\xBB\xBF", 0) == 0) clean.erase(0, 3);
  std::vector<std::vector<std::string>> rows;
  size_t pos = 0;
  while (pos <= clean.size()) {
    size_t end = clean.find('\n', pos);
    if (end == std::string::npos) end = clean.size();
    // Lines are cut before quotes are looked at, so a quoted field cannot span lines; a line break
    // inside a field is written as \n.
    std::string_view line = std::string_view(clean).substr(pos, end - pos);
    pos = end + 1;
    if (line.empty() || line.front() == '#') continue;
    rows.push_back(split(line));
  }
  return rows;
}

std::vector<std::string> ReadFile::split(std::string_view line) {
  std::vector<std::string> fields;
  std::string field;
  bool inQuotes = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == '"') {
      inQuotes = !inQuotes;
      // The quote stays in the field because makefield needs it. A doubled quote flips inQuotes
      // twice and so changes nothing: "a,""b""",c splits into a,"b" and c.
      field.push_back(c);
    } else if (c == '\\' && i + 1 < line.size() &&
               (line[i + 1] == 't' || line[i + 1] == 'n' || line[i + 1] == 'r')) {
      char next = line[++i];
      if (next == 't') field.push_back('\t');
      if (next == 'n') field.push_back('\n');
    } else if (c == ',' && !inQuotes) {
      fields.push_back(makefield(field));
      field.clear();
    } else {
      field.push_back(c);
    }
  }
  fields.push_back(makefield(field));
  return fields;
}

std::string ReadFile::makefield(std::string_view bytes) {
  // The size check keeps a lone quote from counting as both the opening and the closing one.
  if (bytes.size() > 1 && bytes.front() == '"' && bytes.back() == '"')
    bytes = bytes.substr(1, bytes.size() - 2);
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '"') {
      out.push_back(bytes[i]);
    } else if (i + 1 < bytes.size() && bytes[i + 1] == '"') {
      out.push_back('"');
      ++i;
    }
  }
  return out;
}

}  // namespace siege::core
