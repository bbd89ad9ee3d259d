// galvotrace-convert: data files converted for scripts, without a window.
#include <clocale>
#include <iostream>
#include <string>
#include <vector>

#include "Converter.h"
#if GALVO_CONVERT_PDF
#include "qt/QtPagePrinter.h"
#endif

int main(int argc, char** argv) {
  // The user's locale gives the system's messages in the user's language;
  // the outputs never depend on it.
  std::setlocale(LC_ALL, "");
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
#if GALVO_CONVERT_PDF
  galvo::convert::QtPagePrinter printer;
  return galvo::convert::RunConverter(args, std::cout, std::cerr, &printer);
#else
  return galvo::convert::RunConverter(args, std::cout, std::cerr);
#endif
}
