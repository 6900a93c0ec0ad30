#pragma once

namespace siege::shell {

// The home screen's bottom tabs.
enum class MainTabs { Unknown = 0, Shop = 1, Hero = 2, Camp = 3, Military = 4, Arena = 5 };

}  // namespace siege::shell
