#pragma once

#include <filesystem>
#include <optional>

namespace siege::engine {

// Name of the settings database inside the data folder.
inline constexpr const char* kSettingsFileName = "settings.sqlite";

// The player's data folder: the override (--data-dir), else
// $XDG_DATA_HOME/siege-lines, else ~/.local/share/siege-lines. Created when
// missing. Throws std::runtime_error naming the folder when it cannot be
// made, or when no home folder is known.
std::filesystem::path ResolveDataDir(const std::optional<std::filesystem::path>& overrideDir = std::nullopt);

// dataDir / "settings.sqlite".
std::filesystem::path SettingsFilePath(const std::filesystem::path& dataDir);

}  // namespace siege::engine
