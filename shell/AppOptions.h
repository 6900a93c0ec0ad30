#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace siege::shell {

// The command line of `siege`.
struct AppOptions {
  bool help = false;
  bool headless = false;
  std::optional<int> frames;
  std::optional<std::filesystem::path> screenshot;
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> assets;
  std::optional<std::filesystem::path> script;
  // The visible widget tree as JSON, written at the end of the run.
  std::optional<std::filesystem::path> dumpUi;
  std::optional<int> level;
  // A branch level played straight after loading (a developer's entry).
  std::optional<int> branchLevel;
  // An arena battle against this many generated opponents (1 or 2).
  std::optional<int> arena;
  // A developer entry: the scene loaded at start instead of the home road.
  std::optional<std::string> scene;
  // The device clock of this run: where it starts (Unix seconds) and its zone.
  std::optional<int64_t> nowUnixSeconds;
  std::optional<int32_t> nowOffsetSeconds;
  // The reference bot plays the player's side of every battle.
  bool bot = false;
  // Seed of the game's random numbers (default: from the clock), so a
  // scripted session plays the same every time.
  std::optional<uint64_t> seed;

  // Empty error on success; otherwise what is wrong (the caller exits 2).
  static AppOptions Parse(const std::vector<std::string>& args, std::string& error);
  static void PrintHelp(std::FILE* out);
};

}  // namespace siege::shell
