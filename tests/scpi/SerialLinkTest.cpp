#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#include <chrono>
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

class SerialLink : public ::testing::Test {
 protected:
  void SetUp() override {
    TLinkOpening opening = OpenScpiLink("serial:" + pty_.slave() + ":19200", kHangBound);
    ASSERT_NE(opening.link, nullptr) << opening.problem;
    link_ = std::move(opening.link);
  }

  TPty pty_;
  std::unique_ptr<ScpiLink> link_;
};

TEST_F(SerialLink, SetsTheLineUpAndCountsTenBitsAByte) {
  termios mode{};
  ASSERT_EQ(::tcgetattr(pty_.master(), &mode), 0);
  EXPECT_EQ(::cfgetospeed(&mode), B19200);
  EXPECT_EQ(::cfgetispeed(&mode), B19200);
  EXPECT_EQ(mode.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(mode.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
  EXPECT_EQ(mode.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
  EXPECT_EQ(mode.c_iflag & (IXON | IXOFF), 0u);
  EXPECT_DOUBLE_EQ(link_->SecondsPerByte(), 10.0 / 19200);
}

TEST_F(SerialLink, PassesEveryByteUnchangedBothWays) {
  // ^C, XON, XOFF, CR, DEL and ^D would each be eaten or turned into
  // something else by a terminal not in raw mode.
  const std::string awkward = std::string("a\x03\x11\x13\rb\x7f\x04", 8) + "c";
  ASSERT_TRUE(link_->Send(awkward, kHangBound));
  EXPECT_EQ(ReadBytes(pty_.master(), awkward.size() + 1), awkward + "\n");
  WriteAll(pty_.master(), awkward + "\r\n");
  EXPECT_EQ(link_->ReadLine(kHangBound), awkward);
  EXPECT_FALSE(link_->Lost());
}

TEST_F(SerialLink, ALineCutByATimeOutIsKept) {
  WriteAll(pty_.master(), "+9.91");
  EXPECT_EQ(link_->ReadLine(0.05), std::nullopt);
  WriteAll(pty_.master(), "E37\r\n");
  EXPECT_EQ(link_->ReadLine(kHangBound), "+9.91E37");
}

TEST_F(SerialLink, TheOtherEndClosingLosesTheLink) {
  pty_.CloseMaster();
  EXPECT_EQ(link_->ReadLine(kHangBound), std::nullopt);
  EXPECT_TRUE(link_->Lost());
  EXPECT_FALSE(link_->LostReason().empty());
  EXPECT_FALSE(link_->Send("*RST", kHangBound));
}

// Root is not held off by the exclusive mode, so as root (CI) the second
// program is a child that has become an ordinary user, with the line made
// readable to it: only the exclusive mode can refuse it then.
TEST_F(SerialLink, NoSecondProgramOpensTheLine) {
  const auto secondOpenIsBusy = [&] {
    const TLinkOpening second = OpenScpiLink("serial:" + pty_.slave(), kHangBound);
    return second.link == nullptr && second.problem.find("busy") != std::string::npos;
  };
  if (::geteuid() != 0) {
    EXPECT_TRUE(secondOpenIsBusy());
    return;
  }
  ASSERT_EQ(::chmod(pty_.slave().c_str(), 0666), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
    ::_exit(secondOpenIsBusy() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: could not become another user; 1: the second open was not refused";
}

TEST(SerialLinkOpening, SaysWhyADeviceCannotBeUsed) {
  const test::ScratchDirectory scratch;
  const std::filesystem::path file = scratch / "plain";
  test::WriteBytes(file, {42, 10});
  const std::pair<std::string, const char*> cases[] = {
      {"serial:/dev/no-such-serial-line", "/dev/no-such-serial-line"},
      {"serial:/dev/null", "not a serial line"},
      {"serial:" + file.string(), "not a device"},
  };
  for (const auto& [address, why] : cases) {
    const TLinkOpening opening = OpenScpiLink(address, kHangBound);
    EXPECT_EQ(opening.link, nullptr) << address;
    EXPECT_NE(opening.problem.find(why), std::string::npos) << opening.problem;
  }
}

}  // namespace
}  // namespace galvo
