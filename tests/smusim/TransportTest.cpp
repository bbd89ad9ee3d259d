// The server on its links: TCP and the pseudo-terminal each carry a query,
// the next TCP client is served after the first leaves, and the injected
// faults behave as a pulled cable and a hung instrument do.

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "SmuServer.h"

namespace galvo::smusim {
namespace {

// A bound a hang would exceed; nothing here waits for it unless it fails.
constexpr int kPatienceMs = 10000;

// The test's end of the link: a connected socket or the opened slave.
class Client {
 public:
  explicit Client(const std::string& address) {
    if (address.rfind("tcp:127.0.0.1:", 0) == 0) {
      fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in peer{};
      peer.sin_family = AF_INET;
      peer.sin_port = htons(static_cast<std::uint16_t>(std::stoi(address.substr(14))));
      peer.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (::connect(fd_, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) Close();
    } else if (address.rfind("serial:", 0) == 0) {
      fd_ = ::open(address.substr(7).c_str(), O_RDWR | O_NOCTTY);
      termios mode{};
      if (fd_ >= 0 && ::tcgetattr(fd_, &mode) == 0) {
        ::cfmakeraw(&mode);
        ::tcsetattr(fd_, TCSANOW, &mode);
      }
    }
  }
  ~Client() { Close(); }
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  bool Open() const { return fd_ >= 0; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  bool Send(const std::string& line) {
    const std::string text = line + "\n";
    return ::write(fd_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }
  // The next line within `ms`; nothing on a time-out. `closed` tells when
  // the peer hung up instead.
  std::optional<std::string> ReadLine(int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      const std::size_t end = buffer_.find('\n');
      if (end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return std::nullopt;
      pollfd poll{fd_, POLLIN, 0};
      if (::poll(&poll, 1, static_cast<int>(left.count())) <= 0) continue;
      char chunk[4096];
      const ssize_t got = ::read(fd_, chunk, sizeof chunk);
      if (got <= 0) {
        closed = true;
        return std::nullopt;
      }
      buffer_.append(chunk, static_cast<std::size_t>(got));
    }
  }
  bool closed = false;

 private:
  int fd_ = -1;
  std::string buffer_;
};

TSimOptions Resistor() {
  TSimOptions options;
  options.resistorOhms = 1e4;
  return options;
}

constexpr const char* kSetup = "*RST;:SOUR:FUNC CURR;:SOUR:CURR 1e-4;:SENS:FUNC 'VOLT';:FORM:ELEM VOLT;:OUTP ON";

TEST(Transport, TcpCarriesQueriesAndServesTheNextClient) {
  const auto server = TSmuServer::ListenTcp(Resistor());
  ASSERT_EQ(server->Address().rfind("tcp:127.0.0.1:", 0), 0u);
  {
    Client first(server->Address());
    ASSERT_TRUE(first.Open());
    ASSERT_TRUE(first.Send("*IDN?"));
    const auto identity = first.ReadLine(kPatienceMs);
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->rfind("KEITHLEY INSTRUMENTS INC.,MODEL 2400,", 0), 0u);
  }
  Client second(server->Address());
  ASSERT_TRUE(second.Send(kSetup));
  ASSERT_TRUE(second.Send(":READ?"));
  const auto reading = second.ReadLine(kPatienceMs);
  ASSERT_TRUE(reading);
  EXPECT_NEAR(std::stod(*reading), 1.0, 1e-3);
  EXPECT_EQ(server->ReadingsTaken(), 1);
  EXPECT_EQ(server->ReadingVolts().front(), std::stod(*reading));
  EXPECT_TRUE(server->OutputOn());
  EXPECT_DOUBLE_EQ(server->SourcedAmperes(), 1e-4);
  EXPECT_EQ(server->Commands(), (std::vector<std::string>{"*IDN?", kSetup, ":READ?"}));
  server->ClearCommands();
  EXPECT_TRUE(server->Commands().empty());
  EXPECT_EQ(server->ReadingsTaken(), 0);
}

TEST(Transport, PseudoTerminalCarriesAQuery) {
  TSimOptions options = Resistor();
  options.model = Model::B2901A;
  const auto server = TSmuServer::OpenPty(options);
  ASSERT_EQ(server->Address().rfind("serial:/dev/pts/", 0), 0u);
  Client client(server->Address());
  ASSERT_TRUE(client.Open());
  ASSERT_TRUE(client.Send("*IDN?"));
  const auto identity = client.ReadLine(kPatienceMs);
  ASSERT_TRUE(identity);
  EXPECT_EQ(*identity, "Keysight Technologies,B2901A,MY51140001,3.4.2011.5100");
  server->PushError(-222, "Parameter data out of range");
  ASSERT_TRUE(client.Send(":SYST:ERR?"));
  EXPECT_EQ(client.ReadLine(kPatienceMs), "-222,\"Parameter data out of range\"");
}

TEST(Transport, DropLinkAfterReadingsClosesTheConnection) {
  const auto server = TSmuServer::ListenTcp(Resistor());
  server->DropLinkAfterReadings(3);
  Client client(server->Address());
  ASSERT_TRUE(client.Send(kSetup));
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(client.Send(":READ?"));
    ASSERT_TRUE(client.ReadLine(kPatienceMs)) << i;
  }
  ASSERT_TRUE(client.Send(":READ?"));
  EXPECT_FALSE(client.ReadLine(kPatienceMs));
  EXPECT_TRUE(client.closed) << "the peer hung up, not a time-out";
  EXPECT_EQ(server->ReadingsTaken(), 3) << "nothing ran after the cable was pulled";
}

TEST(Transport, GoSilentAfterReadingsKeepsTheLinkOpenWithoutReplies) {
  const auto server = TSmuServer::ListenTcp(Resistor());
  server->GoSilentAfterReadings(1);
  Client client(server->Address());
  ASSERT_TRUE(client.Send(kSetup));
  ASSERT_TRUE(client.Send(":READ?"));
  EXPECT_TRUE(client.ReadLine(kPatienceMs)) << "the reading before the fault is answered";
  ASSERT_TRUE(client.Send(":READ?"));
  EXPECT_FALSE(client.ReadLine(500));
  EXPECT_FALSE(client.closed);
  ASSERT_TRUE(client.Send("*IDN?"));
  EXPECT_FALSE(client.ReadLine(500));
  EXPECT_FALSE(client.closed) << "a hung instrument keeps the link";
  EXPECT_EQ(server->Commands().back(), "*IDN?") << "it still hears what is sent";
}

}  // namespace
}  // namespace galvo::smusim
