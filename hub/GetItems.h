#pragma once

#include <string>
#include <vector>

namespace siege::hub {

// Analytics event of an item gained ("get_items"); CostItems is the same
// record for an item spent. Fields go out as "name:value" items in order.
class GetItems {
 public:
  static constexpr const char* Key = "get_items";

  GetItems() : key_(Key) {}
  virtual ~GetItems() = default;

  std::string item_type;
  int item_num = 0;  // signed: negative for a charge
  std::string method;
  int item_left = 0;

  const std::string& key() const { return key_; }
  std::vector<std::string> Items() const;
  // Sends the event through the hub, or logs "没有开启埋点上报" while
  // analytics is off.
  void Report() const;

 protected:
  explicit GetItems(std::string key) : key_(std::move(key)) {}

 private:
  std::string key_;
};

class CostItems : public GetItems {
 public:
  static constexpr const char* Key = "cost_items";
  CostItems() : GetItems(Key) {}
};

}  // namespace siege::hub
