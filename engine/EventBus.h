#pragma once

#include <string_view>

#include "engine/ListenerTable.h"

namespace siege::engine {

// The typed event bus of the battle and the interface. A listener is keyed by
// the event name and its exact payload types (0 to 3); a raise reaches only
// the listeners of exactly its payload types and passes the others silently.
//
//   sub_ = bus.AddListener<bool>("OnCompletedGame", [this](bool win) { ... });
//   sub_ = bus.AddListener("OnCompletedGame", [this](bool win) { ... });  // types from the lambda
//   bus.Raise("OnCompletedGame", true);
//   sub_.Reset();  // or bus.RemoveListener(sub_), or let sub_ die with its object
//
// The subscription owns the listener: dropping it removes the listener.
// Texts of every kind count as std::string. Other types are taken as written:
// raise a subclass pointer with the listener's type, Raise<BuildBaseMgr*>(...). Adding or removing listeners
// from inside a listener is safe: one added during a raise is not called by that raise; one removed is not
// called after its removal.
class EventBus {
 public:
  template <class... Args, class F>
  Subscription AddListener(std::string_view key, F&& fn) {
    return detail::AddListener<3, Args...>(table_, key, std::forward<F>(fn));
  }
  // False when the subscription was not (or no longer) registered.
  bool RemoveListener(const Subscription& sub) { return table_.Remove(sub); }
  template <class... Args>
  void Raise(std::string_view key, const Args&... args) {
    detail::Raise(table_, key, args...);
  }
  bool HasListener(std::string_view key) const { return table_.Has(key); }
  int ListenerCount(std::string_view key) const { return table_.Count(key); }
  void Clear() { table_.Clear(); }

  // Services::Current().events; throws std::logic_error when none is set.
  static EventBus& Current();

 private:
  detail::ListenerTable table_;
};

}  // namespace siege::engine
