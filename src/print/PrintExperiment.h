#pragma once
// Print (command 106, F5, the "Print" button): the print dialog, then the
// current experiment on one page of the chosen printer or PDF file.

#include "print/PrintContext.h"

namespace galvo {

inline constexpr std::string_view kPrintingStatus = "  Printing";
inline constexpr std::string_view kPrintedToFileText = "The page was printed to the file\n";

// Cancel in the print dialog ends it with nothing else done. Otherwise the
// hourglass and "  Printing" in field 901 stay up while the page is made;
// both are taken down however the job ends, and a job that could not be
// printed is told in a box afterwards, as is the file a page printed to a
// file (a PDF) went to.
void PrintExperiment(TPrintContext& c);

// The PDF the print dialog offers: the data file's name with .pdf beside
// it, or print.pdf in the start directory while the points have no file.
std::filesystem::path SuggestedPdfFile(const TFileState& files, const std::filesystem::path& startDirectory);

}  // namespace galvo
