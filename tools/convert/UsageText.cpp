#include "UsageText.h"

#ifndef GALVO_VERSION
#define GALVO_VERSION "unknown"
#endif

namespace galvo::convert {

std::string_view UsageText() {
  return R"usage(NAME
    galvotrace-convert - convert Galvotrace data files for scripts and spreadsheets

SYNOPSIS
    galvotrace-convert [--to TYPE] [--config FILE] INPUT OUTPUT
    galvotrace-convert [--to TYPE] [--config FILE] -o DIR INPUT...
    galvotrace-convert --help | --version

DESCRIPTION
    Reads Galvotrace data files (*.gvt) and writes their measurement record
    and points as text, comma-separated values, JSON, a spreadsheet
    workbook (xlsx) or a data package, or prints them as a PDF page. It opens no window and needs no display.

    With INPUT and OUTPUT, the output type is the one --to names, or else
    the one the extension of OUTPUT names (.txt, .csv, .json, .xlsx, .pdf,
    in any case). OUTPUT '-' writes to standard output, as CSV unless --to names
    another type.

    With -o DIR, every INPUT is converted into DIR (created when missing),
    each output named after its input with the extension of the type, CSV
    unless --to names another: run.gvt becomes DIR/run.csv. An input that
    cannot be converted is told and the others are still converted; a
    second input of the same name is not converted over the first one's
    output.

    An output file is written to a temporary file in its directory and then
    renamed into place, so a conversion that fails leaves no partial file
    and an earlier file of that name as it was; a new data package is put
    together in a temporary directory beside it and renamed into place
    whole. An output is never written over its own input. A link another
    user put in a directory that everyone may write to (such as /tmp) is
    not followed, neither as the output's name nor as a directory above it.

    Problems are told on standard error, one line each, naming the file
    and what is wrong with it.

TYPES
    txt   Exactly the text export of the program (Save as, type "Text file
          data"): Windows-1252 text, CR LF line ends, a 16-line header and
          one line per point in the units and decimals of the graph axes.
          An axis whose range texts in the file cannot be read is written
          as the program shows it when started without a configuration
          file (0 to 100 s, -1 to 1 V), with a warning.
    csv   UTF-8, LF line ends: the record's texts, the period and the
          number of points as "# name,value" lines (fields quoted as
          RFC 4180 asks), then the header row time_s,potential_V and one
          row per point in seconds and volts. A text that begins with
          =, +, -, @, a tab or a carriage return (and is no number) is
          written with a leading apostrophe, so a spreadsheet shows it as
          text and never computes it.
    json  UTF-8: one object with the record's fields by name and the
          points as the arrays "time_s" and "potential_V"; the JSON
          Schema share/doc/galvotrace/converter.schema.json describes it.
    xlsx  A workbook: the sheet "Data" with the header row "time (s)",
          "potential (V)" and the points as numbers, the sheet "Record"
          with the record's texts. Spreadsheets of every locale read the
          numbers as numbers, with no import dialog. Builds without
          libxlsxwriter lack it (exit status 3).
    datapackage
          A directory OUTPUT (in a batch DIR/NAME) with data.csv and
          datapackage.json: a frictionless tabular data package whose
          table schema gives the fields' types and units, with the record
          as metadata.
    pdf   The printed page, as the program prints it to a PDF file after
          opening the data file: the title, the header lines with the
          file's name, the frame with its ticks and the curve, on one A4
          page at 300 dots per inch, with the page setup (frame, margins,
          print font and colours) of the configuration file --config
          names, or else of galvtrac.ini in the current directory, as the
          program started there prints; without either, the defaults (a
          16 x 24 cm frame at 2 cm from the left and 1 cm from the top,
          Times New Roman). Builds
          without the Qt host cannot print: asking for it there ends with
          exit status 3 and converts nothing.

    Numbers in csv, json, xlsx and datapackage are the shortest decimal
    texts that read back to exactly the values stored in the data file,
    with '.' as decimal point in every locale. The file formats are described in
    share/doc/galvotrace/formats.md where the program is installed.

OPTIONS
    -t TYPE, --to TYPE, --to=TYPE
          The output type: txt, csv, json, xlsx, datapackage or pdf.
    -o DIR, --output-dir DIR, --output-dir=DIR
          Convert every INPUT into the directory DIR.
    --config FILE, --config=FILE
          The configuration file (galvtrac.ini) whose page setup a pdf
          uses. It is checked whatever the output type: one that cannot
          be read converts nothing (exit status 1).
    -h, --help
          Show this text and end.
    --version
          Show the version and end.
    --    End of the options: later arguments are files even when they
          start with '-'.

EXIT STATUS
    0     Every input was converted.
    1     At least one input was not converted: it could not be read, it
          is no valid data file, or its output could not be written.
    2     The command line is wrong; nothing was converted.
    3     The output type is not available in this build (pdf, xlsx); nothing
          was converted.

EXAMPLES
    galvotrace-convert run.gvt run.csv
    galvotrace-convert --to json run.gvt - | python3 -m json.tool
    galvotrace-convert -o exports --to txt *.gvt
    galvotrace-convert run.gvt run.pdf
    galvotrace-convert run.gvt run.xlsx
    galvotrace-convert --to datapackage run.gvt run
)usage";
}

std::string_view VersionText() { return GALVO_VERSION; }

}  // namespace galvo::convert
