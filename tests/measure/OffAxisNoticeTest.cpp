// The notice after a run whose points the potential axis does not show.

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>

#include "SimAppFixture.h"
#include "data/DataPoint.h"
#include "measure/OffAxisNotice.h"
#include "measure/RunMeasurement.h"
#include "platform/MessageBox.h"
#include "support/StateAccess.h"
#include "units/AxisScale.h"

namespace galvo::testing {
namespace {

// Each case builds a point list and an axis by hand and asks OffAxisNotice directly, so no window
// or run is involved. One point on the axis is enough for silence, the ends count as shown, and an
// empty list gives no notice either.
TEST(OffAxisNotice, TellsWhereThePointsAreOnlyWhenNoneIsShown) {
  struct Case {
    const char* name;
    Extended minimum, maximum;
    std::initializer_list<Extended> potentials;
    const char* notice;  // nullptr: none
  };
  // The wording follows the side shared by all points: -0.25 and -3 are both under 0 and give
  // "below", while -1 and 2 lie on different sides of 0 to 1 and give "outside". With the ends
  // swapped, 1.5 is still "above", because it exceeds the larger end, here the minimum.
  const Case cases[] = {
      {"no points", 0, 1, {}, nullptr},
      {"one inside", 0, 1, {2, 0.5L, 3}, nullptr},
      {"on the ends", 0, 1, {0, 1}, nullptr},
      {"all above",
       0,
       1,
       {1.0001L, 2, 5},
       "All points lie above the potential axis: Analysis > Fit axes to data shows them"},
      {"all below",
       0,
       1,
       {-0.25L, -3},
       "All points lie below the potential axis: Analysis > Fit axes to data shows them"},
      {"either side",
       0,
       1,
       {-1, 2},
       "All points lie outside the potential axis: Analysis > Fit axes to data shows them"},
      {"reversed axis, inside", 1, 0, {0.5L}, nullptr},
      {"reversed axis, above",
       1,
       0,
       {1.5L},
       "All points lie above the potential axis: Analysis > Fit axes to data shows them"},
  };
  for (const Case& c : cases) {
    TDataPointList points;
    Extended t = 0;
    // The times merely count up from 0, since the expected notices depend on potentials and axis
    // alone.
    for (const Extended u : c.potentials) points.Append({*Real48::FromValue(t++), *Real48::FromValue(u)});
    TAxisScale scale;
    scale.minimum = *Real48::FromValue(c.minimum);
    scale.maximum = *Real48::FromValue(c.maximum);
    const std::optional<std::string> notice = OffAxisNotice(points, scale);
    if (c.notice)
      EXPECT_EQ(notice, std::optional<std::string>(c.notice)) << c.name;
    else
      EXPECT_EQ(notice, std::nullopt) << c.name;
  }
}

class OffAxisRunTest : public SimAppTest {
 protected:
  void SetUp() override { StartApp(); }
};

// The simulated cell gives a small positive potential: an axis from -1 V to
// -0.5 V shows none of it, an axis from -1 V to 1 V all of it.
TEST_F(OffAxisRunTest, ARunTheAxisDoesNotShowIsToldOnceAndTheFieldsStayAsAfterARun) {
  struct Case {
    const char* minimum;
    const char* maximum;
    bool told;
  };
  for (const Case c : {Case{"-1 V", "-0.5 V", true}, Case{"-1 V", "1 V", false}}) {
    CurrentOf(window()).record.potentialMin.Set(c.minimum);
    CurrentOf(window()).record.potentialMax.Set(c.maximum);
    SetAxisAndPeriod("1 s", 0.01L);
    // Both cases share one app, so the boxes are counted from here and the notice of the first
    // case does not count for the second.
    const std::size_t boxes = host->MessageBoxes().size();
    ASSERT_TRUE(host->SendKey(VirtualKey::R));
    // An empty run gives no notice either, so without points the second case would pass for the
    // wrong reason.
    ASSERT_GT(PointsOf(window()).size(), 0u);
    ASSERT_EQ(host->MessageBoxes().size(), boxes + (c.told ? 1 : 0)) << c.minimum << " " << c.maximum;
    if (c.told) {
      const THeadlessMessageBox& box = host->MessageBoxes().back();
      EXPECT_EQ(box.text, "All points lie above the potential axis: Analysis > Fit axes to data shows them");
      EXPECT_EQ(box.caption, "Galvotrace");
      EXPECT_EQ(box.style, mb::kOkInformation);
    }
    for (const int id : {901, 903, 904, 905}) EXPECT_EQ(host->ChildText(id), "") << id;
    EXPECT_EQ(host->ChildText(902), CurrentOf(window()).record.current.Get());
    // A repaint tells nothing more.
    window().RepaintNow();
    EXPECT_EQ(host->MessageBoxes().size(), boxes + (c.told ? 1 : 0));
    // The second case runs in the same window and should start with unmodified files, whatever the
    // first run left in the flag.
    FilesOf(window()).modified = false;
  }
}

}  // namespace
}  // namespace galvo::testing
