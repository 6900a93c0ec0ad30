#pragma once

namespace siege::shell {

// Phone-model checks for layout tweaks; no model here needs one.
struct DeviceModel {
  static bool IsBangIPhone() { return false; }
  static bool IsEarlierIPhone(int /*iphone*/) { return false; }
};

}  // namespace siege::shell
