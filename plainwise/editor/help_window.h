// The help window: the help page of a rule in a browser of its own, beside
// the main window. Closing it only hides it, and it comes back where it was.
#pragma once

#include <QWidget>

class QTextBrowser;

namespace zev::plwed {

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget* owner);

  // Shows the page at `path`; false when there is no such page.
  bool ShowPage(const QString& path);
  QTextBrowser* browser() const { return browser_; }
  // Keeps the window's place in the settings.
  void Remember();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QTextBrowser* browser_;
  bool placed_ = false;
};

}  // namespace zev::plwed
