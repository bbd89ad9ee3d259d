// Potential limits: read from and kept in galvotrace.conf, edited in their
// dialog, and ending a run in every regime at the first point that passes
// one, with the instrument released and the stop told.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "SimAppFixture.h"
#include "conf/ProgramConf.h"
#include "measure/PotentialLimits.h"
#include "measure/PotentialLimitsDialog.h"
#include "platform/MessageBox.h"
#include "resources/CommandIds.h"
#include "resources/ids/PotentialLimitsIds.h"

namespace galvo::testing {
namespace {

Real48 V(Extended volts) { return *Real48::FromValue(volts); }

struct ConfCase {
  const char* text;
  std::optional<Extended> above;
  std::optional<Extended> below;
  const char* message;  // the start of the first message; empty for none
};

TEST(PotentialLimitsConf, ValuesAreReadDefensivelyWithFileAndLine) {
  const ConfCase cases[] = {
      {"", std::nullopt, std::nullopt, ""},
      {"limit_above_v = 0.5\n", 0.5L, std::nullopt, ""},
      {"# stop early\nLIMIT_BELOW_V = -0.25 # in volts\n", std::nullopt, -0.25L, ""},
      {"limit_above_v = 1.2\nlimit_below_v = -1e-3\n", 1.2L, -1e-3L, ""},
      {"limit_above_v =\n", std::nullopt, std::nullopt, ""},
      {"limit_above_v = 0.5 V\n", std::nullopt, std::nullopt, "lab.conf:1: limit_above_v = 0.5 V: not a potential"},
      {"x = 1\nlimit_below_v = low\n", std::nullopt, std::nullopt, "lab.conf:2: limit_below_v = low: not a potential"},
      {"limit_above_v = 1e999\n", std::nullopt, std::nullopt, "lab.conf:1: limit_above_v = 1e999: not a potential"},
      {"limit_above_v = 1e39\n", std::nullopt, std::nullopt, "lab.conf:1: limit_above_v = 1e39: not a potential"},
      // So small that the file's 6-byte real would keep 0 V: every run would stop at its first point.
      {"limit_above_v = 1e-400\n", std::nullopt, std::nullopt, "lab.conf:1: limit_above_v = 1e-400: not a potential"},
      {"limit_below_v = -1e-39\n", std::nullopt, std::nullopt, "lab.conf:1: limit_below_v = -1e-39: not a potential"},
      {"limit_above_v = 3e-39\n", 3e-39L, std::nullopt, ""},
      {"limit_above_v = 0\n", 0.0L, std::nullopt, ""},
      // One bad value leaves the other limit in force.
      {"limit_above_v = nan\nlimit_below_v = -1\n", std::nullopt, -1.0L, "lab.conf:1: limit_above_v = nan"},
      // No point could be measured between them: neither is used.
      {"limit_above_v = 0.1\nlimit_below_v = 0.2\n", std::nullopt, std::nullopt,
       "lab.conf: limit_above_v must lie above limit_below_v"},
      {"limit_above_v = 0.2\nlimit_below_v = 0.2\n", std::nullopt, std::nullopt,
       "lab.conf: limit_above_v must lie above limit_below_v"},
  };
  for (const ConfCase& c : cases) {
    SCOPED_TRACE(c.text);
    const TPotentialLimitsLoad load = ReadPotentialLimits(TProgramConf::Parse(c.text, "lab.conf"));
    EXPECT_EQ(load.limits.above, c.above ? std::optional<Real48>(V(*c.above)) : std::nullopt);
    EXPECT_EQ(load.limits.below, c.below ? std::optional<Real48>(V(*c.below)) : std::nullopt);
    if (*c.message == '\0') {
      EXPECT_TRUE(load.messages.empty()) << load.messages.front();
    } else {
      ASSERT_EQ(load.messages.size(), 1u);
      EXPECT_EQ(load.messages[0].rfind(c.message, 0), 0u) << load.messages[0];
    }
  }
}

TEST(PotentialLimitsConf, StoringRewritesOnlyTheirLinesAndReadsBackTheSameValues) {
  TProgramConf conf = TProgramConf::Parse("# lab PC\ncell_n = 1\nlimit_below_v = -2\n");
  const TPotentialLimits limits{V(0.1L), std::nullopt};
  StorePotentialLimits(conf, limits);
  EXPECT_EQ(conf.Text(), "# lab PC\ncell_n = 1\nlimit_above_v = 0.1\n");
  EXPECT_EQ(ReadPotentialLimits(TProgramConf::Parse(conf.Text())).limits, limits);

  // Values no short decimal holds come back exactly.
  const TPotentialLimits odd{V(2.0L / 3), V(-1e-7L)};
  StorePotentialLimits(conf, odd);
  EXPECT_EQ(ReadPotentialLimits(TProgramConf::Parse(conf.Text())).limits, odd);
}

TEST(PotentialLimitsText, TypedLimitsTakeThePotentialUnits) {
  struct Case {
    const char* typed;
    bool valid;
    std::optional<Extended> volts;
  };
  const Case cases[] = {
      {"0.5", true, 0.5L},
      {"500 mV", true, 0.5L},
      {"-250mV", true, -0.25L},
      {"1 V", true, 1.0L},
      {"20 uV", true, 20e-6L},
      {"", true, std::nullopt},
      {"   ", true, std::nullopt},
      {"abc", false, {}},
      {"5 A", false, {}},
      {"0.5 V V", false, {}},
      // Values the 6-byte real cannot keep: too large, or so small they would be 0 V.
      {"1e308", false, {}},
      {"1e-400", false, {}},
      {"1e-400 V", false, {}},
      {"-1e-36 mV", false, {}},
      {"0 mV", true, 0.0L},
      {"3e-39", true, 3e-39L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const auto parsed = ParseLimitText(c.typed);
    ASSERT_EQ(parsed.has_value(), c.valid);
    if (!c.valid) continue;
    EXPECT_EQ(*parsed, c.volts ? std::optional<Real48>(V(*c.volts)) : std::nullopt);
  }
  // What the dialog shows reads back as the same limit.
  for (const Real48 v : {V(0.5L), V(-1.0L / 3), V(1e-6L)})
    EXPECT_EQ(ParseLimitText(LimitText(v)), std::optional<std::optional<Real48>>(v));
}

TEST(PotentialLimitsText, TheStopIsToldWithPotentialTimeAndLimit) {
  const TPotentialLimits limits{V(0.5L), V(-0.125L)};
  EXPECT_EQ(LimitStopText(LimitPassed::Above, V(0.50124L), V(17.43L), limits),
            "The run stopped at 0.5012 V after 17.43 s: above the limit of 0.5 V");
  EXPECT_EQ(LimitStopText(LimitPassed::Below, V(-0.12506L), V(3.005L), limits),
            "The run stopped at -0.1251 V after 3.01 s: below the limit of -0.125 V");
}

// The program reads galvotrace.conf from $XDG_CONFIG_HOME/galvotrace.
class LimitsAppTest : public ConfAppTest {
 protected:
  std::vector<TDataPoint> Points() { return {PointsOf(window()).begin(), PointsOf(window()).end()}; }
  void Run() {
    FilesOf(window()).modified = false;
    host->SendCommand(cmd::kRun);
  }
};

struct RegimeCase {
  const char* name;
  const char* timeMax;
  Extended period;
  const char* current;  // a negative one makes the potential fall
  bool above;
};

TEST_F(LimitsAppTest, ALimitEndsEveryRegimeAtTheFirstPointPastItAndReleasesTheInstrument) {
  const RegimeCase cases[] = {
      {"slow above", "100 s", 0.5L, "1 uA", true},    {"slow below", "100 s", 0.5L, "-1 uA", false},
      {"medium above", "100 s", 0.05L, "1 uA", true}, {"medium below", "100 s", 0.05L, "-1 uA", false},
      {"fast above", "80 s", 0.005L, "1 uA", true},   {"fast below", "80 s", 0.005L, "-1 uA", false},
  };
  for (const RegimeCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartApp();
    CurrentOf(window()).record.current.Set(c.current);
    SetAxisAndPeriod(c.timeMax, c.period);
    // The whole run first, to know where the curve passes the limit.
    Run();
    const std::vector<TDataPoint> whole = Points();
    ASSERT_GT(whole.size(), 100u);
    // Where the curve moves most its way.
    std::size_t steep = whole.size() / 10;
    const auto step = [&](std::size_t i) {
      const Extended d = whole[i].potential.Value() - whole[i - 1].potential.Value();
      return c.above ? d : -d;
    };
    for (std::size_t i = steep; i + 1 < whole.size(); ++i)
      if (step(i) > step(steep)) steep = i;
    ASSERT_GT(step(steep), 0) << "the curve must move its way";
    // A point exactly at the limit has not passed it: the limit is the
    // potential of the point before the step.
    const Real48 limit = whole[steep - 1].potential;
    const auto past = [&](const TDataPoint& p) {
      return c.above ? p.potential.Value() > limit.Value() : p.potential.Value() < limit.Value();
    };

    if (c.above)
      StateOf(window()).limits.above = limit;
    else
      StateOf(window()).limits.below = limit;
    const std::size_t boxes = host->MessageBoxes().size();
    Run();
    // The point that passed is the last one kept; none before it passed.
    const std::vector<TDataPoint> stopped = Points();
    ASSERT_FALSE(stopped.empty());
    EXPECT_LT(stopped.size(), whole.size());
    EXPECT_TRUE(past(stopped.back()));
    for (std::size_t i = 0; i + 1 < stopped.size(); ++i) ASSERT_FALSE(past(stopped[i])) << i;
    EXPECT_EQ(stopped.back().time, whole[stopped.size() - 1].time);
    EXPECT_TRUE(InstrumentFree());
    EXPECT_EQ(sim->FlowingCurrent(), 0.0);
    ASSERT_EQ(host->MessageBoxes().size(), boxes + 1);
    const THeadlessMessageBox& box = host->MessageBoxes().back();
    EXPECT_EQ(box.text, LimitStopText(c.above ? LimitPassed::Above : LimitPassed::Below, stopped.back().potential,
                                      stopped.back().time, StateOf(window()).limits));
    EXPECT_NE(box.text.find(c.above ? ": above the limit of " : ": below the limit of "), std::string::npos);
    EXPECT_EQ(box.caption, "Galvotrace");
  }
}

TEST_F(LimitsAppTest, ALimitTheRunNeverPassesChangesNothing) {
  StartApp();
  SetAxisAndPeriod("10 s", 0.05L);
  Run();
  const std::vector<TDataPoint> free = Points();
  StateOf(window()).limits = {V(5.0L), V(-5.0L)};
  Run();
  EXPECT_EQ(Points().size(), free.size());
  EXPECT_TRUE(host->MessageBoxes().empty());
}

TEST_F(LimitsAppTest, StartUpReadsTheLimitsAndTellsABadValueWithFileAndLine) {
  WriteConf("limit_above_v = 0.75\nlimit_below_v = minus one\n");
  StartApp();
  EXPECT_EQ(StateOf(window()).limits.above, V(0.75L));
  EXPECT_EQ(StateOf(window()).limits.below, std::nullopt);
  ASSERT_EQ(host->MessageBoxes().size(), 1u);
  EXPECT_EQ(host->MessageBoxes()[0].text,
            ConfFile().string() + ":2: limit_below_v = minus one: not a potential in volts; no limit is used");
}

TEST_F(LimitsAppTest, TheDialogKeepsTypedLimitsInTheFileAndOkWithoutEditingChangesNothing) {
  WriteConf("# mine\nlimit_above_v = 0.5\n");
  StartApp();
  std::vector<std::string> shown;
  host->ScriptDialog("POTENTIAL_LIMITS", [&](HeadlessDialog& d) {
    shown = {d.GetText(potential_limits_ids::kStopAbove), d.GetText(potential_limits_ids::kStopBelow)};
    d.Press(1);
  });
  host->SendCommand(cmd::kPotentialLimits);
  EXPECT_EQ(shown, (std::vector<std::string>{"0.5 V", ""}));
  EXPECT_EQ(StateOf(window()).limits, (TPotentialLimits{V(0.5L), std::nullopt}));
  EXPECT_EQ(ReadConf(), "# mine\nlimit_above_v = 0.5\n");
  const auto written = std::filesystem::last_write_time(ConfFile());

  // Refused entries keep the dialog open for correcting; Cancel keeps all.
  std::vector<std::string> refusals;
  host->ScriptDialog("POTENTIAL_LIMITS", [&](HeadlessDialog& d) {
    d.Type(potential_limits_ids::kStopBelow, "low");
    d.Press(1);
    d.Type(potential_limits_ids::kStopBelow, "600 mV");
    d.Press(1);
    d.Press(2);
  });
  host->SendCommand(cmd::kPotentialLimits);
  for (const auto& box : host->MessageBoxes()) refusals.push_back(box.text);
  EXPECT_EQ(refusals, (std::vector<std::string>{"Stop below: \"low\" is no potential. Type volts with uV, mV or V "
                                                "(200 mV), a bare number of volts, or nothing for no limit.",
                                                "Stop above must lie above Stop below"}));
  EXPECT_EQ(StateOf(window()).limits, (TPotentialLimits{V(0.5L), std::nullopt}));
  EXPECT_EQ(std::filesystem::last_write_time(ConfFile()), written);

  host->ScriptDialog("POTENTIAL_LIMITS", [&](HeadlessDialog& d) {
    d.Type(potential_limits_ids::kStopAbove, "");
    d.Type(potential_limits_ids::kStopBelow, "-200 mV");
    d.Press(1);
  });
  host->SendCommand(cmd::kPotentialLimits);
  EXPECT_EQ(StateOf(window()).limits, (TPotentialLimits{std::nullopt, V(-0.2L)}));
  EXPECT_EQ(ReadConf(), "# mine\nlimit_below_v = -0.2\n");
  // The next start has them.
  StartApp();
  EXPECT_EQ(StateOf(window()).limits, (TPotentialLimits{std::nullopt, V(-0.2L)}));
}

// A refusal names the field; a decimal comma, when it is the only fault, is
// told as such, and the field with the fault gets the focus.
TEST_F(LimitsAppTest, ARefusalNamesTheFieldAndADecimalComma) {
  struct Case {
    const char* above;
    const char* below;
    int focused;
    const char* box;
  };
  const Case cases[] = {
      {"0,5", "", potential_limits_ids::kStopAbove, "Stop above: use a decimal point (0.5, not 0,5)."},
      {"0.5", " -200,5 mV ", potential_limits_ids::kStopBelow,
       "Stop below: use a decimal point (-200.5 mV, not -200,5 mV)."},
      {"1,2,3", "", potential_limits_ids::kStopAbove,
       "Stop above: \"1,2,3\" is no potential. Type volts with uV, mV or V (200 mV), a bare number of volts, or "
       "nothing for no limit."},
      {"0,5 A", "", potential_limits_ids::kStopAbove,
       "Stop above: \"0,5 A\" is no potential. Type volts with uV, mV or V (200 mV), a bare number of volts, or "
       "nothing for no limit."},
  };
  StartApp();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.above + std::string(" / ") + c.below);
    host->ClearMessageBoxes();
    int focused = 0;
    host->ScriptDialog("POTENTIAL_LIMITS", [&](HeadlessDialog& d) {
      d.Type(potential_limits_ids::kStopAbove, c.above);
      d.Type(potential_limits_ids::kStopBelow, c.below);
      d.Press(1);
      focused = d.Focus();
      d.Press(2);
    });
    host->SendCommand(cmd::kPotentialLimits);
    ASSERT_EQ(host->MessageBoxes().size(), 1u);
    EXPECT_EQ(host->MessageBoxes()[0].text, c.box);
    EXPECT_EQ(focused, c.focused);
    EXPECT_EQ(StateOf(window()).limits, TPotentialLimits{});
  }
}

}  // namespace
}  // namespace galvo::testing
