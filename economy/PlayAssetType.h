#pragma once

namespace siege::economy {

// What an asset-changed event is about; only Financial is ever raised.
enum class PlayAssetType { Financial = 0, Profile = 1 };

}  // namespace siege::economy
