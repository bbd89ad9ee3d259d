#pragma once
// Texts in files and records are 8-bit Windows-1252; the user interface works
// in UTF-8. These two conversions are the only crossing between them.

#include <string>
#include <string_view>

namespace galvo {

// Every byte becomes one character. The five bytes the code page leaves
// undefined (81 8D 8F 90 9D) become the control characters of the same number,
// so every byte string survives a round trip.
std::string Cp1252ToUtf8(std::string_view text);

// Characters the code page cannot hold become '?', and so does every byte that
// is not part of a well-formed UTF-8 sequence; *lossy (when given) tells
// whether that happened.
std::string Utf8ToCp1252(std::string_view text, bool* lossy = nullptr);

// The characters of a UTF-8 text that Utf8ToCp1252 turns into '?', each once,
// in the order they first appear; a malformed byte counts as U+FFFD.
std::u32string UnheldCharacters(std::string_view text);

// "U+03C4": how a character is named where only Windows-1252 can be shown.
std::string CodePointName(char32_t c);

}  // namespace galvo
