#include <gtest/gtest.h>

#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "drivers/scpi/ScpiLink.h"
#include "scpi/LinkPeers.h"

namespace galvo {
namespace {

using scpitest::kHangBound;
using scpitest::ReadBytes;
using scpitest::TFd;
using scpitest::TListener;
using scpitest::WriteAll;

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Until the link's side has acknowledged every byte the peer sent, so they
// wait in its socket (loopback acknowledges at once).
void WaitDelivered(int peer) {
  const auto start = std::chrono::steady_clock::now();
  int unacknowledged = 1;
  while (::ioctl(peer, SIOCOUTQ, &unacknowledged) == 0 && unacknowledged > 0 && SecondsSince(start) < kHangBound)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(unacknowledged, 0);
}

class TcpLink : public ::testing::Test {
 protected:
  void SetUp() override {
    TLinkOpening opening = OpenScpiLink(listener_.Address(), kHangBound);
    ASSERT_NE(opening.link, nullptr) << opening.problem;
    link_ = std::move(opening.link);
    peer_ = listener_.Accept();
  }

  TListener listener_;
  TFd peer_;
  std::unique_ptr<ScpiLink> link_;
};

TEST_F(TcpLink, AQueryGoesOutWithLfAndRepliesComeBackWithout) {
  EXPECT_EQ(link_->Address(), listener_.Address());
  EXPECT_EQ(link_->SecondsPerByte(), 0.0);
  ASSERT_TRUE(link_->Send("*IDN?", kHangBound));
  EXPECT_EQ(ReadBytes(peer_.get(), 6), "*IDN?\n");
  // CR LF and LF, two lines in one segment: the second is there for a call
  // that waits for nothing.
  WriteAll(peer_.get(), "MAKER,MODEL,1,1.0\r\n+1.5E-03\n");
  EXPECT_EQ(link_->ReadLine(kHangBound), "MAKER,MODEL,1,1.0");
  EXPECT_EQ(link_->ReadLine(0.0), "+1.5E-03");
  EXPECT_EQ(link_->ReadLine(0.0), std::nullopt);
  EXPECT_FALSE(link_->Lost());
  EXPECT_EQ(link_->LostReason(), "");
}

TEST_F(TcpLink, ALineCutByTimeOutsIsCompletedByTheNextRead) {
  // Split in the middle and between CR and LF, each piece after a time-out.
  WriteAll(peer_.get(), "+1.23");
  EXPECT_EQ(link_->ReadLine(0.05), std::nullopt);
  WriteAll(peer_.get(), "4E+00\r");
  EXPECT_EQ(link_->ReadLine(0.05), std::nullopt);
  EXPECT_FALSE(link_->Lost());
  WriteAll(peer_.get(), "\n");
  EXPECT_EQ(link_->ReadLine(kHangBound), "+1.234E+00");
}

TEST_F(TcpLink, ATimeOutWaitsItsTimeReturnsNothingAndIsNoLoss) {
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(link_->ReadLine(0.3), std::nullopt);
  const double waited = SecondsSince(start);
  EXPECT_GE(waited, 0.29);
  EXPECT_LT(waited, kHangBound);
  EXPECT_FALSE(link_->Lost());
  // Still usable.
  WriteAll(peer_.get(), "1\n");
  EXPECT_EQ(link_->ReadLine(kHangBound), "1");
}

TEST_F(TcpLink, AHugeReplyArrivesWhole) {
  // A buffer dump of some 20 MB, written while the link reads, then a line
  // after it.
  std::string reply;
  reply.reserve(21u << 20);
  for (int i = 0; reply.size() < (20u << 20); ++i)
    reply += "+1.234567E+00,+" + std::to_string(i % 10000) + ".000000E-03,+0.000000E+00,";
  reply.back() = '\r';
  std::thread writer([&, bytes = reply + "\nnext\n"] { WriteAll(peer_.get(), bytes); });
  const std::optional<std::string> line = link_->ReadLine(kHangBound * 3);
  const std::optional<std::string> next = link_->ReadLine(kHangBound);
  writer.join();
  reply.pop_back();
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(line->size(), reply.size());
  EXPECT_TRUE(*line == reply);
  EXPECT_EQ(next, "next");
}

TEST_F(TcpLink, ALineBeyond64MiBLosesTheLinkWithAReason) {
  std::thread writer([this] { WriteAll(peer_.get(), std::string((std::size_t{64} << 20) + 1, '7')); });
  EXPECT_EQ(link_->ReadLine(kHangBound * 3), std::nullopt);
  writer.join();
  EXPECT_TRUE(link_->Lost());
  EXPECT_NE(link_->LostReason().find("64 MiB"), std::string::npos) << link_->LostReason();
}

TEST_F(TcpLink, ASendThePeerDoesNotTakeEndsAtItsTimeOut) {
  // The peer reads nothing: the socket buffers fill and the rest of the
  // line cannot go. Half a command on the wire spoils the stream for good.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(link_->Send(std::string(std::size_t{64} << 20, 'x'), 0.3));
  EXPECT_LT(SecondsSince(start), kHangBound);
  EXPECT_TRUE(link_->Lost());
  EXPECT_NE(link_->LostReason().find("cut short"), std::string::npos) << link_->LostReason();
}

TEST_F(TcpLink, DiscardDropsALateReplyAndAPartOfOne) {
  WriteAll(peer_.get(), "late re");
  EXPECT_EQ(link_->ReadLine(0.05), std::nullopt);
  WriteAll(peer_.get(), "ply\nanother late one\n");
  WaitDelivered(peer_.get());
  link_->Discard();
  EXPECT_EQ(link_->ReadLine(0.0), std::nullopt);
  WriteAll(peer_.get(), "fresh\n");
  EXPECT_EQ(link_->ReadLine(kHangBound), "fresh");
  EXPECT_FALSE(link_->Lost());
}

TEST_F(TcpLink, APeerClosingMidLineLosesTheLinkForGood) {
  WriteAll(peer_.get(), "+1.2");
  peer_.Reset(-1);
  EXPECT_EQ(link_->ReadLine(kHangBound), std::nullopt);
  EXPECT_TRUE(link_->Lost());
  EXPECT_NE(link_->LostReason().find("closed"), std::string::npos) << link_->LostReason();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(link_->Send("*RST", kHangBound));
  EXPECT_EQ(link_->ReadLine(kHangBound), std::nullopt);
  EXPECT_LT(SecondsSince(start), 1.0);
}

TEST_F(TcpLink, WritingToAVanishedPeerLosesTheLinkWithoutASignal) {
  // A SIGPIPE would end this test program here.
  peer_.Reset(-1);
  const auto start = std::chrono::steady_clock::now();
  while (link_->Send(":READ?", 1.0) && SecondsSince(start) < kHangBound)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(link_->Lost());
  EXPECT_FALSE(link_->LostReason().empty());
}

TEST_F(TcpLink, ClosingTheLinkEndsTheConnectionWithAFin) {
  WriteAll(peer_.get(), "unread\n");
  WaitDelivered(peer_.get());
  link_.reset();
  // An orderly end of stream on the instrument's side, not a reset.
  char byte = 0;
  pollfd entry{peer_.get(), POLLIN, 0};
  ASSERT_EQ(::poll(&entry, 1, static_cast<int>(kHangBound * 1000)), 1);
  EXPECT_EQ(::recv(peer_.get(), &byte, 1, 0), 0) << std::strerror(errno);
}

TEST(TcpLinkOpening, ARefusedConnectionNamesHostPortAndReason) {
  unsigned port = 0;
  {
    const TListener closed;  // a port nobody listens on once this is gone
    port = closed.port();
  }
  const TLinkOpening opening = OpenScpiLink("tcp:127.0.0.1:" + std::to_string(port), kHangBound);
  EXPECT_EQ(opening.link, nullptr);
  EXPECT_NE(opening.problem.find("127.0.0.1"), std::string::npos) << opening.problem;
  EXPECT_NE(opening.problem.find(std::to_string(port)), std::string::npos) << opening.problem;
  EXPECT_NE(opening.problem.find(std::strerror(ECONNREFUSED)), std::string::npos) << opening.problem;
}

TEST(TcpLinkOpening, ReachesLoopbackByNameAndNamesAnUnknownHost) {
  const TListener listener;
  const TLinkOpening byName = OpenScpiLink("tcp:localhost:" + std::to_string(listener.port()), kHangBound);
  EXPECT_NE(byName.link, nullptr) << byName.problem;
  const TLinkOpening unknown = OpenScpiLink("tcp:no-such-host.invalid", 2.0);
  EXPECT_EQ(unknown.link, nullptr);
  EXPECT_NE(unknown.problem.find("no-such-host.invalid"), std::string::npos) << unknown.problem;
}

}  // namespace
}  // namespace galvo
