#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace siege::tool {

// One "siege-tool NAME ..." command. run gets the arguments after NAME and
// returns the exit code: 0 done, 1 not found, 2 bad arguments or input, 3 bad store.
struct ToolCommand {
  const char* name;
  const char* summary;
  int (*run)(const std::vector<std::string>& args);
  void (*help)(std::FILE* out);
};

// Every command, in the order --help lists them.
const std::vector<ToolCommand>& Commands();

int RunArmy(const std::vector<std::string>& args);
void ArmyHelp(std::FILE* out);
int RunCsv(const std::vector<std::string>& args);
void CsvHelp(std::FILE* out);
int RunPrefs(const std::vector<std::string>& args);
void PrefsHelp(std::FILE* out);
int RunSim(const std::vector<std::string>& args);
void SimHelp(std::FILE* out);
int RunValidate(const std::vector<std::string>& args);
void ValidateHelp(std::FILE* out);

}  // namespace siege::tool
