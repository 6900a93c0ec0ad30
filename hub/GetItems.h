#pragma once

#include <string>
#include <vector>

#include "hub/analytics/StatData.h"

namespace siege::hub {

// Analytics event of an item gained ("get_items"); CostItems is the same
// record for an item spent.
class GetItems : public StatData {
 public:
  static constexpr const char* Key = "get_items";

  GetItems() : StatData(Key) {}

  std::string item_type;
  int item_num = 0;  // signed: negative for a charge
  std::string method;
  int item_left = 0;

 protected:
  explicit GetItems(std::string key) : StatData(std::move(key)) {}
  void AppendFields(std::vector<std::string>& items) const override {
    Field(items, "item_type", item_type);
    Field(items, "item_num", item_num);
    Field(items, "method", method);
    Field(items, "item_left", item_left);
    StatData::AppendFields(items);
  }
};

class CostItems : public GetItems {
 public:
  static constexpr const char* Key = "cost_items";
  CostItems() : GetItems(Key) {}
};

}  // namespace siege::hub
