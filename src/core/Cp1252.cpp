/*
 * Converts text between Windows-1252 and UTF-8 by way of single code points. One direction maps
 * each byte to a code point and encodes it; the other decodes one UTF-8 sequence at a time and
 * looks for a byte that stands for it. UnheldCharacters walks the text with the same decoder and
 * lookup as Utf8ToCp1252, so its list agrees with the characters replaced there.
 */
#include "core/Cp1252.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace galvo {
namespace {

// Bytes 80..9F; the rest of the code page equals the first 256 code points.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    // Three bytes are the longest form needed, as the code points passed in come from a single
    // byte or the table above. U+20AC becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::optional<char> ToCp1252(char32_t c) {
  // Code points 80..9F are left to the table: U+0081 is found there and keeps its number, while
  // U+0080 is not, because byte 80 stands for U+20AC.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == c) return static_cast<char>(0x80 + i);
  }
  return std::nullopt;
}

struct Decoded {
  char32_t code = 0;
  std::size_t length = 0;  // 0: the byte at the start is malformed
};

// One well-formed UTF-8 sequence at the start of text: no overlong forms,
// no surrogates, nothing beyond U+10FFFF.
Decoded DecodeOne(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  // Reads the first byte unconditionally, so the text must not be empty; both callers loop only
  // while some is left.
  const std::uint8_t lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t code = 0;
  char32_t lowest = 0;
  // C0 and C1 are left out because they could only begin overlong forms of characters below 80.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1Fu, lowest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0Fu, lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07u, lowest = 0x10000;
  } else {
    return {};
  }
  // Tested before the following bytes are read, so a sequence cut off at the end of the text
  // counts as malformed.
  if (text.size() < length) return {};
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {};
    code = (code << 6) | (byte(i) & 0x3Fu);
  }
  // The lead byte alone does not rule these out: E0 80 80 decodes to 0, below its lowest 800, and
  // F4 90 80 80 to 110000.
  if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  return {code, length};
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // Made unsigned first, because where char is signed the bytes from 80 up would compare as
    // negative.
    const auto b = static_cast<std::uint8_t>(ch);
    AppendUtf8(out, (b >= 0x80 && b < 0xA0) ? kHighControls[b - 0x80] : char32_t{b});
  }
  return out;
}

std::string Utf8ToCp1252(std::string_view text, bool* lossy) {
  std::string out;
  out.reserve(text.size());
  bool lost = false;
  while (!text.empty()) {
    const Decoded d = DecodeOne(text);
    const std::optional<char> ch = d.length ? ToCp1252(d.code) : std::nullopt;
    out += ch.value_or('?');
    // The flag is needed because a '?' in the result may also be one that stood in the text.
    lost = lost || !ch;
    text.remove_prefix(d.length ? d.length : 1);
  }
  if (lossy) *lossy = lost;
  return out;
}

std::u32string UnheldCharacters(std::string_view text) {
  std::u32string unheld;
  while (!text.empty()) {
    const Decoded d = DecodeOne(text);
    const char32_t code = d.length ? d.code : U'\uFFFD';
    if ((!d.length || !ToCp1252(code)) && unheld.find(code) == std::u32string::npos) unheld += code;
    text.remove_prefix(d.length ? d.length : 1);
  }
  return unheld;
}

std::string CodePointName(char32_t c) {
  // Room enough for any 32-bit value: "U+", at most eight digits and the closing NUL make 11.
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
  return name;
}

}  // namespace galvo
