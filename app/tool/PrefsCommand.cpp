/*
 * Reads and edits the settings store of one data folder, as plain typed entries or, with --enc, as
 * encrypted progress values. RunPrefs separates the options from the action words and passes --enc
 * requests to RunEncrypted, which has its own actions and word counts. Both check the action, the
 * word count and any new value before they open the store, so a malformed request changes nothing.
 * Both also treat a store file that does not exist as empty, and go on to create one only for set.
 */
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/tool/ToolCommand.h"
#include "core/NumberParse.h"
#include "core/ValueControl.h"
#include "engine/DataDir.h"
#include "engine/EncryptedValues.h"
#include "engine/SqliteSettingsStore.h"

namespace siege::tool {

namespace fs = std::filesystem;

void PrefsHelp(std::FILE* out) {
  std::fputs(
      "usage: siege-tool prefs --data-dir DIR list\n"
      "       siege-tool prefs --data-dir DIR get KEY\n"
      "       siege-tool prefs --data-dir DIR set KEY int|float|string VALUE\n"
      "       siege-tool prefs --data-dir DIR delete KEY\n"
      "       siege-tool prefs --data-dir DIR --enc list|get KEY|set KEY INT\n"
      "Works on the game's settings store DIR/settings.sqlite. list and get print\n"
      "{\"key\":..., \"type\":\"int\"|\"float\"|\"string\", \"value\":...} per line.\n"
      "--enc reads and writes the encrypted progress values (GameLevel,\n"
      "BranchGameLevel, ContinuousVictory) through the folder's DIR/install.key, as\n"
      "the game does; set makes the key only when no encrypted value is stored yet.\n"
      "Exit 0 done (delete of a missing key too), 1 no such key, 2 bad arguments\n"
      "or a value that does not parse as its type, 3 the store cannot be opened\n"
      "(a corrupt file is reported and left as it is), or --enc: the install key\n"
      "is missing, damaged or unreadable, or a stored value does not open with it.\n",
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
  // to_chars without a precision writes the fewest digits that read back as the same float, and
  // reading those as a double gives a value that JSON prints just as briefly. If the conversion
  // fails, the plainly widened value is returned.
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  double d = v;
  if (ec == std::errc()) std::from_chars(buf, end, d);
  return d;
}

void PrintEntry(const std::string& key, const engine::StoredValue& value) {
  nlohmann::ordered_json line;
  line["key"] = key;
  // The last branch relies on a stored value being an int, a float or a string; std::get would
  // throw on anything else.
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
  // Stored text may hold broken UTF-8, and the default handler would throw on it, so one bad entry
  // would cut a list short.
  std::string out = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fputc('\n', stdout);
}

// Status 3 means the store or the install key is the obstacle, not the wording of the command, so
// no usage text follows.
int Refuse(const std::string& why) {
  std::fprintf(stderr, "siege-tool prefs: %s\n", why.c_str());
  return 3;
}

// The store, or the exit code of why it cannot be opened.
std::unique_ptr<engine::SqliteSettingsStore> OpenStore(const fs::path& file, int& code) {
  // Open is used here and not the recovering variant the game uses, so a corrupt file is reported
  // and not moved aside. Corruption is caught first to get its own message. The code is written
  // only when nullptr is returned.
  try {
    return engine::SqliteSettingsStore::Open(file);
  } catch (const engine::StoreCorruptError& e) {
    code = Refuse(std::string("the settings store is corrupt, left untouched: ") + e.what());
  } catch (const std::exception& e) {
    code = Refuse(std::string("cannot open the settings store: ") + e.what());
  }
  return nullptr;
}

// RunEncrypted accepts only these names for get and set, and turns others away before the store is
// opened.
bool IsEncryptedName(const std::string& key) {
  using core::ValueControl;
  return key == ValueControl::GameLevelKey || key == ValueControl::BranchGameLevelKey ||
         key == ValueControl::ContinuousVictoryKey;
}

// Looks only at key names, so it needs no install key. That lets the caller tell a folder that has
// lost its key from one that never had sealed values.
size_t CountSealed(const engine::ISettingsStore& store) {
  size_t n = 0;
  for (const auto& entry : store.List())
    if (entry.key.starts_with(engine::EncryptedValues::kStoredKeyPrefix)) ++n;
  return n;
}

void PrintInt(const std::string& key, int32_t value) { PrintEntry(key, engine::StoredValue(value)); }

// --enc: the progress values the game keeps sealed under the folder's install key.
int RunEncrypted(const fs::path& dataDir, const std::vector<std::string>& rest) {
  const std::string& action = rest[0];
  // The counts include the action word, and 0 marks an unknown action. The caller has made sure
  // that rest is not empty. Here set takes 3 words, one fewer than the plain form, because the
  // value is always an int and no type is named.
  const size_t expected = action == "list" ? 1 : action == "get" ? 2 : action == "set" ? 3 : 0;
  if (expected == 0) return BadArgs(("unknown --enc action " + action + " (list, get or set)").c_str());
  if (rest.size() != expected) return BadArgs(("wrong number of arguments for --enc " + action).c_str());
  if (action != "list" && !IsEncryptedName(rest[1]))
    return BadArgs(
        (rest[1] + " is not an encrypted value (GameLevel, BranchGameLevel or ContinuousVictory)").c_str());
  std::optional<int32_t> newValue;
  if (action == "set") {
    // Parsed before the file system is touched, so a bad number creates neither a folder nor an
    // install key.
    newValue = core::NumberParse::Int32(rest[2]);
    if (!newValue) {
      std::fprintf(stderr, "siege-tool prefs: %s is not a valid int\n", rest[2].c_str());
      return 2;
    }
  }

  const fs::path file = engine::SettingsFilePath(dataDir);
  std::error_code ec;
  if (!fs::exists(file, ec)) {
    // With no store file there is nothing to show: list succeeds with no output, get reports a
    // missing key, and only set goes on.
    if (action == "list") return 0;
    if (action == "get") {
      std::fputs("siege-tool prefs: no such key\n", stderr);
      return 1;
    }
    // The error code is not read; if the folder could not be made, opening the store fails and
    // reports it.
    fs::create_directories(dataDir, ec);
  }
  int code = 0;
  std::unique_ptr<engine::SqliteSettingsStore> store = OpenStore(file, code);
  if (!store) return code;

  try {
    const std::string keyFile = (dataDir / engine::kInstallKeyFileName).string();
    // Counted before the key is read, because what to do about a missing key depends on it.
    const size_t sealed = CountSealed(*store);
    engine::InstallKeyFile read = engine::ReadInstallKey(dataDir);
    engine::InstallKey key{};
    // Past this switch the key has either been read or just been created; the other outcomes
    // return from inside it.
    switch (read.state) {
      case engine::InstallKeyState::Read:
        key = read.key;
        break;
      case engine::InstallKeyState::Missing:
        // Tested before the action is looked at, so set is refused as well as the reads. With 2
        // values sealed, a new key would fit neither of them.
        if (sealed > 0)
          return Refuse(
              "the install key " + keyFile + " is missing while " + std::to_string(sealed) +
              " encrypted value(s) are stored; they cannot be opened, and a new key would lose them");
        // Nothing is sealed at this point, so list and get can answer without a key and leave the
        // folder as it was.
        if (action == "list") return 0;
        if (action == "get") {
          std::fputs("siege-tool prefs: no such key\n", stderr);
          return 1;
        }
        // A first write in a folder with nothing sealed: make the key, as a first start of the game does.
        key = engine::CreateInstallKey(dataDir);
        break;
      // A key file that exists but cannot be used is never replaced here, not even for set with
      // nothing sealed.
      case engine::InstallKeyState::Damaged:
      case engine::InstallKeyState::Unreadable:
        return Refuse("the install key " + keyFile + " cannot be used (" + read.why +
                      "); nothing was changed");
    }
    engine::EncryptedValues values(*store, key);
    // These are plain names without the stored prefix, so they can be compared with the name on
    // the command line and with the stripped names in the list below.
    const std::vector<std::string> unopenable = values.Unopenable();
    auto opens = [&](const std::string& name) {
      return std::find(unopenable.begin(), unopenable.end(), name) == unopenable.end();
    };
    if (action == "set") {
      values.SetInt(rest[1], *newValue);
    } else if (action == "get") {
      // Presence is tested before the key fit, to keep the two answers apart: an absent value is
      // status 1, and one that is stored but does not open is status 3. The default of 0 given to
      // GetInt is therefore not mistaken for a stored value.
      if (!values.HasKey(rest[1])) {
        std::fputs("siege-tool prefs: no such key\n", stderr);
        return 1;
      }
      if (!opens(rest[1])) return Refuse("the stored " + rest[1] + " does not open with " + keyFile);
      PrintInt(rest[1], values.GetInt(rest[1], 0));
    } else {
      // Walks the raw store so that the sealed entries are found by prefix; plain settings in the
      // same store are passed over.
      for (const auto& entry : store->List()) {
        if (!entry.key.starts_with(engine::EncryptedValues::kStoredKeyPrefix)) continue;
        // The prefix test above guarantees that the key is at least this long, so substr cannot
        // throw.
        const std::string name = entry.key.substr(engine::EncryptedValues::kStoredKeyPrefix.size());
        if (opens(name)) PrintInt(name, values.GetInt(name, 0));
      }
      // The values that do open are sent out first, so a list that ends with status 3 has still
      // printed them.
      std::fflush(stdout);
      if (!unopenable.empty()) {
        std::string names;
        for (const auto& n : unopenable) names += (names.empty() ? "" : ", ") + n;
        return Refuse("these stored values do not open with " + keyFile + ": " + names);
      }
    }
  } catch (const std::exception& e) {
    return Refuse(e.what());
  }
  std::fflush(stdout);
  return 0;
}

}  // namespace

int RunPrefs(const std::vector<std::string>& args) {
  std::optional<fs::path> dataDir;
  std::vector<std::string> rest;
  bool encrypted = false;
  // Whatever is not an option is collected in order, so the options may stand before, between or
  // after the action words. If --data-dir is repeated, the last one counts.
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--data-dir") {
      if (i + 1 >= args.size()) return BadArgs("--data-dir needs a folder");
      dataDir = fs::path(args[++i]);
    } else if (args[i] == "--enc") {
      encrypted = true;
    } else {
      rest.push_back(args[i]);
    }
  }
  if (!dataDir) return BadArgs("--data-dir DIR is required");
  if (rest.empty()) return BadArgs("no action given");
  // Branches off before the counts below, which hold for the plain actions only.
  if (encrypted) return RunEncrypted(*dataDir, rest);
  const std::string& action = rest[0];

  // The counts include the action word: set KEY int 5 makes 4. A 0 marks an unknown action, which
  // gets its own message before the count is compared.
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
      // A failed parse leaves newValue empty, and the single test below reports it for int and
      // float alike. Text of type string is taken as it is, even when empty.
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
    // Only set gets this far. A failure to make the folder shows up when the store is opened.
    fs::create_directories(*dataDir, ec);
  }

  int code = 0;
  std::unique_ptr<engine::SqliteSettingsStore> store = OpenStore(file, code);
  if (!store) return code;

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
      // Nothing is reported about whether the key was there, so deleting a missing one also ends
      // with 0, the same as when there is no store file.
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
