#include "engine/ListenerTable.h"

#include <algorithm>

namespace siege::engine {

Subscription::Subscription(Subscription&& other) noexcept
    : lists_(std::move(other.lists_)), key_(std::move(other.key_)), id_(other.id_) {
  other.id_ = 0;
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
  if (this == &other) return *this;
  Reset();
  lists_ = std::move(other.lists_);
  key_ = std::move(other.key_);
  id_ = other.id_;
  other.id_ = 0;
  return *this;
}

void Subscription::Reset() {
  if (id_ == 0) return;
  // Emptied first: the listener's captures may own this very handle.
  std::shared_ptr<detail::ListenerLists> lists = lists_.lock();
  std::string key = std::move(key_);
  const uint64_t id = id_;
  Forever();
  if (lists) lists->Remove(key, id);
}

void Subscription::Forever() {
  lists_.reset();
  key_.clear();
  id_ = 0;
}

bool Subscription::Valid() const {
  auto lists = lists_.lock();
  return lists && lists->Holds(key_, id_);
}

namespace detail {

bool ListenerTable::Remove(const Subscription& sub) {
  // Ids are per table: another bus's handle must not remove one of ours.
  if (sub.lists_.lock() != lists_) return false;
  return lists_->Remove(sub.key_, sub.id_);
}

uint64_t ListenerLists::Add(std::string_view key, std::type_index type, std::shared_ptr<void> fn) {
  auto it = lists_.find(key);
  if (it == lists_.end()) it = lists_.emplace(std::string(key), List{}).first;
  uint64_t id = nextId_++;
  it->second.entries.push_back(Entry{id, type, std::move(fn)});
  return id;
}

std::size_t ListenerLists::IndexOf(const std::vector<Entry>& entries, uint64_t id) {
  // Ids only grow and entries keep their order, so the list is sorted by id;
  // units leaving by the hundred each drop a few subscriptions.
  auto e = std::lower_bound(entries.begin(), entries.end(), id,
                            [](const Entry& entry, uint64_t i) { return entry.id < i; });
  if (e == entries.end() || e->id != id || e->removed) return entries.size();
  return static_cast<std::size_t>(e - entries.begin());
}

bool ListenerLists::Holds(std::string_view key, uint64_t id) const {
  auto it = lists_.find(key);
  return it != lists_.end() && IndexOf(it->second.entries, id) < it->second.entries.size();
}

bool ListenerLists::Remove(std::string_view key, uint64_t id) {
  auto it = lists_.find(key);
  if (it == lists_.end()) return false;
  auto& entries = it->second.entries;
  const std::size_t i = IndexOf(entries, id);
  if (i == entries.size()) return false;
  // The listener dies once the lists are consistent again: its captures may
  // hold subscriptions of this very bus.
  std::shared_ptr<void> doomed = std::move(entries[i].fn);
  if (it->second.depth > 0) {
    entries[i].removed = true;  // compacted when the raise under way ends
    it->second.hasRemoved = true;
    return true;
  }
  // Outside a raise the list holds no removed entries: this is the only one.
  entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
  if (entries.empty()) lists_.erase(it);
  return true;
}

bool ListenerLists::Has(std::string_view key) const { return Count(key) > 0; }

int ListenerLists::Count(std::string_view key) const {
  auto it = lists_.find(key);
  if (it == lists_.end()) return 0;
  return static_cast<int>(std::count_if(it->second.entries.begin(), it->second.entries.end(),
                                        [](const Entry& e) { return !e.removed; }));
}

void ListenerLists::Clear() {
  std::vector<std::shared_ptr<void>> doomed;
  for (auto& [key, list] : lists_) {
    for (auto& e : list.entries) {
      e.removed = true;
      if (e.fn) doomed.push_back(std::move(e.fn));
    }
    list.hasRemoved = true;
  }
  std::erase_if(lists_, [](const auto& kv) { return kv.second.depth == 0; });
}

void ListenerLists::Compact(std::string_view key) {
  auto it = lists_.find(key);
  if (it == lists_.end() || it->second.depth > 0) return;
  // Removed entries gave up their listeners already: erasing them runs no destructor of a capture.
  std::erase_if(it->second.entries, [](const Entry& e) { return e.removed; });
  it->second.hasRemoved = false;
  if (it->second.entries.empty()) lists_.erase(it);
}

}  // namespace detail
}  // namespace siege::engine
