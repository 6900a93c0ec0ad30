#pragma once

#include <filesystem>

#include "engine/Canvas2D.h"

namespace siege::engine {

// A portrait frame showing what the front end can draw: battle ground,
// buildings of every side, lanes, arrows, heroes, a panel with rich text and
// a button. Used by the screenshot test and `siege --demo`.
void DrawFrontEndDemo(Canvas2D& canvas);

// Renders the demo headless and writes it; false when the PNG could not be written.
bool WriteFrontEndDemoPng(const std::filesystem::path& path, int width = 540, int height = 960);

}  // namespace siege::engine
