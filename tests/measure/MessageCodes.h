#pragma once
// The user messages a test saw, as their codes, in order.

#include <vector>

#include "platform/headless/HeadlessWindowHost.h"
#include "shell/UserMessages.h"

namespace galvo::testing {

// 0 stands for a box that is no user message (another caption or text).
inline std::vector<int> UserMessageCodes(const HeadlessWindowHost& host) {
  std::vector<int> codes;
  for (const auto& box : host.MessageBoxes()) {
    int code = 0;
    for (int c = 1; c <= 13; ++c)
      if (const TUserMessage* m = FindUserMessage(c); m && m->text == box.text && box.caption == kProgramName) code = c;
    codes.push_back(code);
  }
  return codes;
}

}  // namespace galvo::testing
