#pragma once

#include <string_view>

#include "engine/ListenerTable.h"

namespace siege::engine {

// Broadcast messages that ask listeners to refresh what they show. Payload
// free, or one typed argument matched exactly like the event bus. Same safety
// against changes from inside a listener.
class Messenger {
 public:
  template <class... Args, class F>
  Subscription AddListener(std::string_view key, F&& fn) {
    return detail::AddListener<1, Args...>(table_, key, std::forward<F>(fn));
  }
  bool RemoveListener(const Subscription& sub) { return table_.Remove(sub); }
  void Broadcast(std::string_view key) { detail::Raise(table_, key); }
  template <class T>
  void Broadcast(std::string_view key, const T& arg) {
    detail::Raise(table_, key, arg);
  }
  // Any listener of the key, whatever its payload type.
  bool HasListener(std::string_view key) const { return table_.Has(key); }
  int ListenerCount(std::string_view key) const { return table_.Count(key); }
  void Clear() { table_.Clear(); }

  // Services::Current().messenger; throws std::logic_error when none is set.
  static Messenger& Current();

 private:
  detail::ListenerTable table_;
};

}  // namespace siege::engine
