#pragma once

#include <string>

namespace siege::battle {

// A float in its default display form: up to 7 significant digits, no
// trailing zeros (1 → "1", 1.5 → "1.5", 0.3 → "0.3").
std::string FloatText(float value);

}  // namespace siege::battle
