#pragma once

namespace siege::shell {

// The procedural pictures of the sign-in and offline income popups
// ("signin_*", "offline_*").
struct DailyArt {
  static void Register();
};

}  // namespace siege::shell
