#include "platform/rtl/format_settings.h"

namespace orvo::rtl {

const TFormatSettings& BrazilianFormatSettings() {
  static const TFormatSettings settings;
  return settings;
}

TFormatSettings& FormatSettings() {
  static TFormatSettings settings;
  return settings;
}

}  // namespace orvo::rtl
