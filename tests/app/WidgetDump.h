#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandRunner.h"

// Reading the widget trees a script's dump lines write.
namespace siege::apptest::dump {

namespace fs = std::filesystem;

// Each widget's path from the root and its text, in tree order.
inline void Collect(const nlohmann::json& node, const std::string& path,
                    std::vector<std::pair<std::string, std::string>>& out) {
  const std::string here = path + "/" + node.value("name", "");
  out.emplace_back(here, node.value("text", std::string()));
  if (node.contains("children"))
    for (const auto& child : node["children"]) Collect(child, here, out);
}

inline std::vector<std::pair<std::string, std::string>> Widgets(const fs::path& dump) {
  std::vector<std::pair<std::string, std::string>> out;
  const nlohmann::json tree = nlohmann::json::parse(Slurp(dump));
  for (const auto& w : tree["widgets"]) Collect(w, "", out);
  return out;
}

// The text of the first visible widget whose path ends with suffix; "" when none.
inline std::string TextAt(const fs::path& dump, const std::string& suffix) {
  for (const auto& [path, text] : Widgets(dump))
    if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
      return text;
  return "";
}

inline bool Shows(const fs::path& dump, const std::string& text) {
  for (const auto& w : Widgets(dump))
    if (w.second == text) return true;
  return false;
}

inline int CountNamed(const fs::path& dump, const std::string& name) {
  int n = 0;
  for (const auto& w : Widgets(dump)) n += w.first.size() > name.size() && w.first.ends_with("/" + name);
  return n;
}

}  // namespace siege::apptest::dump
