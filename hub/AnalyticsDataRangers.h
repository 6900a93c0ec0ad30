#pragma once

#include "hub/RecordingAnalytics.h"

namespace siege::hub {

// Desktop stand-in for the DataRangers analytics adaptor: records the events
// it is sent instead of uploading them.
class AnalyticsDataRangers : public RecordingAnalytics {};

}  // namespace siege::hub
