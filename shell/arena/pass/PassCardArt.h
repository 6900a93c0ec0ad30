#pragma once

namespace siege::shell {

// The procedural pictures of the pass-card popup ("passcard_*").
struct PassCardArt {
  static void Register();
};

}  // namespace siege::shell
