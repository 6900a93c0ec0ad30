/*
 * Stores listeners by key and ties each to a Subscription that removes it. Adding gives the
 * listener a growing id, and the handle keeps that id, a pointer to the key's list and a weak
 * reference to the lists as a whole. Removal marks the entry, takes its callable out and erases
 * marks later, so a raise can keep walking by index while listeners come and go. Callables live in
 * blocks that HolderPool recycles by size.
 */
#include "engine/ListenerTable.h"

#include <algorithm>
#include <new>

namespace siege::engine {

Subscription::Subscription(Subscription&& other) noexcept
    : lists_(std::move(other.lists_)), list_(other.list_), id_(other.id_) {
  other.list_ = nullptr;
  other.id_ = 0;
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
  if (this == &other) return *this;
  // The listener held so far is removed before the new one is taken over.
  Reset();
  lists_ = std::move(other.lists_);
  list_ = other.list_;
  id_ = other.id_;
  other.list_ = nullptr;
  other.id_ = 0;
  return *this;
}

void Subscription::Reset() {
  if (id_ == 0) return;
  // Emptied first: the listener's captures may own this very handle.
  std::shared_ptr<detail::ListenerLists> lists = lists_.lock();
  detail::ListenerList* list = list_;
  const uint64_t id = id_;
  Forever();
  // The locked pointer keeps the lists alive through the removal, even if the listener's captures
  // own the bus.
  if (lists) lists->Remove(*list, id);
}

void Subscription::Forever() {
  lists_.reset();
  list_ = nullptr;
  id_ = 0;
}

bool Subscription::Valid() const {
  auto lists = lists_.lock();
  return lists && list_ && lists->Holds(*list_, id_);
}

namespace detail {

bool ListenerTable::Remove(const Subscription& sub) {
  // Ids are per table: another bus's handle must not remove one of ours.
  if (!sub.list_ || sub.lists_.lock() != lists_) return false;
  return lists_->Remove(*sub.list_, sub.id_);
}

ListenerList& ListenerLists::ListFor(std::string_view key) {
  auto it = lists_.find(key);
  // Map nodes stay put when other keys are added, so the list pointers held by subscriptions
  // remain valid.
  if (it == lists_.end()) it = lists_.emplace(StoreString(key), ListenerList{}).first;
  return it->second;
}

uint64_t ListenerLists::Add(ListenerList& list, std::type_index type, std::shared_ptr<void> fn) {
  // Ids start at 1, leaving 0 for an empty handle. Appending in id order keeps the entries sorted
  // for IndexOf.
  uint64_t id = nextId_++;
  list.entries.push_back(ListenerList::Entry{id, type, std::move(fn)});
  ++list.live;
  return id;
}

std::size_t ListenerLists::IndexOf(const ListenerList& list, uint64_t id) {
  const auto& entries = list.entries;
  auto e = std::lower_bound(entries.begin(), entries.end(), id,
                            [](const ListenerList::Entry& entry, uint64_t i) { return entry.id < i; });
  // The list's size stands for "not found"; a marked entry counts as not found, so a second
  // removal returns false.
  if (e == entries.end() || e->id != id || e->removed) return entries.size();
  return static_cast<std::size_t>(e - entries.begin());
}

bool ListenerLists::Holds(const ListenerList& list, uint64_t id) const {
  return IndexOf(list, id) < list.entries.size();
}

bool ListenerLists::Remove(ListenerList& list, uint64_t id) {
  const std::size_t i = IndexOf(list, id);
  if (i == list.entries.size()) return false;
  list.entries[i].removed = true;
  --list.live;
  // The listener dies once the list is consistent again: its captures may
  // hold subscriptions of this very bus.
  std::shared_ptr<void> doomed = std::move(list.entries[i].fn);
  if (list.depth == 0) DropMarks(list);
  return true;
}

void ListenerLists::DropMarks(ListenerList& list) {
  if (list.depth > 0) return;
  const std::size_t removed = list.entries.size() - static_cast<std::size_t>(list.live);
  // Three marks among 5 entries are erased, two are kept. Waiting for half the list spreads the
  // cost of shifting over many removals.
  if (removed == 0 || removed < static_cast<std::size_t>(list.live)) return;
  // Removed entries gave up their listeners already: erasing them runs no destructor of a capture.
  std::erase_if(list.entries, [](const ListenerList::Entry& e) { return e.removed; });
}

int ListenerLists::Count(std::string_view key) const {
  auto it = lists_.find(key);
  return it == lists_.end() ? 0 : it->second.live;
}

void ListenerLists::Clear() {
  // Listeners from every list are gathered here and released at the end of the function, so
  // captures that unsubscribe do so after the walk is over.
  std::vector<std::shared_ptr<void>> doomed;
  for (auto& [key, list] : lists_) {
    for (auto& e : list.entries) {
      if (e.removed) continue;
      e.removed = true;
      doomed.push_back(std::move(e.fn));
    }
    list.live = 0;
    DropMarks(list);
  }
}

HolderPool::~HolderPool() {
  for (auto& size : sizes_)
    for (void* block : size.free) BlockStore::FreeLocal(block, size.bytes);
}

void* HolderPool::Take(std::size_t bytes) {
  for (auto& size : sizes_)
    if (size.bytes == bytes && !size.free.empty()) {
      // The block given back last goes out first; the size must match exactly.
      void* block = size.free.back();
      size.free.pop_back();
      return block;
    }
  // From the thread's store: a battle reserves room there for its units' listeners.
  return BlockStore::AllocateLocal(bytes);
}

void HolderPool::Give(void* block, std::size_t bytes) noexcept {
  // Growing either vector may throw, which must not escape a noexcept function.
  try {
    auto size = std::find_if(sizes_.begin(), sizes_.end(), [bytes](const Blocks& b) { return b.bytes == bytes; });
    if (size == sizes_.end()) size = sizes_.insert(sizes_.end(), Blocks{bytes, {}});
    size->free.push_back(block);
  } catch (...) {
    BlockStore::FreeLocal(block, bytes);  // no room to keep it: let it go
  }
}

std::size_t ListenerTable::HolderBytes() {
  // Measured once, by adding a sample listener while a recorder runs; later calls return the kept
  // value.
  static const std::size_t bytes = [] {
    ListenerTable probe;
    BlockStore::Recorder recorder;
    Subscription sub = AddTyped<>(probe, "probe", [] {});
    return recorder.Largest();
  }();
  return bytes;
}

}  // namespace detail
}  // namespace siege::engine
