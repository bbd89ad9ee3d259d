#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "drivers/scpi/LineBuffer.h"

namespace galvo {
namespace {

void Put(TLineBuffer& buffer, const std::string& bytes) {
  std::memcpy(buffer.Space(bytes.size()), bytes.data(), bytes.size());
  buffer.Commit(bytes.size());
}

TEST(LineBuffer, KeepsLinesWholeWhileTheBufferMovesAndGrows) {
  // Many short lines, then one that outgrows the buffer while unread lines
  // sit before it: what moves to the front must come out unchanged.
  TLineBuffer buffer;
  std::string expected;
  for (int i = 0; i < 5000; ++i) Put(buffer, "line " + std::to_string(i) + "\r\n");
  for (int i = 0; i < 4990; ++i) ASSERT_EQ(buffer.TakeLine(), "line " + std::to_string(i));
  for (int i = 0; i < 3000; ++i) {
    const std::string piece = std::to_string(i) + ",";
    expected += piece;
    Put(buffer, piece);
  }
  Put(buffer, "\n");
  for (int i = 4990; i < 5000; ++i) ASSERT_EQ(buffer.TakeLine(), "line " + std::to_string(i));
  EXPECT_EQ(buffer.TakeLine(), expected);
  EXPECT_EQ(buffer.TakeLine(), std::nullopt);
  EXPECT_EQ(buffer.Pending(), 0u);
}

TEST(LineBuffer, ALineBeyondTheLimitIsRefused) {
  TLineBuffer buffer;
  const std::size_t size = TLineBuffer::kLongestLine + 1;
  std::memset(buffer.Space(size), 'x', size);
  buffer.Commit(size);
  EXPECT_EQ(buffer.TakeLine(), std::nullopt);
  EXPECT_TRUE(buffer.Overlong());
  // Its end arriving later does not make it a line.
  Put(buffer, "\n");
  EXPECT_EQ(buffer.TakeLine(), std::nullopt);
}

TEST(LineBuffer, ALineAtTheLimitPasses) {
  TLineBuffer buffer;
  const std::size_t size = TLineBuffer::kLongestLine;
  std::memset(buffer.Space(size + 2), 'y', size);
  std::memcpy(buffer.Space(size + 2) + size, "\r\n", 2);
  buffer.Commit(size + 2);
  const std::optional<std::string> line = buffer.TakeLine();
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(line->size(), size);
  EXPECT_FALSE(buffer.Overlong());
}

}  // namespace
}  // namespace galvo
