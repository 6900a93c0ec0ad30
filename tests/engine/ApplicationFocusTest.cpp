/*
 * Checks that the focus event is raised on real changes alone: starting focused, the calls true,
 * false, false, true are heard as just false and true.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Application.h"
#include "engine/Engine.h"

namespace siege::engine {
namespace {

TEST(ApplicationFocusTest, AChangeOfFocusRaisesOneEventAndARepeatNone) {
  Engine world;
  Application app(true);
  std::vector<bool> heard;
  auto sub = world.Events().AddListener<bool>(Application::kFocusEvent, [&](bool f) { heard.push_back(f); });
  EXPECT_TRUE(app.HasFocus());
  app.SetFocus(true);  // already focused
  app.SetFocus(false);
  app.SetFocus(false);
  app.SetFocus(true);
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
  EXPECT_TRUE(app.HasFocus());
}

}  // namespace
}  // namespace siege::engine
