#pragma once

namespace siege::engine {

class ISettingsStore;
class EncryptedValues;
class IWallClock;
class FrameTime;
class Random;
class EventBus;
class Messenger;
class AssetLocator;

// What game managers reach instead of globals. A test swaps in its own set
// with ScopedServices; the app fills it once at start-up.
struct Services {
  ISettingsStore* store = nullptr;
  EncryptedValues* secure = nullptr;
  IWallClock* wallClock = nullptr;
  FrameTime* time = nullptr;
  Random* random = nullptr;
  EventBus* events = nullptr;
  Messenger* messenger = nullptr;
  AssetLocator* assets = nullptr;

  static Services& Current();
};

// Replaces the current services for its lifetime.
class ScopedServices {
 public:
  explicit ScopedServices(const Services& services);
  ~ScopedServices();
  ScopedServices(const ScopedServices&) = delete;
  ScopedServices& operator=(const ScopedServices&) = delete;

 private:
  Services previous_;
};

}  // namespace siege::engine
