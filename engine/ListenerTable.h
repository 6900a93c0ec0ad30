#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace siege::engine {

namespace detail {
class ListenerLists;
class ListenerTable;
}  // namespace detail

// What AddListener returns. It owns its listener: the listener goes when the
// handle is destroyed, reset or moved over, so a listener that captures its
// object dies with it. Harmless when the bus went first. Keep it as a member
// of the object the listener captures; Forever() is for a listener that may
// live as long as the bus (it captures nothing that can go before).
class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  Subscription(Subscription&& other) noexcept;
  Subscription& operator=(Subscription&& other) noexcept;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  // Removes the listener now; nothing when it is already gone.
  void Reset();
  // Leaves the listener on the bus for the bus's life; the handle is empty after.
  void Forever();
  // The listener is still on its bus.
  bool Valid() const;

 private:
  friend class detail::ListenerTable;
  Subscription(std::weak_ptr<detail::ListenerLists> lists, std::string key, uint64_t id)
      : lists_(std::move(lists)), key_(std::move(key)), id_(id) {}

  std::weak_ptr<detail::ListenerLists> lists_;
  std::string key_;
  uint64_t id_ = 0;
};

namespace detail {

// Payload types as the bus keys them: decayed, and every kind of text is
// std::string, so Raise("k", "literal") reaches a std::string listener.
template <class T>
struct PayloadNorm {
  using type = T;
};
template <>
struct PayloadNorm<const char*> {
  using type = std::string;
};
template <>
struct PayloadNorm<char*> {
  using type = std::string;
};
template <>
struct PayloadNorm<std::string_view> {
  using type = std::string;
};
template <class T>
using Payload = typename PayloadNorm<std::decay_t<T>>::type;

template <class... T>
struct TypeList {};

// Parameter types of a non-generic callable.
template <class F>
struct CallableArgs : CallableArgs<decltype(&F::operator())> {};
template <class R, class... A>
struct CallableArgs<R (*)(A...)> {
  using type = TypeList<A...>;
};
template <class R, class... A>
struct CallableArgs<R(A...)> {
  using type = TypeList<A...>;
};
template <class C, class R, class... A>
struct CallableArgs<R (C::*)(A...)> {
  using type = TypeList<A...>;
};
template <class C, class R, class... A>
struct CallableArgs<R (C::*)(A...) const> {
  using type = TypeList<A...>;
};

// Listeners by key, each with the exact payload type it takes. Safe against
// changes from inside a call: a listener added during a raise is not called
// by it; one removed is not called after its removal.
class ListenerLists {
 public:
  uint64_t Add(std::string_view key, std::type_index type, std::shared_ptr<void> fn);
  bool Remove(std::string_view key, uint64_t id);
  bool Holds(std::string_view key, uint64_t id) const;
  bool Has(std::string_view key) const;
  int Count(std::string_view key) const;
  void Clear();

  template <class Call>
  void ForEach(std::string_view key, std::type_index type, Call&& call) {
    auto it = lists_.find(key);
    if (it == lists_.end()) return;
    List& list = it->second;
    struct Depth {
      ListenerLists& table;
      List& list;
      std::string_view key;
      Depth(ListenerLists& t, List& l, std::string_view k) : table(t), list(l), key(k) { ++list.depth; }
      ~Depth() {
        // Most raises remove nobody: nothing to compact then.
        if (--list.depth == 0 && list.hasRemoved) table.Compact(key);
      }
    } depth(*this, list, key);
    const std::size_t n = list.entries.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (list.entries[i].removed || list.entries[i].type != type) continue;
      std::shared_ptr<void> fn = list.entries[i].fn;  // the entry may move while it runs
      call(fn.get());
    }
  }

 private:
  struct Entry {
    uint64_t id;
    std::type_index type;
    std::shared_ptr<void> fn;
    bool removed = false;
  };
  struct List {
    std::vector<Entry> entries;
    int depth = 0;
    bool hasRemoved = false;  // entries marked removed, to drop when depth is back to 0
  };
  void Compact(std::string_view key);
  static std::size_t IndexOf(const std::vector<Entry>& entries, uint64_t id);

  std::map<std::string, List, std::less<>> lists_;
  uint64_t nextId_ = 1;
};

// The lists of a bus, shared with the subscriptions it hands out so that a
// handle outliving the bus finds them gone instead of dangling.
class ListenerTable {
 public:
  ListenerTable() = default;
  ListenerTable(const ListenerTable&) = delete;
  ListenerTable& operator=(const ListenerTable&) = delete;

  Subscription Add(std::string_view key, std::type_index type, std::shared_ptr<void> fn) {
    uint64_t id = lists_->Add(key, type, std::move(fn));
    return Subscription(lists_, std::string(key), id);
  }
  // False when the subscription is not (or no longer) one of this table's.
  bool Remove(const Subscription& sub);
  bool Has(std::string_view key) const { return lists_->Has(key); }
  int Count(std::string_view key) const { return lists_->Count(key); }
  void Clear() { lists_->Clear(); }
  template <class Call>
  void ForEach(std::string_view key, std::type_index type, Call&& call) {
    lists_->ForEach(key, type, std::forward<Call>(call));
  }

 private:
  std::shared_ptr<ListenerLists> lists_ = std::make_shared<ListenerLists>();
};

template <class... P, class F>
Subscription AddTyped(ListenerTable& table, std::string_view key, F&& fn) {
  using Fn = std::function<void(const P&...)>;
  auto holder = std::make_shared<Fn>(std::forward<F>(fn));
  return table.Add(key, typeid(std::tuple<P...>), std::move(holder));
}

template <class F, class... A>
Subscription AddFromList(ListenerTable& table, std::string_view key, F&& fn, TypeList<A...>) {
  return AddTyped<Payload<A>...>(table, key, std::forward<F>(fn));
}

// Explicit payload types, or none given: the callable's own parameter types.
template <std::size_t MaxArgs, class... Args, class F>
Subscription AddListener(ListenerTable& table, std::string_view key, F&& fn) {
  if constexpr (sizeof...(Args) == 0 && !std::is_invocable_v<std::decay_t<F>&>) {
    using List = typename CallableArgs<std::decay_t<F>>::type;
    return AddFromList(table, key, std::forward<F>(fn), List{});
  } else {
    static_assert(sizeof...(Args) <= MaxArgs, "too many payload types");
    return AddTyped<Payload<Args>...>(table, key, std::forward<F>(fn));
  }
}

template <class... Args>
void Raise(ListenerTable& table, std::string_view key, const Args&... args) {
  using Fn = std::function<void(const Payload<Args>&...)>;
  table.ForEach(key, typeid(std::tuple<Payload<Args>...>),
                [&](void* fn) { (*static_cast<Fn*>(fn))(args...); });
}

}  // namespace detail
}  // namespace siege::engine
