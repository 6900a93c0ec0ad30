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
  for (auto& e : it->second.entries) {
    if (e.id != sub.id || e.removed) continue;
    e.removed = true;
    if (it->second.depth == 0) Compact(sub.key);
    return true;
  }
  return false;
}

bool ListenerTable::Has(std::string_view key) const { return Count(key) > 0; }

int ListenerTable::Count(std::string_view key) const {
  auto it = lists_.find(key);
  if (it == lists_.end()) return 0;
  return static_cast<int>(std::count_if(it->second.entries.begin(), it->second.entries.end(),
                                        [](const Entry& e) { return !e.removed; }));
}

void ListenerTable::Clear() {
  for (auto& [key, list] : lists_)
    for (auto& e : list.entries) e.removed = true;
  std::erase_if(lists_, [](const auto& kv) { return kv.second.depth == 0; });
}

void ListenerTable::Compact(std::string_view key) {
  auto it = lists_.find(key);
  if (it == lists_.end() || it->second.depth > 0) return;
  std::erase_if(it->second.entries, [](const Entry& e) { return e.removed; });
  if (it->second.entries.empty()) lists_.erase(it);
}

}  // namespace siege::engine::detail
