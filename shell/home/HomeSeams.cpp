/*
 * Holds the one shared set of hooks, built on first use; Reset empties it by assigning a fresh
 * object.
 */
#include "shell/home/HomeSeams.h"

namespace siege::shell {

HomeSeams& HomeSeams::Current() {
  static HomeSeams seams;
  return seams;
}

void HomeSeams::Reset() { Current() = HomeSeams{}; }

}  // namespace siege::shell
