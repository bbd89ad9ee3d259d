#pragma once
// The converter's page printer on the Qt host's PDF printing. Qt starts on
// the offscreen platform at the first page (the converter needs no
// display), and Qt's own diagnostics are kept off standard error, which is
// for the converter's one-line reports.

#include <QGuiApplication>
#include <memory>

#include "PagePrinter.h"

namespace galvo::convert {

class QtPagePrinter final : public PagePrinter {
 public:
  QtPagePrinter();
  ~QtPagePrinter() override;
  QtPagePrinter(const QtPagePrinter&) = delete;
  QtPagePrinter& operator=(const QtPagePrinter&) = delete;

  std::optional<std::string> PrintPdf(const TPageContent& page, const TPrintLayout& layout,
                                      std::string& problem) override;

 private:
  int argc_ = 1;
  char name_[19] = "galvotrace-convert";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QGuiApplication> app_;  // when no Qt application runs yet
};

}  // namespace galvo::convert
