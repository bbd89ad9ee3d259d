#pragma once
// Pixel-for-pixel comparison of two pictures of one size.

#include <gtest/gtest.h>

#include "platform/PixelBuffer.h"

namespace galvo::testing {

inline int DifferingPixels(const PixelBuffer& a, const PixelBuffer& b) {
  EXPECT_EQ(a.width(), b.width());
  EXPECT_EQ(a.height(), b.height());
  if (a.width() != b.width() || a.height() != b.height()) return -1;
  int differing = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) differing += a.at(x, y) != b.at(x, y);
  return differing;
}

}  // namespace galvo::testing
