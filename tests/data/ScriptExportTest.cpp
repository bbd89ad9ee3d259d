// The CSV and JSON forms of a data file's contents, byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "data/CsvExport.h"
#include "data/JsonExport.h"

namespace galvo {
namespace {

TDataPoint Point(Extended time, Extended potential) {
  return {*Real48::FromValue(time), *Real48::FromValue(potential)};
}

// Texts with Windows-1252 letters, quotes, a backslash and control bytes.
TMeasurementRecord TextRecord() {
  TMeasurementRecord r = TMeasurementRecord::Default();
  r.description[0].Set("1996.05.07");
  r.description[1].Set("9:05:03");
  r.description[2].Set("M\xFCller");
  r.description[3].Set("a \"b\" c\\d");
  r.description[4].Set("x\ry\nz\tw");
  r.description[5].Set("\x80 5");
  r.description[6].Set("Pt, 3 mm");  // one field in a spreadsheet
  r.description[7].Set("\x01");
  return r;
}

// The values are those of the Real48 nearest to 0.01, 0.02 and 0.1234,
// written as the shortest decimals that read back to them.
const TDataPoint kPoints[] = {Point(0.01L, 0.1234L), Point(0.02L, -0.5L)};

TEST(ScriptExportTest, CsvHoldsEveryTextAsACommentAndTheExactValues) {
  EXPECT_EQ(FormatCsvExport(TextRecord(), kPoints),
            "# date,1996.05.07\n"
            "# time,9:05:03\n"
            "# name,M\xC3\xBCller\n"
            "# operator,\"a \"\"b\"\" c\\d\"\n"
            "# description_4,x y z\tw\n"
            "# description_5,\xE2\x82\xAC 5\n"
            "# description_6,\"Pt, 3 mm\"\n"
            "# description_7, \n"
            "# description_8,\n"
            "# description_9,\n"
            "# current,1 uA\n"
            "# time_min,0\n"
            "# time_max,100 s\n"
            "# potential_min,-1\n"
            "# potential_max,1 V\n"
            "# period_s,0.010000000000005116\n"
            "# points,2\n"
            "time_s,potential_V\n"
            "0.010000000000005116,0.12339999999994689\n"
            "0.020000000000010232,-0.5\n");
}

// A text a spreadsheet would compute (a formula, or a command behind one) is
// written with a leading apostrophe, the spreadsheets' mark of a text cell;
// a text that is a number and every number of the rows keep their sign.
TEST(ScriptExportTest, CsvTextsASpreadsheetWouldComputeAreMarkedAsText) {
  struct Case {
    const char* text;
    const char* field;
  };
  const Case cases[] = {
      {"=SUM(A1:A2)", "'=SUM(A1:A2)"},
      {"+49 30 1234", "'+49 30 1234"},
      {"-2+3+cmd|'x'!A0", "'-2+3+cmd|'x'!A0"},
      {"@SUM(1)", "'@SUM(1)"},
      {"\tindented", "'\tindented"},
      {"\rreturn", "' return"},
      {"=a,b", "\"'=a,b\""},
      {"-0.25 V", "'-0.25 V"},
      {"-1", "-1"},
      {"-1e-3", "-1e-3"},
      {"-inf", "'-inf"},
      {" =x", " =x"},
      {"a=b", "a=b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TMeasurementRecord r = TMeasurementRecord::Default();
    r.description[4].Set(c.text);
    r.potentialMin.Set(c.text);
    const std::string csv = FormatCsvExport(r, kPoints);
    EXPECT_NE(csv.find(std::string("# description_4,") + c.field + "\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find(std::string("# potential_min,") + c.field + "\n"), std::string::npos) << csv;
    EXPECT_TRUE(
        csv.ends_with("time_s,potential_V\n0.010000000000005116,0.12339999999994689\n0.020000000000010232,-0.5\n"));
  }
}

TEST(ScriptExportTest, JsonHoldsTheTextsUnchangedAndThePointsAsArrays) {
  EXPECT_EQ(FormatJsonExport(TextRecord(), kPoints, {}),
            "{\n"
            "  \"date\": \"1996.05.07\",\n"
            "  \"time\": \"9:05:03\",\n"
            "  \"name\": \"M\xC3\xBCller\",\n"
            "  \"operator\": \"a \\\"b\\\" c\\\\d\",\n"
            "  \"description_4\": \"x\\ry\\nz\\tw\",\n"
            "  \"description_5\": \"\xE2\x82\xAC 5\",\n"
            "  \"description_6\": \"Pt, 3 mm\",\n"
            "  \"description_7\": \"\\u0001\",\n"
            "  \"description_8\": \"\",\n"
            "  \"description_9\": \"\",\n"
            "  \"current\": \"1 uA\",\n"
            "  \"time_min\": \"0\",\n"
            "  \"time_max\": \"100 s\",\n"
            "  \"potential_min\": \"-1\",\n"
            "  \"potential_max\": \"1 V\",\n"
            "  \"period_s\": 0.010000000000005116,\n"
            "  \"points\": 2,\n"
            "  \"transition\": null,\n"
            "  \"transitions\": [],\n"
            "  \"time_s\": [0.010000000000005116,0.020000000000010232],\n"
            "  \"potential_V\": [0.12339999999994689,-0.5]\n"
            "}\n");
}

TEST(ScriptExportTest, NoPointsGiveTheHeaderAndEmptyArrays) {
  const std::string csv = FormatCsvExport(TMeasurementRecord::Default(), {});
  EXPECT_TRUE(csv.ends_with("# points,0\ntime_s,potential_V\n")) << csv;
  const std::string json = FormatJsonExport(TMeasurementRecord::Default(), {}, {});
  EXPECT_TRUE(json.ends_with(
      "\"points\": 0,\n  \"transition\": null,\n  \"transitions\": [],\n  \"time_s\": [],\n  \"potential_V\": []\n}\n"))
      << json;
}

// The first transition is one line between the count and the arrays, its
// numbers as exactly as the others; a current that cannot be read leaves
// i tau^1/2 null. "transitions" follows with every one, each on its line;
// the reason stands after it when there is none. The CSV carries the same
// as comment lines.
TEST(ScriptExportTest, JsonAndCsvTellTheTransitionsWithTheirKeys) {
  TScriptTransitions two;
  two.method = "least-squares wave fit";
  two.transitions = {{1, 0, 58.775, 0.20147, 0.15147, 7.6667e-06, 0.0004, 57.5, 0.05, std::nullopt},
                     {2, 58.775, 19.5, 0.55, std::nullopt, std::nullopt, 0.001, std::nullopt, std::nullopt, 0.3318}};
  const std::string json = FormatJsonExport(TMeasurementRecord::Default(), {}, two);
  EXPECT_NE(json.find(
                "  \"points\": 0,\n"
                "  \"transition\": {\"tau_s\": 58.775, \"e_quarter_v\": 0.20147, \"i_sqrt_tau_a_s05\": 7.6667e-06, "
                "\"method\": \"least-squares wave fit\"},\n"
                "  \"transitions\": [\n"
                "    {\"step\": 1, \"start_s\": 0, \"tau_s\": 58.775, \"e_quarter_v\": 0.20147, "
                "\"e_quarter_corrected_v\": 0.15147, \"i_sqrt_tau_a_s05\": 7.6667e-06, \"residual_v\": 4e-04, "
                "\"tangent_tau_s\": 57.5, \"ohmic_drop_v\": 0.05, \"reverse_ratio\": null},\n"
                "    {\"step\": 2, \"start_s\": 58.775, \"tau_s\": 19.5, \"e_quarter_v\": 0.55, "
                "\"e_quarter_corrected_v\": null, \"i_sqrt_tau_a_s05\": null, \"residual_v\": 0.001, "
                "\"tangent_tau_s\": null, \"ohmic_drop_v\": null, \"reverse_ratio\": 0.3318}\n"
                "  ],\n"
                "  \"time_s\": []"),
            std::string::npos)
      << json;
  const std::string csv = FormatCsvExport(TMeasurementRecord::Default(), {}, two);
  EXPECT_NE(csv.find("# points,0\n# transition_1_step,1\n# transition_1_start_s,0\n# transition_1_tau_s,58.775\n"
                     "# transition_1_e_quarter_v,0.20147\n# transition_1_e_quarter_corrected_v,0.15147\n"
                     "# transition_1_i_sqrt_tau_a_s05,7.6667e-06\n# transition_1_residual_v,4e-04\n"
                     "# transition_1_tangent_tau_s,57.5\n# transition_1_ohmic_drop_v,0.05\n# transition_2_step,2\n"
                     "# transition_2_start_s,58.775\n# transition_2_tau_s,19.5\n# transition_2_e_quarter_v,0.55\n"
                     "# transition_2_residual_v,0.001\n# transition_2_reverse_ratio,0.3318\n"
                     "# transition_method,least-squares wave fit\n"
                     "time_s,potential_V\n"),
            std::string::npos)
      << csv;

  TScriptTransitions none;
  none.method = "least-squares wave fit";
  none.reason = "the run stopped before it";
  EXPECT_NE(FormatJsonExport(TMeasurementRecord::Default(), {}, none)
                .find("  \"transition\": null,\n  \"transitions\": [],\n"
                      "  \"transition_reason\": \"the run stopped before it\",\n  \"time_s\": []"),
            std::string::npos);
  EXPECT_NE(FormatCsvExport(TMeasurementRecord::Default(), {}, none)
                .find("# points,0\n# transition_reason,the run stopped before it\ntime_s,potential_V\n"),
            std::string::npos);
}

// The extremes of the 6-byte real: the numbers switch to exponent form and
// still read back exactly (the round trip itself is checked with every
// byte pattern by the converter's tests).
TEST(ScriptExportTest, ExtremeValuesAreWrittenInExponentForm) {
  const Real48::Bytes smallest{0x01, 0, 0, 0, 0, 0x80};             // -2^-128
  const Real48::Bytes largest{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};  // just below 2^127
  const TDataPoint p{Real48::FromBytes(smallest), Real48::FromBytes(largest)};
  const std::string csv = FormatCsvExport(TMeasurementRecord::Default(), std::span<const TDataPoint>(&p, 1));
  EXPECT_TRUE(csv.ends_with("\n-2.938735877055719e-39,1.7014118346031449e+38\n")) << csv;
}

}  // namespace
}  // namespace galvo
