/*
 * Stores and loads whole text files in one folder, beneath the JSON templates of the header.
 * WriteText fills a temporary file beside the target and then renames it over the target, so a
 * failed write leaves the previous file in place.
 */
#include "core/SerializationUtils.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/DataDir.h"

namespace siege::core {

namespace fs = std::filesystem;

namespace {
// While unset, Folder asks for the default data folder on each call.
std::optional<fs::path> g_folder;
}

void SerializationUtils::SetFolder(std::optional<fs::path> folder) { g_folder = std::move(folder); }

fs::path SerializationUtils::Folder() { return g_folder ? *g_folder : engine::ResolveDataDir(); }

void SerializationUtils::WriteText(const std::string& fileName, const std::string& text) {
  fs::path target = Folder() / fs::path(fileName);
  fs::path temp = target;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffered bytes, so a late write error shows in the check below, before
    // the rename.
    out.close();
    if (!out) throw std::runtime_error(target.string() + ": cannot be written");
  }
  std::error_code ec;
  fs::rename(temp, target, ec);
  if (ec) {
    fs::remove(temp, ec);
    throw std::runtime_error(target.string() + ": cannot be written");
  }
}

std::optional<std::string> SerializationUtils::ReadText(const std::string& fileName) {
  fs::path target = Folder() / fs::path(fileName);
  std::error_code ec;
  if (!fs::exists(target, ec)) return std::nullopt;
  std::ifstream in(target, std::ios::binary);
  if (!in) throw std::runtime_error(target.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void SerializationUtils::Delete(const std::string& fileName) {
  std::error_code ec;
  fs::remove(Folder() / fs::path(fileName), ec);
}

bool SerializationUtils::FloatsFitAnInt(const nlohmann::json& json) {
  if (json.is_number_float()) {
    const double v = json.get<double>();
    // Conversion to int cuts the fraction off, so 2147483647.9 still fits while 2147483648.0 does
    // not.
    return v > -2147483649.0 && v < 2147483648.0;
  }
  if (json.is_structured())
    for (const auto& item : json)
      if (!FloatsFitAnInt(item)) return false;
  return true;
}

}  // namespace siege::core
