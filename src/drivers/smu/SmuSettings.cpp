#include "drivers/smu/SmuSettings.h"

#include <cmath>
#include <cstdlib>

#include "conf/ProgramConf.h"

namespace galvo {
namespace {

std::optional<double> PositiveNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(v) || v <= 0.0) return std::nullopt;
  return v;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The link's own parser checks the rest when it opens; this catches a
// typing error while the file and line can still be named.
bool KnownLinkKind(const std::string& address) {
  for (const char* kind : {"tcp:", "serial:", "usbtmc:"}) {
    const std::string k = kind;
    if (address.size() > k.size() && Lower(address.substr(0, k.size())) == k) return true;
  }
  return false;
}

}  // namespace

TSmuSettings ReadSmuSettings(const TProgramConf& conf) {
  TSmuSettings s;
  auto fail = [&](const TProgramConf::Entry& e, const std::string& what) {
    s.badLines.push_back(conf.Where(e) + what);
    if (s.problem.empty()) s.problem = s.badLines.back();
  };
  if (const auto address = conf.Find("smu.address")) {
    if (KnownLinkKind(address->value))
      s.address = address->value;
    else
      fail(*address, "smu.address \"" + address->value +
                         "\" names no link: write tcp:HOST[:PORT], "
                         "serial:DEVICE[:BAUD] or usbtmc:DEVICE.");
  } else {
    s.problem = "No source-measure unit is set: write its address as smu.address in " + conf.Source() +
                " (for example smu.address = tcp:192.168.1.20:5025).";
  }
  if (const auto dialect = conf.Find("smu.dialect")) {
    const std::string d = Lower(dialect->value);
    if (d == "2400")
      s.dialect = SmuFamily::K2400;
    else if (d == "b2900")
      s.dialect = SmuFamily::B2900;
    else
      fail(*dialect, "smu.dialect \"" + dialect->value + "\" is neither 2400 nor b2900.");
  }
  if (const auto compliance = conf.Find("smu.compliance_v")) {
    s.complianceWhere = conf.Where(*compliance);
    if (const auto v = PositiveNumber(compliance->value))
      s.complianceVolts = *v;
    else
      fail(*compliance, "smu.compliance_v \"" + compliance->value + "\" is no voltage above 0.");
  }
  if (const auto margin = conf.Find("smu.reply_margin")) {
    if (const auto v = PositiveNumber(margin->value); v && *v <= 60.0)
      s.replyMargin = *v;
    else
      fail(*margin, "smu.reply_margin \"" + margin->value + "\" is no time of 0 to 60 s.");
  }
  return s;
}

}  // namespace galvo
