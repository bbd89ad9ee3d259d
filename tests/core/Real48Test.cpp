#include <gtest/gtest.h>

#include "core/Real48.h"

namespace galvo {
namespace {

TEST(Real48, DocumentedEncodings) {
  EXPECT_EQ(Real48::FromValue(0.01L)->bytes(), (Real48::Bytes{0x7A, 0x71, 0x3D, 0x0A, 0xD7, 0x23}));
  EXPECT_EQ(Real48::FromValue(1.0L)->bytes(), (Real48::Bytes{0x81, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace galvo
