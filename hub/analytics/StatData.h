#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace siege::hub {

// One analytics event: a fixed key per type, its public fields sent as
// "name:value" items (the type's own fields first, then each base's), then
// the extras in the order they were first added.
class StatData {
 public:
  virtual ~StatData() = default;

  // Runs the before-report chain, then sends the items through the hub, or
  // logs "没有开启埋点上报" while analytics is off. Throws std::logic_error
  // "必须调用父类的BeforeReport" when an override skipped its base.
  void Report();
  // Sets an extra; a second call with the same key replaces it in place.
  void AppendExtra(const std::string& key, const std::string& value);

  const std::string& key() const { return key_; }
  // The fields then the extras, as sent.
  std::vector<std::string> Items() const;

 protected:
  // Throws std::logic_error "事件必须有[ReportEventAttribute]" for an empty key.
  explicit StatData(std::string key);

  // Every override calls its base first.
  virtual void BeforeReport() { baseRan_ = true; }
  // Appends this type's own fields, then calls its base's.
  virtual void AppendFields(std::vector<std::string>& items) const { (void)items; }

  static void Field(std::vector<std::string>& items, const char* name, const std::string& value) {
    items.push_back(std::string(name) + ":" + value);
  }
  static void Field(std::vector<std::string>& items, const char* name, int64_t value) {
    Field(items, name, std::to_string(value));
  }

 private:
  std::string key_;
  std::vector<std::pair<std::string, std::string>> extra_;
  bool baseRan_ = false;
};

// An ad event: the card id, and the card's placement as extras.
class AdStatData : public StatData {
 public:
  struct CardPlace {
    std::string type;   // the card's type, "ad_position_type"
    std::string title;  // the card's title, "ad_position"
  };
  // Finds a reward card by id; the economy installs it (none: every id is
  // sent raw).
  using CardLookup = std::function<std::optional<CardPlace>(const std::string& cardId)>;
  static void SetCardLookup(CardLookup lookup);

  std::string cardId;

 protected:
  using StatData::StatData;
  void BeforeReport() override;
  void AppendFields(std::vector<std::string>& items) const override {
    Field(items, "cardId", cardId);
    StatData::AppendFields(items);
  }
};

}  // namespace siege::hub
