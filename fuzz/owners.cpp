// The owner-name file: what its reader accepts writes back as itself, every
// name stays on one line, and the registry claims and frees on any file.

#include <sys/stat.h>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "core/FileIo.h"
#include "drivers/OwnerRegistry.h"

using namespace galvo;
using galvo::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = galvo::fuzz::Text(data, size);
  const std::string kept = KeepableOwnerName(text);
  Require(kept.size() <= 255 && kept.size() == std::min<std::size_t>(size, 255), "a name keeps its first 255 bytes");

  const std::vector<OwnerClaim> claims = ReadOwnerClaims(text);
  for (const OwnerClaim& c : claims) {
    Require(!c.slot.empty() && c.slot.find_first_of(" \n") == std::string::npos, "a slot is one word");
    Require(!c.name.empty() && c.name.size() <= 255, "a name is kept");
    for (const char ch : c.name) Require(static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F, "a name is one line");
  }
  Require(ReadOwnerClaims(WriteOwnerClaims(claims)) == claims, "the claims written read back as themselves");

  const auto dir = galvo::fuzz::TheScratch().path() / "owners";
  ::mkdir(dir.c_str(), 0700);
  galvo::fuzz::PutFile(dir / "owners", std::span<const std::uint8_t>(data, size));
  OwnerRegistry registry(dir);
  static constexpr std::string_view kModules[] = {"vorn", "adc", "dac"};
  static constexpr std::string_view kTimers[] = {"timer1", "timer2", "timer3", "timer4"};
  const std::size_t timer = registry.ClaimAll(kModules, kTimers, "Galvotrace").timer;
  if (timer != 0) {
    Require(registry.Get("adc") == "Galvotrace", "a claim is seen");
    for (const std::string_view m : kModules) registry.Set(m, "");
    registry.Set(kTimers[timer - 1], "");
    Require(registry.Get("adc").empty(), "a release frees");
    const FileRead after = ReadFilePrefix(dir / "owners");
    Require(after.status.ok(), "the registry leaves its file");
    const std::string_view written(reinterpret_cast<const char*>(after.bytes.data()), after.bytes.size());
    Require(WriteOwnerClaims(ReadOwnerClaims(written)) == written, "the registry writes only lines it reads");
  }
  return 0;
}
