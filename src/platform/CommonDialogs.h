#pragma once
// The common dialogs: open and save a file, choose a colour, a font, print.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Colour.h"
#include "platform/Surface.h"

namespace galvo {

struct TFileFilter {
  std::string description;  // "Data files (*.gvt)"
  std::string pattern;      // "*.gvt"
};

struct TFileDialogRequest {
  std::string title;
  std::vector<TFileFilter> filters;
  int filterIndex = 1;           // 1-based, as the classic dialog counts
  std::string initialDirectory;  // empty: the current directory
  std::string initialFile;
  std::string defaultExtension;  // without the dot; added when the user types none
  // Save: the question asked before the chosen file is replaced, in the
  // file system's encoding; an empty answer asks nothing. Unset: the
  // dialog's own question.
  std::function<std::string(const std::string& path)> replaceQuestion;
  // The extension added is the chosen type's own, from its pattern "*.ext",
  // instead of defaultExtension.
  bool extensionFromType = false;
};

// The extension a bare name gets with the type at filterIndex (1-based).
inline std::string DefaultExtensionFor(const TFileDialogRequest& request, int filterIndex) {
  if (request.extensionFromType && filterIndex >= 1 &&
      static_cast<std::size_t>(filterIndex) <= request.filters.size()) {
    const std::string& pattern = request.filters[static_cast<std::size_t>(filterIndex - 1)].pattern;
    if (pattern.size() > 2 && pattern.compare(0, 2, "*.") == 0 && pattern.find_first_of("*?;", 2) == std::string::npos)
      return pattern.substr(2);
  }
  return request.defaultExtension;
}

struct TFileDialogResult {
  std::string path;     // full path (UTF-8 on the file system)
  std::string title;    // file name without directory
  int filterIndex = 1;  // the filter chosen
};

struct TColourRequest {
  TColour initial;
  std::array<TColour, 16> custom;  // the chooser may change them
};

// The font the user picked, in the terms of a Windows LOGFONT.
struct TFontChoice {
  int height = 12;  // negative: character height in points-based units as LOGFONT
  int weight = 0;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  std::string faceName;  // at most 31 characters
  TColour colour;

  friend bool operator==(const TFontChoice&, const TFontChoice&) = default;
};

// A print job: a page surface in printer pixels and the escapes that start a
// document, end the page and end the document. Destroying it without EndDoc
// abandons the job.
class PrintJob {
 public:
  virtual ~PrintJob() = default;
  virtual int PixelsPerInchX() const = 0;
  virtual int PixelsPerInchY() const = 0;
  virtual bool StartDoc(const std::string& documentName) = 0;
  virtual Surface& Page() = 0;
  // Selects a font for the page's text, from LOGFONT-like terms.
  virtual void SelectFont(const TFontChoice& font) = 0;
  virtual bool EndPage() = 0;
  virtual bool EndDoc() = 0;
  // Why the last escape that failed did so, in words for the user
  // (Windows-1252); empty when the printer gave no reason.
  virtual std::string FailureText() const { return {}; }
  // The file the job writes its document to (a PDF), in full, UTF-8 as the
  // file system names it; empty for a job that goes to a printer.
  virtual std::string OutputFile() const { return {}; }
};

// What the print dialog offers beyond the printer and its settings, and what
// the user chose there. Page ranges are never offered: the program prints
// one page.
struct TPrintRequest {
  bool offerSelection = true;  // the "Selection" print range can be chosen
  bool selection = false;      // in: preselected; out: chosen (after OK)
  // The file offered for "Print to File (PDF)", in full, UTF-8 as the file
  // system names it; empty: the dialog's own choice.
  std::string pdfFile;
};

class CommonDialogs {
 public:
  virtual ~CommonDialogs() = default;
  virtual std::optional<TFileDialogResult> OpenFile(const TFileDialogRequest& request) = 0;
  virtual std::optional<TFileDialogResult> SaveFile(const TFileDialogRequest& request) = 0;
  // On confirm: the chosen colour; request.custom may have changed either way.
  virtual std::optional<TColour> ChooseColour(TColourRequest& request) = 0;
  virtual std::optional<TFontChoice> ChooseFont(const TFontChoice& initial) = 0;
  // The print dialog; nullptr when cancelled (the request is then as it was).
  virtual std::unique_ptr<PrintJob> Print(TPrintRequest& request) = 0;
};

}  // namespace galvo
