// The run journal's decoder, and the start-up recovery of what it decoded:
// every whole point before the first damaged one is given back, a decoded
// journal encodes back to itself, and a journal left by a program of this
// machine that no longer runs comes back into the window (question answered
// Yes) with its record and points, byte for byte, kept by this program's
// own journal; one without a point is removed, one that is not sound is
// left alone.

#include <sys/stat.h>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "FuzzSupport.h"
#include "app/MeasurementApp.h"
#include "core/FileIo.h"
#include "core/ProcessIdentity.h"
#include "data/JournalFile.h"
#include "drivers/sim/SimulatedInstrument.h"
#include "platform/MessageBox.h"
#include "platform/headless/HeadlessWindowHost.h"

using namespace galvo;
using galvo::fuzz::Require;

namespace {

namespace fs = std::filesystem;

bool SamePoints(std::span<const TDataPoint> a, std::span<const TDataPoint> b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TDataPoint& x, const TDataPoint& y) {
    return x.time == y.time && x.potential == y.potential;
  });
}

std::vector<std::uint8_t> Encode(const TJournalDecode& d) {
  std::vector<std::uint8_t> bytes = EncodeJournalHeader(d.writer, d.record, d.programme);
  for (std::size_t i = 0; i < d.points.size(); ++i) {
    JournalPointBytes p;
    EncodeJournalPoint(i, d.points[i], p.data());
    bytes.insert(bytes.end(), p.begin(), p.end());
  }
  return bytes;
}

void CheckDecode(std::span<const std::uint8_t> bytes, const TJournalDecode& d) {
  if (!d.ok) {
    Require(d.points.empty() && !d.problem.empty(), "a journal refused gives a reason and no points");
    return;
  }
  Require(bytes.size() >= d.headerSize && d.headerSize >= kJournalHeaderSize, "a sound header is whole");
  Require(d.points.size() <= std::min((bytes.size() - d.headerSize) / kJournalPointSize, kJournalMaxPoints),
          "no point is read beyond the bytes or the list");
  Require(d.damagedTail == (bytes.size() != JournalPointOffset(d.headerSize, d.points.size())),
          "a damaged tail is whatever follows the last whole point");
  const TJournalDecode again = DecodeJournal(Encode(d));
  Require(again.ok && !again.damagedTail && again.writer == d.writer && again.record == d.record &&
              again.programme == d.programme && SamePoints(again.points, d.points),
          "a decoded journal encodes back to itself");
}

// The header made that of a program of this machine whose boot is over, so
// that what the recovery does with the rest is reached, and its check sum
// made right again.
std::vector<std::uint8_t> LeftByAGoneProgram(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> left(bytes.begin(), bytes.end());
  if (left.size() < kJournalHeaderSize) return left;
  const std::string host = ThisProcess().host.substr(0, 63);
  constexpr std::size_t kHost = 8, kBoot = 72, kCrc = 879;
  std::fill(left.begin() + kHost, left.begin() + kBoot, 0);
  std::copy(host.begin(), host.end(), left.begin() + kHost);
  const std::string boot = "00000000-0000-0000-0000-000000000000";
  std::fill(left.begin() + kBoot, left.begin() + 112, 0);
  std::copy(boot.begin(), boot.end(), left.begin() + kBoot);
  const std::uint32_t crc = Crc32(std::span<const std::uint8_t>(left.data(), kCrc));
  for (int i = 0; i < 4; ++i) left[kCrc + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
  return left;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  CheckDecode(input, DecodeJournal(input));

  const std::vector<std::uint8_t> left = LeftByAGoneProgram(input);
  const TJournalDecode d = DecodeJournal(left);
  CheckDecode(left, d);

  const fs::path& dir = galvo::fuzz::TheScratch().path();
  const fs::path state = dir / "state";
  fs::remove_all(state);
  ::mkdir(state.c_str(), 0700);
  const fs::path file = state / "run-fuzz01.journal";
  galvo::fuzz::PutFile(file, left);

  SimulatedInstrumentOptions options;
  options.clock = ClockKind::Virtual;
  options.settingsFile = dir / "simulator.conf";  // none: the defaults
  options.ownerDirectory = dir / "owners";
  SimulatedInstrument sim(options);
  HeadlessWindowHost host(240, 180);
  host.AnswerNextMessageBox(mb::kIdYes);
  const galvo::fuzz::CurrentDirectory here(dir);
  TMeasurementApp app(host, sim.Parts(), state);
  host.Show();
  app.Start();
  host.PumpPaint();
  TExperiment& e = TStateAccess::Of(app.mainWindow()).experiment;

  if (!d.ok) {
    Require(e.points().empty(), "an unsound journal loads nothing");
    const FileRead kept = ReadFilePrefix(file, kJournalMaxFileSize + 1);
    Require(kept.status.ok() && std::equal(kept.bytes.begin(), kept.bytes.end(), left.begin(), left.end()),
            "an unsound journal is left as it was");
  } else if (d.points.empty()) {
    Require(e.points().empty() && !fs::exists(file), "a journal without a point is removed");
  } else {
    Require(SamePoints(std::span(e.points().begin(), e.points().end()), d.points), "every whole point comes back");
    Require(e.current().record == d.record, "the record comes back");
    Require(e.files().modified && e.files().untitled, "recovered points are unsaved and untitled");
    const fs::path mine = e.journal().file();
    Require(!mine.empty() && mine != file && !fs::exists(file), "this program's journal takes them over");
    const FileRead kept = ReadFilePrefix(mine, kJournalMaxFileSize + 1);
    Require(kept.status.ok(), "this program's journal is there");
    const TJournalDecode taken = DecodeJournal(kept.bytes);
    Require(taken.ok && taken.record == d.record && SamePoints(taken.points, d.points) && !taken.damagedTail,
            "this program's journal holds them whole");
  }
  e.Abandon();
  return 0;
}
