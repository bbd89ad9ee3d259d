#pragma once
// The description dialog ("DESCRIPTION_0", command 203 and the "&Descr"
// button): the ten description lines of the current record, date, time,
// name, operator and six free lines, in edit fields 101 to 110.
//
// The dialog host carries Windows-1252 texts, the record's own bytes, so
// the lines go into the fields and back unchanged; a character typed that
// the code page cannot hold reaches the record as '?' (the host converts).
// Before that happens OK names those characters in a box of the dialog:
// OK there takes the lines with '?', Cancel goes back to the fields.

#include <string_view>

namespace galvo {

inline constexpr std::string_view kUnheldText =
    "These characters cannot be kept in the data file, the text export and the printed page; "
    "they will be written as \"?\":";
inline constexpr std::string_view kUnheldChoice = "OK writes them as \"?\", Cancel returns to the description.";

class TShell;
struct TMeasurementRecord;

// Runs the dialog on the current record; after OK the lines typed (each
// cut to 63 characters) replace the record's. Either way the record is
// stored in the current method and the window repainted.
void EditDescription(TShell& shell, TMeasurementRecord& record);

}  // namespace galvo
