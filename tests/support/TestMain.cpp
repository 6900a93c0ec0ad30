#include <gtest/gtest.h>

#include "engine/Log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests capture what they check; the rest of the log would only be noise.
  siege::engine::Log::SetEchoToStderr(false);
  return RUN_ALL_TESTS();
}
