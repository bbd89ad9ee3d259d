#include <gtest/gtest.h>

#include <string>

#include "core/Cp1252.h"

namespace galvo {
namespace {

TEST(Cp1252, EveryByteSurvivesARoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = Cp1252ToUtf8(all);
  bool lossy = true;
  EXPECT_EQ(Utf8ToCp1252(utf8, &lossy), all);
  EXPECT_FALSE(lossy);
}

TEST(Cp1252, MapsTheBytesBeyondAscii) {
  const struct {
    const char* cp1252;
    const char* utf8;
  } cases[] = {
      {"\x80", "\u20AC"}, {"\x8A", "\u0160"}, {"\x99", "\u2122"},   {"\x9F", "\u0178"},   {"\xB5", "\u00B5"},
      {"\xE4", "\u00E4"}, {"\xFF", "\u00FF"}, {"\x81", "\xC2\x81"}, {"\x9D", "\xC2\x9D"}, {"1 uA", "1 uA"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8) << c.utf8;
    EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
  }
}

TEST(Cp1252, MarksWhatItCannotHold) {
  const struct {
    const char* utf8;
    const char* cp1252;
    bool lossy;
  } cases[] = {
      {"\u00B5A",
       "\xB5"
       "A",
       false},
      {"\u03A9 = 5", "? = 5", true},  // Greek capital omega
      {"\u65E5\u672C", "??", true},   // characters outside the code page
      {"\U0001F600", "?", true},      // beyond the basic plane
      {"\xC2\x80", "?", true},        // U+0080 is no character of the code page
      {"\xC3", "?", true},            // cut sequence
      {"a\xE2\x82"
       "b",
       "a??b", true},                      // cut sequence inside a text
      {"\xC0\xAF", "??", true},            // overlong form of '/'
      {"\xE0\x80\xAF", "???", true},       // overlong three-byte form
      {"\xED\xA0\x80", "???", true},       // surrogate
      {"\xF4\x90\x80\x80", "????", true},  // beyond U+10FFFF
      {"\xFF"
       "x",
       "?x", true},
      {"", "", false},
  };
  for (const auto& c : cases) {
    bool lossy = !c.lossy;
    EXPECT_EQ(Utf8ToCp1252(c.utf8, &lossy), c.cp1252) << c.cp1252;
    EXPECT_EQ(lossy, c.lossy) << c.cp1252;
  }
}

// What the description dialog names before its lines lose characters.
TEST(Cp1252, NamesTheCharactersItCannotHoldOnce) {
  const struct {
    const char* utf8;
    std::u32string unheld;
    const char* names;
  } cases[] = {
      {"tau = 5 s, \u00B5A, \u20AC \u2122", U"", ""},                   // all in the code page
      {"\u03C4 \u2248 2 s", U"\u03C4\u2248", "U+03C4 U+2248"},          // Greek tau, "almost equal"
      {"\u03C4\u03C4 \u2248\u03C4", U"\u03C4\u2248", "U+03C4 U+2248"},  // once each, in order
      {"\xF0\x9F\x94\x8B cell", U"\U0001F50B", "U+1F50B"},              // beyond the first plane
      {"bad \xFF byte", U"\uFFFD", "U+FFFD"},                           // malformed
      {"\xC2\x81", U"", ""},                                            // an undefined byte's own character
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UnheldCharacters(c.utf8), c.unheld) << c.utf8;
    std::string names;
    for (const char32_t ch : UnheldCharacters(c.utf8)) names += (names.empty() ? "" : " ") + CodePointName(ch);
    EXPECT_EQ(names, c.names) << c.utf8;
    bool lossy = false;
    Utf8ToCp1252(c.utf8, &lossy);
    EXPECT_EQ(lossy, !c.unheld.empty()) << "the names cover exactly what the conversion loses: " << c.utf8;
  }
}

}  // namespace
}  // namespace galvo
