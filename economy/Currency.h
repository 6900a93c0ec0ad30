#pragma once

namespace siege::economy {

// Stored currencies.
enum class Currency { Gold = 0, Diamond = 1, DanScore = 2, PassCardScore = 3 };

}  // namespace siege::economy
