#include "host/QtHelpViewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>

#include "host/QtText.h"

namespace galvo {

QStringList HelpDirectories() {
  return {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/galvotrace")),
          QStringLiteral(GALVO_HELP_DIR), QStringLiteral(GALVO_SOURCE_HELP_DIR)};
}

QString FindHelpDocument(std::string_view helpFile, const QStringList& directories) {
  const QString base = QFileInfo(ToQt(helpFile.substr(0, helpFile.find('#')))).completeBaseName();
  if (base.isEmpty()) return {};
  QStringList names;
  for (const QString& name : {base, base.toLower()})
    for (const char* extension : {".html", ".htm"}) names << name + QLatin1String(extension);
  for (const QString& directory : directories)
    for (const QString& name : names) {
      const QFileInfo candidate(QDir(directory).filePath(name));
      if (candidate.isFile()) return candidate.absoluteFilePath();
    }
  return {};
}

QtHelpViewer::~QtHelpViewer() { delete browser_.data(); }

void QtHelpViewer::Show(std::string_view helpFile, QWidget& owner) {
  if (!browser_) {
    browser_ = new QTextBrowser(&owner);
    browser_->setWindowFlag(Qt::Window);
    browser_->setOpenExternalLinks(true);
    browser_->resize(640, 560);
    // A help window is closed from the keyboard the way the desktop's other
    // document windows are. Each key is bound once: the desktop's own Close
    // keys may hold Ctrl+W too, and a key bound twice fires neither.
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
      auto* shortcut = new QShortcut(keys, browser_, browser_.data(), &QWidget::close, Qt::WindowShortcut);
      shortcut->setAutoRepeat(false);
    }
  } else if (browser_->parentWidget() != &owner) {
    browser_->setParent(&owner, Qt::Window);
  }
  const std::size_t hash = helpFile.find('#');
  const std::string_view file = helpFile.substr(0, hash);
  const QString document = FindHelpDocument(file, HelpDirectories());
  browser_->setWindowTitle(ToQt(file));
  if (document.isEmpty()) {
    browser_->setPlainText(QStringLiteral("The help file %1 was not found.").arg(ToQt(file)));
  } else {
    QUrl source = QUrl::fromLocalFile(document);
    if (hash != std::string_view::npos) source.setFragment(ToQt(helpFile.substr(hash + 1)));
    browser_->setSource(QUrl());
    browser_->setSource(source);
    browser_->setWindowTitle(browser_->documentTitle().isEmpty() ? ToQt(file) : browser_->documentTitle());
  }
  browser_->show();
  browser_->raise();
  browser_->activateWindow();
}

}  // namespace galvo
