// The two icons: 32 x 32, a drawn shape on a transparent ground, and not the
// same picture twice.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "resources/Resources.h"

namespace galvo {
namespace {

// Looks both icons up by name and checks what FindIcon hands back. The pixels are read as one
// row-by-row array of 32-bit words with alpha in the top byte. One test judges each picture alone,
// the next compares the two and repeats a lookup, and the last tries names that must not resolve.
TEST(Icons, BothIconsAreDrawnShapesOnTransparency) {
  for (std::string_view name : {"ICON_1", "ICON_2"}) {
    SCOPED_TRACE(std::string(name));
    const TIcon* icon = FindIcon(name);
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(icon->width, 32);
    ASSERT_EQ(icon->height, 32);
    ASSERT_NE(icon->pixels, nullptr);
    int opaque = 0, transparent = 0;
    std::set<unsigned> colours;
    for (int k = 0; k < 32 * 32; ++k) {
      const unsigned argb = icon->pixels[k];
      const unsigned alpha = argb >> 24;
      if (alpha == 0xFF) ++opaque;
      if (alpha == 0) {
        ++transparent;
        // Alpha 0 must come with zero colour bits too: 0x00FFFFFF would be invisible but fails
        // here.
        EXPECT_EQ(argb, 0u) << "transparent pixel with colour at " << k;
      } else {
        colours.insert(argb);
      }
    }
    // The integer division gives 341, so at least 342 of the 1024 pixels must be fully opaque;
    // partly transparent ones count towards neither total.
    EXPECT_GT(opaque, 32 * 32 / 3) << "too little drawn";
    EXPECT_GT(transparent, 0) << "no transparent ground";
    EXPECT_GE(colours.size(), 3u) << "a flat blot, not a picture";
    // The corners lie outside both shapes.
    EXPECT_EQ(icon->pixels[0] >> 24, 0u);
    EXPECT_EQ(icon->pixels[31 * 32 + 31] >> 24, 0u);
  }
}

TEST(Icons, TwoDifferentPicturesAndStableStorage) {
  const TIcon* first = FindIcon("ICON_1");
  const TIcon* second = FindIcon("ICON_2");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  int differing = 0;
  for (int k = 0; k < 32 * 32; ++k) differing += first->pixels[k] != second->pixels[k];
  EXPECT_GT(differing, 100);
  // Hosts keep the pointer for the program's life.
  EXPECT_EQ(FindIcon("ICON_1"), first);
  EXPECT_EQ(FindIcon("ICON_1")->pixels, first->pixels);
}

TEST(Icons, UnknownNameGivesNull) {
  EXPECT_EQ(FindIcon("ICON_3"), nullptr);
  // The lookup is case-sensitive.
  EXPECT_EQ(FindIcon("icon_1"), nullptr);
  EXPECT_EQ(FindIcon(""), nullptr);
}

}  // namespace
}  // namespace galvo
