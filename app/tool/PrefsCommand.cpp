#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/tool/ToolCommand.h"
#include "core/NumberParse.h"
#include "engine/DataDir.h"
#include "engine/SqliteSettingsStore.h"

namespace siege::tool {

namespace fs = std::filesystem;

void PrefsHelp(std::FILE* out) {
  std::fputs(
      "usage: siege-tool prefs --data-dir DIR list\n"
      "       siege-tool prefs --data-dir DIR get KEY\n"
      "       siege-tool prefs --data-dir DIR set KEY int|float|string VALUE\n"
      "       siege-tool prefs --data-dir DIR delete KEY\n"
      "Works on the game's settings store DIR/settings.sqlite. list and get print\n"
      "{\"key\":..., \"type\":\"int\"|\"float\"|\"string\", \"value\":...} per line.\n"
      "Exit 0 done (delete of a missing key too), 1 no such key, 2 bad arguments\n"
      "or a value that does not parse as its type, 3 the store cannot be opened\n"
      "(a corrupt file is reported and left as it is).\n",
      out);
}

namespace {

int BadArgs(const char* why) {
  std::fprintf(stderr, "siege-tool prefs: %s\n", why);
  PrefsHelp(stderr);
  return 2;
}

// A float as its shortest text, so 0.1 prints as 0.1, not 0.10000000149.
double ShortestDouble(float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  double d = v;
  if (ec == std::errc()) std::from_chars(buf, end, d);
  return d;
}

void PrintEntry(const std::string& key, const engine::StoredValue& value) {
  nlohmann::ordered_json line;
  line["key"] = key;
  if (const auto* i = std::get_if<int32_t>(&value)) {
    line["type"] = "int";
    line["value"] = *i;
  } else if (const auto* f = std::get_if<float>(&value)) {
    line["type"] = "float";
    line["value"] = ShortestDouble(*f);
  } else {
    line["type"] = "string";
    line["value"] = std::get<std::string>(value);
  }
  std::string out = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fputc('\n', stdout);
}

}  // namespace

int RunPrefs(const std::vector<std::string>& args) {
  std::optional<fs::path> dataDir;
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--data-dir") {
      if (i + 1 >= args.size()) return BadArgs("--data-dir needs a folder");
      dataDir = fs::path(args[++i]);
    } else {
      rest.push_back(args[i]);
    }
  }
  if (!dataDir) return BadArgs("--data-dir DIR is required");
  if (rest.empty()) return BadArgs("no action given");
  const std::string& action = rest[0];

  size_t expected = action == "list"                        ? 1
                    : action == "get" || action == "delete" ? 2
                    : action == "set"                       ? 4
                                                            : 0;
  if (expected == 0) return BadArgs(("unknown action " + action).c_str());
  if (rest.size() != expected) return BadArgs(("wrong number of arguments for " + action).c_str());

  // Check the value before touching the store, so a bad one stores nothing.
  std::optional<engine::StoredValue> newValue;
  if (action == "set") {
    const std::string& type = rest[2];
    const std::string& text = rest[3];
    if (type == "int") {
      if (auto v = core::NumberParse::Int32(text)) newValue = *v;
    } else if (type == "float") {
      if (auto v = core::NumberParse::Float(text)) newValue = *v;
    } else if (type == "string") {
      newValue = text;
    } else {
      return BadArgs(("unknown type " + type + " (int, float or string)").c_str());
    }
    if (!newValue) {
      std::fprintf(stderr, "siege-tool prefs: %s is not a valid %s\n", text.c_str(), type.c_str());
      return 2;
    }
  }

  fs::path file = engine::SettingsFilePath(*dataDir);
  std::error_code ec;
  if (!fs::exists(file, ec)) {
    // Reading a store that does not exist creates nothing.
    if (action == "list" || action == "delete") return 0;
    if (action == "get") {
      std::fputs("siege-tool prefs: no such key\n", stderr);
      return 1;
    }
    fs::create_directories(*dataDir, ec);
  }

  std::unique_ptr<engine::SqliteSettingsStore> store;
  try {
    store = engine::SqliteSettingsStore::Open(file);
  } catch (const engine::StoreCorruptError& e) {
    std::fprintf(stderr, "siege-tool prefs: the settings store is corrupt, left untouched: %s\n", e.what());
    return 3;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "siege-tool prefs: cannot open the settings store: %s\n", e.what());
    return 3;
  }

  try {
    if (action == "list") {
      for (const auto& entry : store->List()) PrintEntry(entry.key, entry.value);
    } else if (action == "get") {
      auto value = store->Find(rest[1]);
      if (!value) {
        std::fputs("siege-tool prefs: no such key\n", stderr);
        return 1;
      }
      PrintEntry(rest[1], *value);
    } else if (action == "set") {
      store->Put(rest[1], *newValue);
    } else if (action == "delete") {
      store->DeleteKey(rest[1]);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "siege-tool prefs: %s\n", e.what());
    return 3;
  }
  std::fflush(stdout);
  return 0;
}

}  // namespace siege::tool
