#include <gtest/gtest.h>

#include <string>

#include "drivers/scpi/ScpiLink.h"

namespace galvo {
namespace {

struct TGoodAddress {
  const char* text;
  LinkKind kind;
  const char* host;
  unsigned port;
  const char* device;
  unsigned baud;
};

TEST(ScpiAddress, ReadsTheThreeForms) {
  const TGoodAddress cases[] = {
      {"tcp:192.168.1.20:5025", LinkKind::Tcp, "192.168.1.20", 5025, "", 9600},
      {"tcp:smu.lab.example", LinkKind::Tcp, "smu.lab.example", 5025, "", 9600},
      {"tcp:localhost:1", LinkKind::Tcp, "localhost", 1, "", 9600},
      {"tcp:[::1]:6000", LinkKind::Tcp, "::1", 6000, "", 9600},
      {"tcp:[fe80::1%eth0]", LinkKind::Tcp, "fe80::1%eth0", 5025, "", 9600},
      {"tcp:host:65535", LinkKind::Tcp, "host", 65535, "", 9600},
      {"serial:/dev/ttyUSB0", LinkKind::Serial, "", 5025, "/dev/ttyUSB0", 9600},
      {"serial:/dev/ttyS1:300", LinkKind::Serial, "", 5025, "/dev/ttyS1", 300},
      {"serial:/dev/ttyS1:230400", LinkKind::Serial, "", 5025, "/dev/ttyS1", 230400},
      // A stable name with colons of its own, with and without a rate.
      {"serial:/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0", LinkKind::Serial, "", 5025,
       "/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0", 9600},
      {"serial:/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0:19200", LinkKind::Serial, "", 5025,
       "/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0", 19200},
      {"usbtmc:/dev/usbtmc0", LinkKind::Usbtmc, "", 5025, "/dev/usbtmc0", 9600},
  };
  for (const TGoodAddress& c : cases) {
    std::string problem = "left over";
    const std::optional<TScpiAddress> a = ParseScpiAddress(c.text, problem);
    ASSERT_TRUE(a.has_value()) << c.text << ": " << problem;
    EXPECT_EQ(a->kind, c.kind) << c.text;
    EXPECT_EQ(a->host, c.host) << c.text;
    EXPECT_EQ(a->port, c.port) << c.text;
    EXPECT_EQ(a->device, c.device) << c.text;
    EXPECT_EQ(a->baud, c.baud) << c.text;
    EXPECT_TRUE(problem.empty()) << c.text;
  }
}

TEST(ScpiAddress, RefusesAnythingElseSayingWhatIsWrong) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "empty"},
      {"/dev/ttyUSB0", "no known kind"},
      {"gpib:0:22", "no known kind"},
      {"TCPIP0::1.2.3.4::5025::SOCKET", "no known kind"},
      {"tcp:", "no host"},
      {"tcp::5025", "no host"},
      {"tcp:host:", "no port"},
      {"tcp:host:0", "\"0\""},
      {"tcp:host:65536", "\"65536\""},
      {"tcp:host:50x", "\"50x\""},
      {"tcp:host:-1", "\"-1\""},
      {"tcp:::1:5025", "brackets"},
      {"tcp:[::1", "']'"},
      {"tcp:[::1]5025", "after ']'"},
      {"tcp:[]:5025", "no host"},
      {"serial:", "no device"},
      {"serial::9600", "no device"},
      {"serial:/dev/ttyS0:1234", "1234 baud"},
      {"serial:/dev/ttyS0:460800", "460800 baud"},
      {"serial:/dev/ttyS0:200", "200 baud"},
      {"serial:/dev/ttyS0:99999999999999999999", "99999999999999999999 baud"},
      {"usbtmc:", "no device"},
  };
  for (const auto& [text, why] : cases) {
    std::string problem;
    EXPECT_FALSE(ParseScpiAddress(text, problem).has_value()) << text;
    EXPECT_NE(problem.find(why), std::string::npos) << text << ": " << problem;
    // Every refusal shows the forms that would do.
    EXPECT_NE(problem.find("tcp:HOST[:PORT], serial:DEVICE[:BAUD] or usbtmc:DEVICE"), std::string::npos) << problem;
  }
}

TEST(ScpiAddress, OpeningARefusedAddressSaysWhy) {
  const TLinkOpening opening = OpenScpiLink("modem:/dev/ttyS0", 1.0);
  EXPECT_EQ(opening.link, nullptr);
  EXPECT_NE(opening.problem.find("no known kind"), std::string::npos) << opening.problem;
}

}  // namespace
}  // namespace galvo
