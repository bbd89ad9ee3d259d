// Reading a file whole or its beginning: a regular file in one read of the
// size it has, whatever tells no size (a file of the process file system) in
// blocks to its end; every byte as stored, failures with the system's code.

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "core/FileIo.h"
#include "support/ScratchDirectory.h"

namespace galvo {
namespace {

std::vector<std::uint8_t> Pattern(std::size_t n) {
  std::vector<std::uint8_t> bytes(n);
  std::uint32_t x = 12345;
  for (auto& b : bytes) b = static_cast<std::uint8_t>((x = x * 1103515245u + 12345u) >> 24);
  return bytes;
}

TEST(FileRead, GivesEveryByteUpToTheLimit) {
  test::ScratchDirectory dir;
  const std::vector<std::uint8_t> stored = Pattern(300000);  // more than one block of the block-wise way
  {
    std::ofstream out(dir / "data.bin", std::ios::binary);
    out.write(reinterpret_cast<const char*>(stored.data()), static_cast<std::streamsize>(stored.size()));
  }
  std::ofstream(dir / "empty.bin").close();
  struct Case {
    const char* name;
    std::size_t maxBytes;
    std::size_t expected;
  };
  const Case cases[] = {{"data.bin", std::numeric_limits<std::size_t>::max(), 300000},
                        {"data.bin", 300000, 300000},
                        {"data.bin", 300001, 300000},
                        {"data.bin", 226161, 226161},
                        {"data.bin", 1, 1},
                        {"data.bin", 0, 0},
                        {"empty.bin", 100, 0}};
  for (const Case& c : cases) {
    const FileRead read = ReadFilePrefix(dir / c.name, c.maxBytes);
    ASSERT_TRUE(read.status.ok()) << read.status.text;
    ASSERT_EQ(read.bytes.size(), c.expected) << c.name << " " << c.maxBytes;
    EXPECT_TRUE(std::equal(read.bytes.begin(), read.bytes.end(), stored.begin())) << c.name << " " << c.maxBytes;
  }
}

TEST(FileRead, AFileThatTellsNoSizeIsReadToItsEnd) {
  const FileRead read = ReadFilePrefix("/proc/self/status");
  ASSERT_TRUE(read.status.ok()) << read.status.text;
  const std::string text(read.bytes.begin(), read.bytes.end());
  EXPECT_NE(text.find("VmRSS:"), std::string::npos);
  EXPECT_EQ(text.back(), '\n') << "cut short";
}

TEST(FileRead, FailuresCarryTheSystemsCode) {
  test::ScratchDirectory dir;
  const FileRead missing = ReadFilePrefix(dir / "missing.bin");
  EXPECT_EQ(missing.status.code, ENOENT);
  EXPECT_NE(missing.status.text.find("missing.bin"), std::string::npos);
  const FileRead folder = ReadFilePrefix(dir.path());
  EXPECT_EQ(folder.status.code, EISDIR);
  EXPECT_TRUE(folder.bytes.empty());
}

}  // namespace
}  // namespace galvo
