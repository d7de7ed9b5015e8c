// The results bar: a tree of the documents and their findings on the tab
// "Files", and on the tab "Exceptions" the rule filter, a check list of
// rules 1 to 41. The frame fills the tree and acts on its signals.
#pragma once

#include <QDockWidget>

#include "editor_settings.h"

class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace zev::plwed {

// What a tree item stands for.
enum class ItemKind { Problems = 0, Document = 1, Summary = 2, Finding = 3 };

class ResultsBar : public QDockWidget {
  Q_OBJECT

 public:
  explicit ResultsBar(QWidget* parent);

  QTreeWidget* tree() const { return tree_; }
  QTabWidget* tabs() const { return tabs_; }

  // One document item per triple (its summary, "Selected Problems" and an
  // empty placeholder under that), the first expanded.
  void AddDocument(int listIndex, const QString& path, const QString& summary);
  QTreeWidgetItem* DocumentItem(int listIndex) const;
  QTreeWidgetItem* SummaryItem(int listIndex) const;
  QTreeWidgetItem* ProblemsItem(int listIndex) const;
  // The placeholder is still there: the findings were never shown.
  bool Placeholder(int listIndex) const;
  QTreeWidgetItem* AddFinding(int listIndex, uint32_t finding, const QString& title);
  void ClearFindings(int listIndex);

  static ItemKind KindOf(const QTreeWidgetItem* item);
  // The list index of the item's document, or the finding's number.
  static uint32_t IndexOf(const QTreeWidgetItem* item);

  RuleChecks Checks() const;
  void SetChecks(const RuleChecks& checks);
  void CheckAll(bool checked);

 signals:
  void filesTabEntered();
  void filesTabLeft();

 private:
  QTabWidget* tabs_;
  QTreeWidget* tree_;
  QListWidget* filter_;
  QPushButton* selectAll_;
  QPushButton* deselectAll_;
  int tab_ = 0;
};

}  // namespace zev::plwed
