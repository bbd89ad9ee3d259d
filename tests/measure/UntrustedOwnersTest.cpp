// Owner names kept where another user could plant or remove them decide no
// claim: a run and both calibrations are refused with a box that says why,
// and nothing is measured, rather than the program measuring on names only
// it can see while another program does the same.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <string>

#include "SimAppFixture.h"
#include "resources/CommandIds.h"
#include "support/StateAccess.h"

namespace galvo::testing {
namespace {

class UntrustedOwnersTest : public SimAppTest {
 protected:
  std::filesystem::path Owners() const { return directory.path() / "owners"; }

  // The owner directory made by `make` before each program starts; a run
  // and both calibrations are each tried in a fresh program.
  void ExpectEveryClaimRefused(const std::string& reason, void (*make)(const std::filesystem::path&)) {
    for (int command : {cmd::kRun, cmd::kPotentialCalibration, cmd::kCurrentCalibration}) {
      std::filesystem::remove_all(Owners());
      ASSERT_EQ(::mkdir(Owners().c_str(), 0700), 0);
      make(Owners());
      StartApp();
      host->SendCommand(command);
      const std::string what = "command " + std::to_string(command);
      ASSERT_EQ(host->MessageBoxes().size(), 1u) << what;
      const THeadlessMessageBox& box = host->MessageBoxes()[0];
      EXPECT_EQ(box.caption, "Galvotrace") << what;
      EXPECT_TRUE(box.text.starts_with("The instrument is not claimed")) << box.text;
      EXPECT_NE(box.text.find(Owners().string()), std::string::npos) << box.text;
      EXPECT_NE(box.text.find(reason), std::string::npos) << box.text;
      EXPECT_TRUE(host->DialogLog().empty()) << what;
      EXPECT_TRUE(PointsOf(window()).empty()) << what;
      EXPECT_FALSE(FilesOf(window()).modified) << what;
      EXPECT_EQ(sim->FlowingCurrent(), 0.0) << what;
      EXPECT_FALSE(std::filesystem::exists(Owners() / "owners")) << what;
    }
  }
};

TEST_F(UntrustedOwnersTest, ADirectoryOthersMayWriteToRefusesEveryClaim) {
  ExpectEveryClaimRefused("others may write to it", [](const std::filesystem::path& d) { ::chmod(d.c_str(), 0777); });
}

TEST_F(UntrustedOwnersTest, ADirectoryOfAnotherUserRefusesEveryClaim) {
  if (::geteuid() != 0) GTEST_SKIP() << "handing a directory to another user needs root";
  ExpectEveryClaimRefused("it belongs to another user", [](const std::filesystem::path& d) {
    EXPECT_EQ(::chown(d.c_str(), 65534, 65534), 0);  // nobody
  });
}

}  // namespace
}  // namespace galvo::testing
