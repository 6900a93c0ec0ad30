#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace siege::core {

// Whole objects in files of the data folder, as JSON (types give to_json /
// from_json). A file is replaced whole, never overwritten in place.
class SerializationUtils {
 public:
  // The folder the files live in; by default the player's data folder.
  static void SetFolder(std::optional<std::filesystem::path> folder);
  static std::filesystem::path Folder();

  // Throws std::runtime_error naming the file when it cannot be written.
  template <typename T>
  static void Serialize(const T& serializable, const std::string& filePath) {
    WriteText(filePath, nlohmann::json(serializable).dump());
  }

  // Nothing for a missing file or one that holds another type; throws
  // std::runtime_error naming the file when it is unreadable or not JSON.
  template <typename T>
  static std::optional<T> Deserialize(const std::string& fileName) {
    std::optional<std::string> text = ReadText(fileName);
    if (!text) return std::nullopt;
    nlohmann::json json;
    try {
      json = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {  // a number past a double's range is out_of_range
      throw std::runtime_error(fileName + ": " + e.what());
    }
    // Reading a float past int's range into an int field is undefined: such a
    // file (ours keep no such floats) counts as holding another type.
    if (!FloatsFitAnInt(json)) return std::nullopt;
    try {
      return json.get<T>();
    } catch (const nlohmann::json::exception&) {
      return std::nullopt;
    }
  }

  static void Delete(const std::string& fileName);

 private:
  static void WriteText(const std::string& fileName, const std::string& text);
  static std::optional<std::string> ReadText(const std::string& fileName);
  static bool FloatsFitAnInt(const nlohmann::json& json);
};

}  // namespace siege::core
