#pragma once
// The help engine: a window of its own showing the help document, which does
// not wait for the user. The program names its help files as the classic
// help engine did ("galvtrac.hlp"); the documents here are HTML, found by
// the same base name with ".html" or ".htm" (also in lower case), in this
// order: ../share/galvotrace next to the executable, the installed help
// directory, the source tree's help directory.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <string_view>

class QTextBrowser;
class QWidget;

namespace galvo {

// The folders searched, in order.
QStringList HelpDirectories();
// The document for a help file name; empty when none is found.
QString FindHelpDocument(std::string_view helpFile, const QStringList& directories);

class QtHelpViewer {
 public:
  QtHelpViewer() = default;
  ~QtHelpViewer();
  QtHelpViewer(const QtHelpViewer&) = delete;
  QtHelpViewer& operator=(const QtHelpViewer&) = delete;

  // Shows the document at its beginning, or at the chapter an anchor names
  // ("galvtrac.html#limits"), above `owner` (which it must not be
  // blocked by: the owner is the modal dialog when one is open).
  void Show(std::string_view helpFile, QWidget& owner);

  QTextBrowser* Browser() const { return browser_; }

 private:
  QPointer<QTextBrowser> browser_;
};

}  // namespace galvo
