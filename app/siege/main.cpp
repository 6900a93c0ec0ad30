/*
 * Passes the arguments after the program name to RunSiege.
 */
#include <string>
#include <vector>

#include "app/siege/SiegeApp.h"

int main(int argc, char** argv) {
  return siege::app::RunSiege(std::vector<std::string>(argv + 1, argv + argc));
}
