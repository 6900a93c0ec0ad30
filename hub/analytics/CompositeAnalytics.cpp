/*
 * Passes each event or property to the adaptors through ForEach, whose try block sits inside the
 * loop, so an exception ends one adaptor's turn and not the round. The overrides differ only in
 * the call they make and in the words they give the log.
 */
#include "hub/analytics/CompositeAnalytics.h"

#include <exception>

#include "engine/Log.h"

namespace siege::hub {

void CompositeAnalytics::Add(std::shared_ptr<IAnalytics> impl) {
  // ForEach dereferences its entries unchecked, so null must be kept out here.
  if (!impl) return;
  // Logged before the move, which leaves impl empty.
  engine::Log::Info("CompositeAnalytics.Add: " + VendorName(impl->Vendor()));
  list_.push_back(std::move(impl));
}

template <typename Call>
void CompositeAnalytics::ForEach(const char* what, const std::string& name, Call call) {
  for (const auto& impl : list_) {
    try {
      call(*impl);
    } catch (const std::exception& e) {
      engine::Log::Error("[QXHub]analytics " + VendorName(impl->Vendor()) + " failed on " + what + " " +
                         name + ": " + e.what());
    } catch (...) {
      // Something thrown that is not a std::exception has no text to add.
      engine::Log::Error("[QXHub]analytics " + VendorName(impl->Vendor()) + " failed on " + what + " " +
                         name);
    }
  }
}

void CompositeAnalytics::CustomEvent(const std::string& eventId, const Info& info) {
  ForEach("event", eventId, [&](IAnalytics& a) { a.CustomEvent(eventId, info); });
}

void CompositeAnalytics::UpdateCommonProperty(const std::string& key, const std::string& value) {
  ForEach("common property", key, [&](IAnalytics& a) { a.UpdateCommonProperty(key, value); });
}

void CompositeAnalytics::UpdateUserProperty(const std::string& key, const std::string& value) {
  ForEach("user property", key, [&](IAnalytics& a) { a.UpdateUserProperty(key, value); });
}

}  // namespace siege::hub
