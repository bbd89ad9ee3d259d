#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <memory>
#include <string>

#include "drivers/scpi/ScpiLink.h"
#include "scpi/LinkPeers.h"
#include "support/ScratchDirectory.h"

namespace galvo {
namespace {

using scpitest::kHangBound;
using scpitest::ReadBytes;
using scpitest::TPty;
using scpitest::WriteAll;

// A character device standing in for /dev/usbtmcN: the link reads and
// writes it as it would the kernel's device, with poll() as it can.
class UsbtmcLink : public ::testing::Test {
 protected:
  void SetUp() override {
    pty_.MakeRaw();
    TLinkOpening opening = OpenScpiLink("usbtmc:" + pty_.slave(), kHangBound);
    ASSERT_NE(opening.link, nullptr) << opening.problem;
    link_ = std::move(opening.link);
  }

  TPty pty_;
  std::unique_ptr<ScpiLink> link_;
};

TEST_F(UsbtmcLink, AQueryAndItsReply) {
  EXPECT_EQ(link_->SecondsPerByte(), 0.0);
  ASSERT_TRUE(link_->Send(":MEAS:VOLT?", kHangBound));
  EXPECT_EQ(ReadBytes(pty_.master(), 12), ":MEAS:VOLT?\n");
  EXPECT_EQ(link_->ReadLine(0.05), std::nullopt);
  WriteAll(pty_.master(), "+1.000000E+00\n");
  EXPECT_EQ(link_->ReadLine(kHangBound), "+1.000000E+00");
}

TEST(UsbtmcLinkOnAFifo, DiscardDropsALateReply) {
  // A FIFO holds what was written the moment write() returns, so the late
  // reply is surely there when it is thrown away.
  const test::ScratchDirectory scratch;
  const std::string fifo = (scratch / "usbtmc0").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const TLinkOpening opening = OpenScpiLink("usbtmc:" + fifo, kHangBound);
  ASSERT_NE(opening.link, nullptr) << opening.problem;
  const scpitest::TFd instrument(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
  ASSERT_GE(instrument.get(), 0);
  WriteAll(instrument.get(), "late, part");
  EXPECT_EQ(opening.link->ReadLine(0.05), std::nullopt);
  WriteAll(instrument.get(), " of it\nand more late\n");
  opening.link->Discard();
  EXPECT_EQ(opening.link->ReadLine(0.0), std::nullopt);
  WriteAll(instrument.get(), "fresh\n");
  EXPECT_EQ(opening.link->ReadLine(kHangBound), "fresh");
  EXPECT_FALSE(opening.link->Lost());
}

TEST_F(UsbtmcLink, TheDeviceGoingAwayLosesTheLink) {
  pty_.CloseMaster();
  EXPECT_EQ(link_->ReadLine(kHangBound), std::nullopt);
  EXPECT_TRUE(link_->Lost());
  EXPECT_FALSE(link_->LostReason().empty());
  EXPECT_FALSE(link_->Send("*IDN?", kHangBound));
}

TEST(UsbtmcLinkOpening, RefusesWhatIsNoDevice) {
  const test::ScratchDirectory scratch;
  const std::filesystem::path file = scratch / "plain";
  test::WriteBytes(file, {42, 10});
  const std::pair<std::string, const char*> cases[] = {
      {"usbtmc:/dev/usbtmc-none", "/dev/usbtmc-none"},
      {"usbtmc:" + file.string(), "not a device"},
  };
  for (const auto& [address, why] : cases) {
    const TLinkOpening opening = OpenScpiLink(address, kHangBound);
    EXPECT_EQ(opening.link, nullptr) << address;
    EXPECT_NE(opening.problem.find(why), std::string::npos) << opening.problem;
  }
}

}  // namespace
}  // namespace galvo
