#pragma once

namespace siege::economy {

// A bonus shown for reaching a main level.
enum class LevelBonus { Gold = 0 };

}  // namespace siege::economy
