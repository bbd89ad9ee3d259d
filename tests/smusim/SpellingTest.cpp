// Every spelling the manuals allow is taken, and what they refuse is
// refused with the manual's error, for both command sets.

#include <gtest/gtest.h>

#include "SmuSimSupport.h"

namespace galvo::smusim {
namespace {

using test::Ask;
using test::NextError;
using test::OptionsFor;

struct TSpelling {
  Model model;
  const char* line;
  const char* reply;  // the whole response, "" for none
  int error;          // the first error queued, 0 for none
};

std::ostream& operator<<(std::ostream& out, const TSpelling& spelling) { return out << spelling.line; }

class Spelling : public ::testing::TestWithParam<TSpelling> {};

TEST_P(Spelling, IsTakenOrRefusedAsTheManualSays) {
  const TSpelling& c = GetParam();
  TSmuInstrument smu(OptionsFor(c.model));
  EXPECT_EQ(Ask(smu, c.line), c.reply);
  EXPECT_EQ(NextError(smu), c.error);
  EXPECT_EQ(NextError(smu), 0) << "one error only";
}

constexpr Model k2400 = Model::K2400;

INSTANTIATE_TEST_SUITE_P(
    K2400, Spelling,
    ::testing::Values(
        // Long and short forms, any case, optional nodes, the suffix 1.
        TSpelling{k2400, ":SOURce1:CURRent:LEVel:IMMediate:AMPLitude 1.5E-3;:SOUR:CURR?", "+1.500000E-03", 0},
        TSpelling{k2400, "sour:curr:lev 2e-3;:source:current?", "+2.000000E-03", 0},
        TSpelling{k2400, "CURR 3E-3;:CURR:AMPL?", "+3.000000E-03", 0},
        TSpelling{k2400, ":SOUR:CURR .25;:SOUR:CURR?", "+2.500000E-01", 0},
        TSpelling{k2400, ":SOUR:CURR +5;:SOUR:CURR?", "+0.000000E+00", -222},
        TSpelling{k2400, ":SOUR:CURR MAX;:SOUR:CURR?", "+1.050000E+00", 0},
        TSpelling{k2400, ":SOUR:CURR minimum;:SOUR:CURR?", "-1.050000E+00", 0},
        TSpelling{k2400, ":SOUR:CURR 1e-3;:SOUR:CURR DEF;:SOUR:CURR?", "+0.000000E+00", 0},
        TSpelling{k2400, ":SOUR:CURR? MAX", "+1.050000E+00", 0},
        // Relative paths: the next header continues from the previous branch.
        TSpelling{k2400, ":SOUR:CURR:LEV 2e-5;RANG?", "+1.000000E-04", 0},
        TSpelling{k2400, ":SYST:AZER ONCE;AZER?", "0", 0},
        TSpelling{k2400, ":OUTP:STAT ON;STAT?;:OUTPut1 0;:OUTP?", "1;0", 0},
        TSpelling{k2400, ":SYST:RSEN 1;*IDN?;RSEN?",
                  "KEITHLEY INSTRUMENTS INC.,MODEL 2400,1234567,C30   Mar 17 2006 "
                  "09:29:29/A02  /K/J;1",
                  0},
        TSpelling{k2400, ":FORM:ELEM TIME,VOLT;ELEM?", "VOLT,TIME", 0},
        TSpelling{k2400, ":FORM:ELEM:SENS1 STAT,CURR;:FORM:ELEM?", "CURR,STAT", 0},
        TSpelling{k2400, ":SENS:FUNC \"VOLT\";:SENS:FUNC?", "\"VOLT:DC\",\"CURR:DC\"", 0},
        TSpelling{k2400, ":SENS:FUNC:OFF 'CURR:DC';:SENS:FUNC 'VOLTage:DC';FUNC?", "\"VOLT:DC\"", 0},
        TSpelling{k2400, ":TRAC:POIN 2500;POIN?;:DATA:POIN? MIN", "2500;1", 0},
        TSpelling{k2400, ":ARM:COUN INF;COUN?", "INF", 0},
        TSpelling{k2400, ":ARM:SEQ1:LAY1:SOUR TIMer;SOUR?;:TRIG:SEQ:SOUR?", "TIM;IMM", 0},
        TSpelling{k2400, ":SENS:VOLT:DC:NPLC 10;:SENS:CURR:NPLC?", "+1.000000E+01", 0},
        TSpelling{k2400, "*RST;:SOUR:FUNC?;:SENS:FUNC?;:SOUR:CLE:AUTO?;:SENS:VOLT:PROT?",
                  "VOLT;\"CURR:DC\";0;+2.100000E+01", 0},
        TSpelling{k2400, ":SYST:LFR?;*TST?;*OPC?", "50;0;1", 0},
        TSpelling{k2400, ":SYST:ERR:NEXT?", "0,\"No error\"", 0},
        TSpelling{Model::K2450In2400Mode, "*IDN?", "KEITHLEY INSTRUMENTS INC.,MODEL 2450,01234567,1.0.0i", 0},
        // Refusals.
        TSpelling{k2400, ":SOUR:CURR 1.06", "", -222}, TSpelling{k2400, ":SOURC:CURR 1", "", -113},
        TSpelling{k2400, ":SOUR:CURRX 1", "", -113}, TSpelling{k2400, "bogus?", "", -113},
        TSpelling{k2400, "*XYZ", "", -113}, TSpelling{k2400, ":SOUR2:CURR 1e-3", "", -114},
        TSpelling{k2400, ":SOUR:CURR abc", "", -104}, TSpelling{k2400, ":SOUR:CURR", "", -109},
        TSpelling{k2400, ":OUTP ON,OFF", "", -108}, TSpelling{k2400, ":SOUR:FUNC PULSE", "", -141},
        TSpelling{k2400, ":SENS:VOLT:NPLC 11", "", -222}, TSpelling{k2400, ":SENS:VOLT:NPLC 0.005", "", -222},
        TSpelling{k2400, ":ARM:TIM 0.0005", "", -222}, TSpelling{k2400, ":TRAC:POIN 2501", "", -222},
        TSpelling{k2400, ":ARM:COUN 100;:TRIG:COUN 26", "", -221},
        TSpelling{k2400, ":SOUR:CURR:RANG 1e-3;:SOUR:CURR 2e-3", "", -222},
        TSpelling{k2400, ":TRAC:FEED:CONT NEXT;:TRAC:POIN 10", "", 800},
        TSpelling{k2400, ":TRAC:FEED:CONT NEXT;:TRAC:CLE", "", 800}, TSpelling{k2400, ":INIT", "", 803},
        TSpelling{k2400, ":READ?", "", 803}, TSpelling{k2400, ":OUTP ON;:ARM:COUN INF;:READ?", "", 830},
        TSpelling{k2400, ":FETC?", "", -230}));

constexpr Model kB2901 = Model::B2901A;

INSTANTIATE_TEST_SUITE_P(
    B2900, Spelling,
    ::testing::Values(TSpelling{kB2901, "*IDN?", "Keysight Technologies,B2901A,MY51140001,3.4.2011.5100", 0},
                      TSpelling{Model::B2911A, "*IDN?", "Keysight Technologies,B2911A,MY51140003,3.4.2011.5100", 0},
                      TSpelling{kB2901, ":SOUR1:FUNC:MODE CURR;:SOUR:FUNC:MODE?;:source:function:mode?", "CURR;CURR",
                                0},
                      TSpelling{kB2901, ":SOUR:CURR:LEV:IMM:AMPL 2E-3;:CURR?", "+2.000000E-03", 0},
                      TSpelling{kB2901, ":SENS:VOLT:NPLC 200;NPLC?", "+1.000000E+02", 0},
                      TSpelling{kB2901, ":SENS1:VOLT:DC:APER 1e-6;APER?", "+8.000000E-06", 0},
                      TSpelling{kB2901, ":SENS:CURR:NPLC? MIN", "+4.000000E-04", 0},
                      TSpelling{kB2901, ":TRIG:ACQ:SOUR TIM;SOUR?;:TRIG:TRAN:SOUR?", "TIM;AINT", 0},
                      TSpelling{kB2901, ":TRIG:SOUR BUS;:TRIG:TRAN:SOUR?;:TRIG:ACQ:SOUR:SIGN?", "BUS;BUS", 0},
                      TSpelling{kB2901, ":TRIG1:ACQ:COUN 100000;COUN?", "100000", 0},
                      TSpelling{kB2901, ":ARM:ACQ:TIM? MIN", "+2.000000E-05", 0},
                      TSpelling{Model::B2911A, ":TRIG:ACQ:TIM 1e-5;TIM?", "+1.000000E-05", 0},
                      TSpelling{kB2901, ":OUTP:ON:AUTO?;:OUTP:OFF:AUTO?;:OUTP1:STAT?", "1;0;0", 0},
                      TSpelling{kB2901, ":FORM:ELEM:SENS SOUR,VOLT;:FORM:ELEM:SENS?", "VOLT,SOUR", 0},
                      TSpelling{kB2901, ":SENS:REM ON;REM?", "1", 0},
                      TSpelling{kB2901, ":SENS:FUNC \"VOLT\";:SENS:FUNC:OFF 'CURR';:SENS:FUNC?", "\"VOLT\"", 0},
                      TSpelling{kB2901, ":INIT (@1);:ABOR (@1)", "", 0},
                      TSpelling{kB2901, ":SYST:ERR?", "+0,\"No error\"", 0},
                      TSpelling{kB2901, ":SOUR:CURR 3.1", "", -222}, TSpelling{kB2901, ":TRIG:ACQ:TIM 1e-5", "", -222},
                      TSpelling{kB2901, ":TRIG:ACQ:COUN 100001", "", -222},
                      TSpelling{kB2901, ":TRAC:FEED:CONT NEXT;:TRAC:POIN 10", "", -221},
                      TSpelling{kB2901, ":INIT (@2)", "", -222}, TSpelling{kB2901, ":SENS2:REM ON", "", -114},
                      TSpelling{kB2901, ":FETC:ARR:VOLT? (@1);:FORM:ELEM:SENS VOLT,TIME;:FETC?",
                                "+9.910000E+37;+9.910000E+37,+9.910000E+37", 0},
                      TSpelling{kB2901, ":SOUR:CURR:LEVL 1", "", -113}));

TEST(ErrorQueue, SpellsEachFamilysForm) {
  TSmuInstrument plain(OptionsFor(Model::K2400));
  Ask(plain, "bogus");
  EXPECT_EQ(Ask(plain, ":SYST:ERR?"), "-113,\"Undefined header\"");
  TSmuInstrument b2900(OptionsFor(Model::B2902A));
  Ask(b2900, "bogus;:OUTP:ON:AUTO 2,3");
  b2900.PushError(800, "Injected");
  EXPECT_EQ(Ask(b2900, ":SYST:ERR:ALL?"), "-113,\"Undefined header\",-108,\"Parameter not allowed\",+800,\"Injected\"");
  EXPECT_EQ(Ask(b2900, ":SYST:ERR?"), "+0,\"No error\"");
}

TEST(ErrorQueue, ClearedByClsAndBoundedWithAnOverflowMark) {
  TSmuInstrument smu(OptionsFor(Model::K2400));
  for (int i = 0; i < 40; ++i) Ask(smu, "bogus");
  EXPECT_EQ(Ask(smu, ":SYST:ERR:COUN?"), "30");
  EXPECT_EQ(Ask(smu, "*ESR?"), "160") << "power-on and command error";
  std::string last;
  for (int i = 0; i < 30; ++i) last = Ask(smu, ":SYST:ERR?");
  EXPECT_EQ(last, "-350,\"Queue overflow\"");
  Ask(smu, "bogus;*CLS");
  EXPECT_EQ(NextError(smu), 0);
}

}  // namespace
}  // namespace galvo::smusim
