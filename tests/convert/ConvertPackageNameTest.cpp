// A data package is named from its input's file name: lower-case ASCII
// letters, digits and "-._", as the package format allows; a Latin letter
// keeps its ASCII base, and every other character, not every byte, is one
// dash.

#include <gtest/gtest.h>

#include <string>

#include "DataPackage.h"

namespace galvo::convert {
namespace {

TEST(DataPackageName, LatinLettersBecomeAsciiAndEachOtherCharacterOneDash) {
  struct Case {
    const char* file;  // UTF-8, as the file system names it
    const char* name;
  };
  const Case cases[] = {
      {"Run 1 \xC3\x9C", "run-1-u"},
      {"Stra\xC3\x9F"
       "e_\xC5\x92uvre.2",
       "strasse_oeuvre.2"},
      {"\xC3\x85ngstr\xC3\xB6m \xC3\xBE\xC3\xB8", "angstrom-tho"},
      {"\xC5\xA0ip \xC5\xBD"
       "er \xC2\xB5"
       "A",
       "sip-zer-ua"},
      {"\xCF\x84 run", "--run"},  // tau, which the code page lacks
      {"a\xC3\x97"
       "b",
       "a-b"},              // the multiplication sign is no letter
      {"bad\xFF", "bad-"},  // a byte that is no UTF-8
      {"", "galvotrace-data"},
  };
  for (const Case& c : cases) EXPECT_EQ(DataPackageName(c.file), c.name) << c.file;
}

}  // namespace
}  // namespace galvo::convert
