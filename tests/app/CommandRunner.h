#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Runs the built programs as a player or a script would: through the shell,
// stdin closed, stdout and stderr captured through files in a test folder.
namespace siege::apptest {

struct CommandResult {
  int code = -1;
  std::string out, err;
};

inline std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// commandLine is passed to the shell as it stands.
inline CommandResult RunShell(const std::string& commandLine, const std::filesystem::path& dir) {
  std::string cmd = commandLine + " >" + ShellQuote((dir / "out").string()) + " 2>" +
                    ShellQuote((dir / "err").string()) + " </dev/null";
  int status = std::system(cmd.c_str());
  CommandResult r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = Slurp(dir / "out");
  r.err = Slurp(dir / "err");
  return r;
}

// Each argument quoted; envPrefix (e.g. "SIEGE_AUDIO=off ") goes first.
inline CommandResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                                const std::filesystem::path& dir, const std::string& envPrefix = "") {
  std::string cmd = envPrefix + ShellQuote(program);
  for (const auto& a : args) cmd += " " + ShellQuote(a);
  return RunShell(cmd, dir);
}

}  // namespace siege::apptest
