// Assertion helpers take `SL_CALLER` as their last parameter and open with
// `SL_TRACE_CALLER;`, so a failure inside names the caller's line too:
//   void expectVec(const Vec3& a, const Vec3& b, SL_CALLER) { SL_TRACE_CALLER; EXPECT_...; }
#pragma once

#include <source_location>

#include <gtest/gtest.h>

#define SL_CALLER std::source_location slCaller = std::source_location::current()
#define SL_TRACE_CALLER \
    const ::testing::ScopedTrace slCallerTrace(slCaller.file_name(), int(slCaller.line()), "called from here")
