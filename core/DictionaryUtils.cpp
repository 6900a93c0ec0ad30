/*
 * Reads one cell out of a row map and converts it. Int and Float take the same path: find the key,
 * parse the text with NumberParse, and fall back to the caller's default with a warning that tells
 * a missing key from unreadable text. String ends after the lookup, as it has nothing to parse.
 */
#include "core/DictionaryUtils.h"

#include "core/NumberParse.h"
#include "engine/Log.h"

namespace siege::core {

using engine::Log;

int DictionaryUtils::Int(const RowMap& row, const std::string& key, int defaultValue) {
  auto it = row.find(key);
  if (it == row.end()) {
    Log::Warning("没有key: " + key);
    return defaultValue;
  }
  // The whole cell must be an integer: "1.5" gives the default, not 1.
  auto value = NumberParse::Int32(it->second);
  if (!value) {
    Log::Warning("读取int失败. " + key);
    return defaultValue;
  }
  return *value;
}

float DictionaryUtils::Float(const RowMap& row, const std::string& key, float defaultValue) {
  auto it = row.find(key);
  if (it == row.end()) {
    Log::Warning("没有key: " + key);
    return defaultValue;
  }
  auto value = NumberParse::Float(it->second);
  if (!value) {
    Log::Warning("读取float失败. " + key);
    return defaultValue;
  }
  return *value;
}

std::string DictionaryUtils::String(const RowMap& row, const std::string& key,
                                    const std::string& defaultValue) {
  auto it = row.find(key);
  if (it == row.end()) {
    Log::Warning("没有key: " + key);
    return defaultValue;
  }
  return it->second;
}

}  // namespace siege::core
