#include "engine/AssetLocator.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace siege::engine {
namespace fs = std::filesystem;
namespace {

bool IsDirectory(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

std::string Join(const std::vector<fs::path>& places) {
  std::string out;
  for (const auto& p : places) {
    if (!out.empty()) out += ", ";
    out += p.string();
  }
  return out;
}

// Offset of the first byte that does not belong to well-formed UTF-8
// (no overlong forms, surrogates or code points past U+10FFFF), or npos.
std::size_t FirstInvalidUtf8(const std::string& s, std::size_t from) {
  const auto* b = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  std::size_t i = from;
  while (i < n) {
    // Tables are mostly ASCII: eight bytes at a time while no high bit is set.
    std::uint64_t word;
    if (i + sizeof word <= n) {
      std::memcpy(&word, b + i, sizeof word);
      if ((word & 0x8080808080808080ULL) == 0) {
        i += sizeof word;
        continue;
      }
    }
    const unsigned char c = b[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t len;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return i;
    }
    if (i + 1 >= n || b[i + 1] < lo || b[i + 1] > hi) return i;
    for (std::size_t k = 2; k < len; ++k)
      if (i + k >= n || (b[i + k] & 0xC0) != 0x80) return i;
    i += len;
  }
  return std::string::npos;
}

}  // namespace

AssetLocator AssetLocator::Discover(const std::optional<fs::path>& overrideRoot) {
  // An explicit setting that points nowhere is a mistake to report, not to
  // paper over with another folder.
  if (overrideRoot) {
    if (IsDirectory(*overrideRoot)) return AssetLocator(*overrideRoot);
    throw std::runtime_error("assets folder not found: " + overrideRoot->string() + " (given with --assets)");
  }
  if (const char* env = std::getenv("SIEGE_ASSETS"); env && *env) {
    fs::path p(env);
    if (IsDirectory(p)) return AssetLocator(p);
    throw std::runtime_error("assets folder not found: " + p.string() + " (given in SIEGE_ASSETS)");
  }
  std::vector<fs::path> looked;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
      looked.push_back(dir / "assets");
      if (IsDirectory(looked.back())) return AssetLocator(looked.back());
      if (dir == dir.parent_path()) break;
    }
  }
  const fs::path cwd = fs::current_path(ec);
  if (!ec) {
    looked.push_back(cwd / "assets");
    if (IsDirectory(looked.back())) return AssetLocator(looked.back());
  }
  throw std::runtime_error("assets folder not found; looked in: " + Join(looked) +
                           " (set SIEGE_ASSETS or pass --assets)");
}

fs::path AssetLocator::Resolve(const std::string& relative) const {
  const fs::path rel(relative);
  // Asset names come from tables; keep them inside the assets folder.
  if (rel.is_absolute()) throw std::invalid_argument("asset path must be relative: " + relative);
  for (const auto& part : rel)
    if (part == "..") throw std::invalid_argument("asset path must not leave the assets folder: " + relative);
  return root_ / rel;
}

std::string ReadTextFile(const fs::path& path) {
  // A folder opens as a stream on Linux and reads as empty.
  if (IsDirectory(path)) throw std::runtime_error("cannot read file, it is a folder: " + path.string());
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open file: " + path.string());
  // In blocks: a character at a time was a tenth of a tool's start.
  std::string text;
  char block[16384];
  while (in.read(block, sizeof block) || in.gcount() > 0)
    text.append(block, static_cast<size_t>(in.gcount()));
  if (in.bad()) throw std::runtime_error("cannot read file: " + path.string());
  std::size_t start = 0;
  if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
  if (std::size_t bad = FirstInvalidUtf8(text, start); bad != std::string::npos)
    throw std::runtime_error("invalid UTF-8 in " + path.string() + " at byte offset " + std::to_string(bad));
  if (start) text.erase(0, start);
  return text;
}

}  // namespace siege::engine
