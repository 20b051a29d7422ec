// resources/resources.h — data files built into the program.
#pragma once
#include <optional>
#include <string_view>
#include <vector>

namespace orvo::resources {

// The bytes of the built-in resource of that name (its path below resources/data),
// or nothing when there is none.
std::optional<std::string_view> FindResource(std::string_view name);

// Every built-in resource name, in build order.
std::vector<std::string_view> ResourceNames();

}  // namespace orvo::resources
