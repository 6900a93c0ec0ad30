#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace siege::battle {

// Map coordinates beyond this are refused: the route search settles routes
// below 1000, so a playable map lies well inside it, and the checks that walk
// a lane stay bounded.
inline constexpr float kMaxMapCoordinate = 10000.0f;

// A point field of a map component (a position [x, y, z], a lane point
// [x, z]): count numbers within ±kMaxMapCoordinate. Throws TemplateError at
// the field's pointer, shape naming the form ("[x, y, z]").
std::vector<float> ReadMapPoint(const nlohmann::json& data, std::string_view key, std::size_t count,
                                const char* shape);
std::vector<float> ReadMapPoint(const nlohmann::json& data, std::string_view key, std::size_t count,
                                const char* shape, std::vector<float> fallback);
// The same for numbers already read, pointer naming where they were.
void CheckMapPoint(const std::vector<float>& point, std::size_t count, const std::string& pointer,
                   const char* shape);
// One length of the map (a height, a frame size) within ±kMaxMapCoordinate.
float ReadMapLength(const nlohmann::json& data, std::string_view key, float fallback);

}  // namespace siege::battle
