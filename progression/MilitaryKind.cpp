/*
 * Gives each kind a fixed text; changing one would make MilitaryManager look under a different
 * settings key and miss levels already saved.
 */
#include "progression/MilitaryKind.h"

namespace siege::progression {

const char* ToString(MilitaryKind kind) {
  switch (kind) {
    case MilitaryKind::LowSoldier:
      return "LowSoldier";
    case MilitaryKind::HighSoldier:
      return "HighSoldier";
    case MilitaryKind::LowBarracks:
      return "LowBarracks";
    case MilitaryKind::Turret:
      return "Turret";
    case MilitaryKind::HighBarracks:
      return "HighBarracks";
  }
  return "";
}

}  // namespace siege::progression
