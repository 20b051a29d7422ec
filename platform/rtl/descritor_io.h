// platform/rtl/descritor_io.h — writing through a POSIX file descriptor.
#pragma once
#include <string_view>

namespace orvo::rtl {

// Writes every byte, going on after a short write or an interrupted call; false (errno set)
// when the system refuses a write.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace orvo::rtl
