/*
 * Reads points and lengths from map JSON and refuses those outside the coordinate limit. Both
 * ReadMapPoint forms hand their numbers to CheckMapPoint, which tests the count first and then
 * each coordinate, while ReadMapLength makes the same range test on a single number. A refusal is
 * a TemplateError that points at the field.
 */
#include "battle/data/MapPoint.h"

#include <cmath>

#include "engine/TemplateFields.h"

namespace siege::battle {

using engine::TemplateError;
using engine::TemplateFields;

namespace {

// The cast to int makes the text read ±10000, without the six decimals to_string gives a float.
std::string Limit() { return "±" + std::to_string(static_cast<int>(kMaxMapCoordinate)); }

}  // namespace

void CheckMapPoint(const std::vector<float>& point, std::size_t count, const std::string& pointer,
                   const char* shape) {
  if (point.size() != count) throw TemplateError("", pointer, std::string("needs ") + shape);
  // The negated comparison refuses NaN as well; exactly 10000 passes.
  for (std::size_t i = 0; i < point.size(); ++i)
    if (!(std::fabs(point[i]) <= kMaxMapCoordinate))
      throw TemplateError("", pointer + "/" + std::to_string(i), "a map coordinate lies within " + Limit());
}

std::vector<float> ReadMapPoint(const nlohmann::json& data, std::string_view key, std::size_t count,
                                const char* shape) {
  auto point = TemplateFields::Required<std::vector<float>>(data, key);
  CheckMapPoint(point, count, TemplateFields::Pointer(key), shape);
  return point;
}

std::vector<float> ReadMapPoint(const nlohmann::json& data, std::string_view key, std::size_t count,
                                const char* shape, std::vector<float> fallback) {
  // The fallback goes through the same check, so it too needs count numbers within the limit.
  auto point = TemplateFields::Optional<std::vector<float>>(data, key, std::move(fallback));
  CheckMapPoint(point, count, TemplateFields::Pointer(key), shape);
  return point;
}

float ReadMapLength(const nlohmann::json& data, std::string_view key, float fallback) {
  float v = TemplateFields::Optional<float>(data, key, fallback);
  if (!(std::fabs(v) <= kMaxMapCoordinate))
    throw TemplateError("", TemplateFields::Pointer(key), "a map length lies within " + Limit());
  return v;
}

}  // namespace siege::battle
