#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace siege::engine {

// Finds the packaged-assets folder: an explicit setting (SIEGE_ASSETS or
// --assets), else "assets" next to the executable or one of its parents.
class AssetLocator {
 public:
  explicit AssetLocator(std::filesystem::path root) : root_(std::move(root)) {}
  // Throws std::runtime_error naming the places looked at when none exists.
  static AssetLocator Discover(const std::optional<std::filesystem::path>& overrideRoot = std::nullopt);

  const std::filesystem::path& Root() const { return root_; }
  // root / relative ("/"-separated, UTF-8).
  std::filesystem::path Resolve(const std::string& relative) const;

 private:
  std::filesystem::path root_;
};

// Reads a whole file as UTF-8 text, dropping a leading byte-order mark.
// Throws std::runtime_error with the path when it cannot be read.
std::string ReadTextFile(const std::filesystem::path& path);

}  // namespace siege::engine
