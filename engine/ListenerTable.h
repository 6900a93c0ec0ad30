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

#include "engine/BlockStore.h"

namespace siege::engine {

namespace detail {
class ListenerLists;
class ListenerTable;
struct ListenerList;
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
  Subscription(std::weak_ptr<detail::ListenerLists> lists, detail::ListenerList* list, uint64_t id)
      : lists_(std::move(lists)), list_(list), id_(id) {}

  std::weak_ptr<detail::ListenerLists> lists_;
  // The key's list; lists stay for their bus's life, so it is valid while lists_ is.
  detail::ListenerList* list_ = nullptr;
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

// The listeners of one key, in the order they were added. Ids only grow, so
// the entries are sorted by id. A removed entry stays as a mark until the
// marks outnumber the live entries (and no raise walks the list): units
// leaving by the hundred would otherwise shift lists of thousands each time.
struct ListenerList {
  struct Entry {
    uint64_t id;
    std::type_index type;
    std::shared_ptr<void> fn;
    bool removed = false;
  };
  // From the block store: a crowd subscribing past its old peak takes no heap call once a battle reserved room.
  std::vector<Entry, StoreAllocator<Entry>> entries;
  int live = 0;
  int depth = 0;  // raises walking it
};

// Listeners by key, each with the exact payload type it takes. Safe against
// changes from inside a call: a listener added during a raise is not called
// by it; one removed is not called after its removal.
class ListenerLists {
 public:
  // The key's list, made on first use and kept until the lists go.
  ListenerList& ListFor(std::string_view key);
  uint64_t Add(ListenerList& list, std::type_index type, std::shared_ptr<void> fn);
  bool Remove(ListenerList& list, uint64_t id);
  bool Holds(const ListenerList& list, uint64_t id) const;
  bool Has(std::string_view key) const { return Count(key) > 0; }
  int Count(std::string_view key) const;
  void Clear();

  template <class Call>
  void ForEach(std::string_view key, std::type_index type, Call&& call) {
    auto it = lists_.find(key);
    if (it == lists_.end()) return;
    ListenerList& list = it->second;
    struct Depth {
      ListenerList& list;
      explicit Depth(ListenerList& l) : list(l) { ++list.depth; }
      ~Depth() {
        if (--list.depth == 0) DropMarks(list);
      }
    } depth(list);
    const std::size_t n = list.entries.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (list.entries[i].removed || list.entries[i].type != type) continue;
      std::shared_ptr<void> fn = list.entries[i].fn;  // the entry may move while it runs
      call(fn.get());
    }
  }

 private:
  static std::size_t IndexOf(const ListenerList& list, uint64_t id);
  // Erases the removed entries once they outnumber the live ones, outside any raise of the list.
  static void DropMarks(ListenerList& list);

  // From the block store, keys included: a key first listened to mid-battle takes no heap call.
  std::map<StoreString, ListenerList, std::less<>, StoreAllocator<std::pair<const StoreString, ListenerList>>> lists_;
  uint64_t nextId_ = 1;
};

// Memory for the listeners' holders, kept by size when a listener goes so the
// next one of that size takes it: units subscribe on every enabling.
class HolderPool {
 public:
  HolderPool() = default;
  HolderPool(const HolderPool&) = delete;
  HolderPool& operator=(const HolderPool&) = delete;
  ~HolderPool();
  void* Take(std::size_t bytes);
  void Give(void* block, std::size_t bytes) noexcept;

 private:
  struct Blocks {
    std::size_t bytes;
    std::vector<void*, StoreAllocator<void*>> free;
  };
  std::vector<Blocks, StoreAllocator<Blocks>> sizes_;
};

// Holders allocated from a pool, which each keeps alive until it is freed.
template <class T>
struct HolderAllocator {
  using value_type = T;
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
  explicit HolderAllocator(std::shared_ptr<HolderPool> p) : pool(std::move(p)) {}
  template <class U>
  HolderAllocator(const HolderAllocator<U>& other) : pool(other.pool) {}  // NOLINT: rebinding
  T* allocate(std::size_t n) { return static_cast<T*>(pool->Take(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { pool->Give(p, n * sizeof(T)); }
  template <class U>
  friend bool operator==(const HolderAllocator& a, const HolderAllocator<U>& b) {
    return a.pool == b.pool;
  }
  std::shared_ptr<HolderPool> pool;
};

// The lists of a bus, shared with the subscriptions it hands out so that a
// handle outliving the bus finds them gone instead of dangling.
class ListenerTable {
 public:
  ListenerTable() = default;
  ListenerTable(const ListenerTable&) = delete;
  ListenerTable& operator=(const ListenerTable&) = delete;

  Subscription Add(std::string_view key, std::type_index type, std::shared_ptr<void> fn) {
    ListenerList& list = lists_->ListFor(key);
    uint64_t id = lists_->Add(list, type, std::move(fn));
    return Subscription(lists_, &list, id);
  }
  // The bytes a listener's holder takes in the thread's store (every listener's
  // is of one size), to reserve room for them.
  static std::size_t HolderBytes();
  template <class Fn, class F>
  std::shared_ptr<Fn> MakeHolder(F&& fn) {
    return std::allocate_shared<Fn>(HolderAllocator<Fn>(holders_), std::forward<F>(fn));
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
  std::shared_ptr<HolderPool> holders_ = std::make_shared<HolderPool>();
};

template <class... P, class F>
Subscription AddTyped(ListenerTable& table, std::string_view key, F&& fn) {
  using Fn = std::function<void(const P&...)>;
  auto holder = table.MakeHolder<Fn>(std::forward<F>(fn));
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
