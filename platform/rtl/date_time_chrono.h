// platform/rtl/date_time_chrono.h — TDateTime to and from std::chrono, kept apart from
// date_time.h so that only the few units that meet std::chrono pay for the header.
#pragma once
#include <chrono>

#include "platform/rtl/date_time.h"

namespace orvo::rtl {

// An instant as a TDateTime in UTC or, with ReturnUTC false, in the host's local time
// (to the millisecond; finer parts are cut toward the past).
TDateTime TimePointToDateTime(std::chrono::system_clock::time_point Instant, bool ReturnUTC = true);

// The instant of a TDateTime read as UTC or, with InputIsUTC false, as the host's local time.
std::chrono::system_clock::time_point DateTimeToTimePoint(TDateTime Value, bool InputIsUTC = true);

}  // namespace orvo::rtl
