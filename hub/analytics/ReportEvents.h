/*
 * Describes each analytics event as a class with public fields that the caller fills in. A class
 * gives its Key to the base constructor and, where it has fields of its own, overrides
 * AppendFields to add them ahead of the base's. The ad events build on AdStatData and the others
 * directly on StatData, so what AdStatData appends is found in ad events only.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hub/analytics/StatData.h"

// The game's own analytics events; each field goes out as "name:value" in
// the order declared here. The names are the event properties.
namespace siege::hub::ReportEvents {

class AdFail : public AdStatData {
 public:
  static constexpr const char* Key = "ad_fail";
  AdFail() : AdStatData(Key) {}
  std::string ad_type, code_id, ad_code;

 protected:
  // The quoted text is the property name that goes out. Renaming a member alone leaves the
  // reported name as it was, while changing the text changes the event's data.
  void AppendFields(std::vector<std::string>& items) const override {
    Field(items, "ad_type", ad_type);
    Field(items, "code_id", code_id);
    Field(items, "ad_code", ad_code);
    // Without this call whatever AdStatData appends would be missing from the event. Being last,
    // it puts those items after the event's own.
    AdStatData::AppendFields(items);
  }
};

// Has no fields and no override, so its items are exactly those AdStatData appends.
class AdButtonClick : public AdStatData {
 public:
  static constexpr const char* Key = "ad_button_click";
  AdButtonClick() : AdStatData(Key) {}
};

class AdShown : public AdStatData {
 public:
  // The event is named by Key and not by the class: AdShown is reported as "ad_show".
  static constexpr const char* Key = "ad_show";
  AdShown() : AdStatData(Key) {}
  // ad_platform stays empty: the platform travels as an extra of that name.
  std::string ad_type, code_id, ad_platform;

 protected:
  void AppendFields(std::vector<std::string>& items) const override {
    Field(items, "ad_type", ad_type);
    Field(items, "code_id", code_id);
    Field(items, "ad_platform", ad_platform);
    AdStatData::AppendFields(items);
  }
};

class AdShownComplete : public AdStatData {
 public:
  // Differs from the "ad_show" of AdShown, so the two stay separate events although both carry
  // ad_type and code_id.
  static constexpr const char* Key = "ad_show_end";
  AdShownComplete() : AdStatData(Key) {}
  std::string ad_type, code_id, result;

 protected:
  void AppendFields(std::vector<std::string>& items) const override {
    Field(items, "ad_type", ad_type);
    Field(items, "code_id", code_id);
    Field(items, "result", result);
    AdStatData::AppendFields(items);
  }
};

class GuideStat : public StatData {
 public:
  static constexpr const char* Key = "guide";
  GuideStat() : StatData(Key) {}
  // Starts at 0 so that an event whose number was not set passes a defined value to Field.
  int guide_id = 0;
  std::string guide_name;

 protected:
  void AppendFields(std::vector<std::string>& items) const override {
    Field(items, "guide_id", guide_id);
    Field(items, "guide_name", guide_name);
    StatData::AppendFields(items);
  }
};

class RoleLevel : public StatData {
 public:
  // The same text names the event and, further down, its first property; the two are independent
  // and can be changed separately.
  static constexpr const char* Key = "role_level";
  RoleLevel() : StatData(Key) {}
  int role_level = 0;
  std::string role_type, method, role_name;

 protected:
  void AppendFields(std::vector<std::string>& items) const override {
    Field(items, "role_level", role_level);
    Field(items, "role_type", role_type);
    Field(items, "method", method);
    Field(items, "role_name", role_name);
    StatData::AppendFields(items);
  }
};

class play_session : public StatData {
 public:
  static constexpr const char* Key = "play_session";
  play_session() : StatData(Key) {}
  // 64 bits wide and in whole seconds: a session of 90 minutes is 5400.
  int64_t duration = 0;  // seconds

 protected:
  void AppendFields(std::vector<std::string>& items) const override {
    Field(items, "duration", duration);
    StatData::AppendFields(items);
  }
};

class sign_in : public StatData {
 public:
  static constexpr const char* Key = "sign_in";
  sign_in() : StatData(Key) {}
  int account = 0;
  std::string sign_type;
  int signin_day = 0;

 protected:
  // The calls follow the declarations, number, text, number. Their order here is what decides the
  // order of the items.
  void AppendFields(std::vector<std::string>& items) const override {
    Field(items, "account", account);
    Field(items, "sign_type", sign_type);
    Field(items, "signin_day", signin_day);
    StatData::AppendFields(items);
  }
};

class duke_order : public StatData {
 public:
  static constexpr const char* Key = "duke_order";
  duke_order() : StatData(Key) {}
  // Each name needs its own "= 0"; one added to this line without it would start with an
  // indeterminate value.
  int season_num = 0, duke_level = 0, left_days = 0, total_points = 0, current_level = 0;

 protected:
  // A new member is not reported until it has a Field call here, placed before the base call to
  // stay with the event's own items.
  void AppendFields(std::vector<std::string>& items) const override {
    Field(items, "season_num", season_num);
    Field(items, "duke_level", duke_level);
    Field(items, "left_days", left_days);
    Field(items, "total_points", total_points);
    Field(items, "current_level", current_level);
    StatData::AppendFields(items);
  }
};

}  // namespace siege::hub::ReportEvents
