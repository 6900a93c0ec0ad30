/*
 * Keeps the events' clear actions and runs them for tests.
 */
#include "hub/ads/AdEventDefine.h"

namespace siege::hub {

namespace {
std::vector<std::function<void()>>& Resets() {
  // Function-local, because events register during static initialization.
  static std::vector<std::function<void()>> resets;
  return resets;
}
}  // namespace

void detail::RegisterAdEventReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void AdEventDefine::ResetForTests() {
  for (auto& r : Resets()) r();
}

}  // namespace siege::hub
