/*
 * Builds an engine and runs one frame, checking no state.
 */
#include <gtest/gtest.h>
#include "platform/core/engine.h"
TEST(Smoke, Builds) { platform::Engine e; e.frame(1.0/60); SUCCEED(); }
