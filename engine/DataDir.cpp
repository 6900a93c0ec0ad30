/*
 * Settles on one folder for the player's data, makes sure it exists, and names the settings file
 * inside it.
 */
#include "engine/DataDir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace siege::engine {
namespace fs = std::filesystem;

fs::path ResolveDataDir(const std::optional<fs::path>& overrideDir) {
  fs::path dir;
  // An empty override counts as none given, so the environment decides then.
  if (overrideDir && !overrideDir->empty()) {
    dir = *overrideDir;
  } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) {
    // A relative XDG_DATA_HOME is invalid and is ignored, as the XDG rules say.
    dir = fs::path(xdg) / "siege-lines";
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    dir = fs::path(home) / ".local" / "share" / "siege-lines";
  } else {
    throw std::runtime_error("no data folder: neither XDG_DATA_HOME nor HOME is set (pass --data-dir)");
  }
  // A failed create_directories does not throw here: the folder test below decides, and ec only
  // lends its reason to the message.
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (!fs::is_directory(dir))
    throw std::runtime_error("cannot create data folder " + dir.string() + (ec ? ": " + ec.message() : ""));
  return dir;
}

fs::path SettingsFilePath(const fs::path& dataDir) { return dataDir / kSettingsFileName; }

}  // namespace siege::engine
