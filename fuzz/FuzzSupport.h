#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/Log.h"

// Shared by the fuzz targets. A target lets through only the exceptions its
// reader promises to throw; anything else escaping ends the run, as it would
// end the game.
namespace siege::fuzz {

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The readers log what they reject: thousands of lines a second otherwise.
inline void QuietLogs() { engine::Log::SetEchoToStderr(false); }

// A folder of this process for a target whose reader reads files; removed at
// exit. Call it once.
inline std::filesystem::path ScratchFolder(const std::string& name) {
  static std::filesystem::path folder;
  folder = std::filesystem::temp_directory_path() / ("siege-fuzz-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  });
  return folder;
}

// A broken promise of the reader: reported like a crash, with the input saved.
[[noreturn]] inline void Broken(std::string_view what) {
  std::fprintf(stderr, "fuzz: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

inline void Expect(bool holds, std::string_view what) {
  if (!holds) Broken(what);
}

}  // namespace siege::fuzz
