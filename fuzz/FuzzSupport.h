#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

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

// A broken promise of the reader: reported like a crash, with the input saved.
[[noreturn]] inline void Broken(std::string_view what) {
  std::fprintf(stderr, "fuzz: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

inline void Expect(bool holds, std::string_view what) {
  if (!holds) Broken(what);
}

}  // namespace siege::fuzz
