// monitor/console/recursos_console.h — the style sheet and the script of the console's pages.
#pragma once

namespace orvo::monitor {

extern const char* const kCssConsole;
extern const char* const kJsConsole;

}  // namespace orvo::monitor
