/*
 * Builds a top-level window around a text browser that shows local help pages. ShowPage checks the
 * file, takes the saved placement only on its first call, then loads the page and raises the
 * window. Closing hides the window instead of destroying it and saves its place through Remember.
 */
#include "help_window.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "editor_settings.h"

namespace zev::plwed {

HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName(QStringLiteral("helpWindow"));
  setWindowTitle(QStringLiteral("PLW Help"));
  browser_ = new QTextBrowser(this);
  browser_->setObjectName(QStringLiteral("helpBrowser"));
  browser_->setOpenExternalLinks(false);
  browser_->setOpenLinks(true);
  browser_->document()->setDocumentMargin(14);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
  resize(560, 640);
}

bool HelpWindow::ShowPage(const QString& path) {
  QFileInfo page(path);
  if (path.isEmpty() || !page.isFile() || !page.isReadable()) return false;
  if (!placed_) {
    QRect rect;
    if (ReadWindowRect(kHelpWindowSection, &rect)) {
      move(rect.topLeft());
      resize(rect.size());
    }
    placed_ = true;
  }
  // Each page is read afresh: no history of pages the writer went through.
  browser_->clearHistory();
  browser_->setSource(QUrl::fromLocalFile(page.absoluteFilePath()));
  showNormal();
  raise();
  return true;
}

void HelpWindow::Remember() {
  if (placed_) WriteWindowRect(kHelpWindowSection, *this);
}

void HelpWindow::closeEvent(QCloseEvent* event) {
  Remember();
  hide();
  // Ignoring the event keeps the widget alive, so placed_ and the browser last until the next
  // ShowPage.
  event->ignore();
  if (QWidget* owner = parentWidget()) owner->activateWindow();
}

}  // namespace zev::plwed
