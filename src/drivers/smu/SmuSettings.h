#pragma once
// The driver's keys in galvotrace.conf:
//   smu.address      = tcp:HOST[:PORT] | serial:DEVICE[:BAUD] | usbtmc:DEVICE
//   smu.dialect      = 2400 | b2900   (absent: taken from the *IDN? reply)
//   smu.compliance_v = volts          (default 10)
//   smu.reply_margin = seconds        (default 2: added to every reply's time-out)
// Read once, when the driver is made; what cannot be used is kept as the
// problem that makes the instrument not ready, naming the file and line.
// Every line that cannot be used is also kept on its own, so the start-up
// report can list them with the program's other settings.

#include <optional>
#include <string>
#include <vector>

#include "drivers/smu/SmuModel.h"

namespace galvo {

class TProgramConf;

struct TSmuSettings {
  std::string address;  // empty: none set
  std::optional<SmuFamily> dialect;
  double complianceVolts = 10.0;
  double replyMargin = 2.0;
  // Where the compliance was written, for a message once the model is known.
  std::string complianceWhere;
  std::string problem;  // empty when every key could be used
  // One message per smu.* line whose value cannot be used ("<file>:<line>: ...").
  std::vector<std::string> badLines;
};

TSmuSettings ReadSmuSettings(const TProgramConf& conf);

}  // namespace galvo
