#include "engine/ListenerTable.h"

#include <algorithm>

namespace siege::engine::detail {

uint64_t ListenerTable::Add(std::string_view key, std::type_index type, std::shared_ptr<void> fn) {
  auto it = lists_.find(key);
  if (it == lists_.end()) it = lists_.emplace(std::string(key), List{}).first;
  uint64_t id = nextId_++;
  it->second.entries.push_back(Entry{id, type, std::move(fn)});
  return id;
}

bool ListenerTable::Remove(const Subscription& sub) {
  auto it = lists_.find(sub.key);
  if (it == lists_.end()) return false;
  // Ids only grow and entries keep their order, so the list is sorted by id;
  // units leaving by the hundred each drop a few subscriptions.
  auto& entries = it->second.entries;
  auto e = std::lower_bound(entries.begin(), entries.end(), sub.id,
                            [](const Entry& entry, uint64_t id) { return entry.id < id; });
  if (e == entries.end() || e->id != sub.id || e->removed) return false;
  if (it->second.depth > 0) {
    e->removed = true;  // compacted when the raise under way ends
    it->second.hasRemoved = true;
    return true;
  }
  // Outside a raise the list holds no removed entries: this is the only one.
  entries.erase(e);
  if (entries.empty()) lists_.erase(it);
  return true;
}

bool ListenerTable::Has(std::string_view key) const { return Count(key) > 0; }

int ListenerTable::Count(std::string_view key) const {
  auto it = lists_.find(key);
  if (it == lists_.end()) return 0;
  return static_cast<int>(std::count_if(it->second.entries.begin(), it->second.entries.end(),
                                        [](const Entry& e) { return !e.removed; }));
}

void ListenerTable::Clear() {
  for (auto& [key, list] : lists_) {
    for (auto& e : list.entries) e.removed = true;
    list.hasRemoved = true;
  }
  std::erase_if(lists_, [](const auto& kv) { return kv.second.depth == 0; });
}

void ListenerTable::Compact(std::string_view key) {
  auto it = lists_.find(key);
  if (it == lists_.end() || it->second.depth > 0) return;
  std::erase_if(it->second.entries, [](const Entry& e) { return e.removed; });
  it->second.hasRemoved = false;
  if (it->second.entries.empty()) lists_.erase(it);
}

}  // namespace siege::engine::detail
