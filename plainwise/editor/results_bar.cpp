/*
 * Builds the results dock. The Files tab holds a tree with one top-level item per document, and
 * the Exceptions tab a check list with one row per rule. Every tree item carries its kind and an
 * index in column 0, so the frame can tell a document, a summary, a problems node and a finding
 * apart, and can find the list entry or finding number behind a click. Documents are found by list
 * index, and their summary and problems nodes by position under them.
 */
#include "results_bar.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "zev/plainwise/zevplw.h"

namespace zev::plwed {
namespace {

// Column 0 data: the ItemKind, and either the document's list index or the finding's number.
constexpr int kKindRole = Qt::UserRole;
constexpr int kIndexRole = Qt::UserRole + 1;

QTreeWidgetItem* NewItem(ItemKind kind, uint32_t index, const QString& text) {
  auto* item = new QTreeWidgetItem(QStringList{text});
  item->setData(0, kKindRole, static_cast<int>(kind));
  item->setData(0, kIndexRole, index);
  return item;
}

}  // namespace

ResultsBar::ResultsBar(QWidget* parent) : QDockWidget(QStringLiteral("PLW Results"), parent) {
  setObjectName(QStringLiteral("resultsBar"));
  setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  tabs_ = new QTabWidget(this);
  tree_ = new QTreeWidget(tabs_);
  tree_->setObjectName(QStringLiteral("resultsTree"));
  tree_->setHeaderHidden(true);
  tree_->setColumnCount(1);
  tree_->setTextElideMode(Qt::ElideMiddle);
  tree_->header()->setStretchLastSection(true);
  tabs_->addTab(tree_, QStringLiteral("Files"));

  auto* exceptions = new QWidget(tabs_);
  auto* layout = new QVBoxLayout(exceptions);
  auto* buttons = new QHBoxLayout;
  selectAll_ = new QPushButton(QStringLiteral("Select All"), exceptions);
  deselectAll_ = new QPushButton(QStringLiteral("Deselect All"), exceptions);
  buttons->addWidget(selectAll_);
  buttons->addWidget(deselectAll_);
  layout->addLayout(buttons);
  filter_ = new QListWidget(exceptions);
  filter_->setObjectName(QStringLiteral("ruleFilter"));
  filter_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  filter_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Rule 0 gets no row, so row r stands for rule r + 1, and Checks and SetChecks shift by one.
  for (uint16_t rule = 1; rule < PLW_RULE_COUNT; ++rule) {
    auto* item = new QListWidgetItem(QString::fromLatin1(PLWGetExcptFromType(rule)), filter_);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
  }
  // The filter as the writer left it last time.
  SetChecks(ReadRuleChecks());
  layout->addWidget(filter_);
  tabs_->addTab(exceptions, QStringLiteral("Exceptions"));
  setWidget(tabs_);

  connect(selectAll_, &QPushButton::clicked, this, [this] { CheckAll(true); });
  connect(deselectAll_, &QPushButton::clicked, this, [this] { CheckAll(false); });
  // tab_ holds the current tab, so a signal goes out only on a real change: entering tab 0 gives
  // filesTabEntered, and any other tab gives filesTabLeft.
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
    if (tab == tab_) return;
    tab_ = tab;
    if (tab == 0)
      emit filesTabEntered();
    else
      emit filesTabLeft();
  });
}

void ResultsBar::AddDocument(int listIndex, const QString& path, const QString& summary) {
  auto index = static_cast<uint32_t>(listIndex);
  QTreeWidgetItem* document = NewItem(ItemKind::Document, index, path);
  document->setToolTip(0, path);
  // The order of the children is fixed: SummaryItem takes child 0 and ProblemsItem child 1.
  document->addChild(NewItem(ItemKind::Summary, index, summary));
  QTreeWidgetItem* problems =
      NewItem(ItemKind::Problems, index, QStringLiteral("Selected Problems"));
  // An empty Problems item marks findings not yet added; Placeholder tests for it and
  // ClearFindings removes it.
  problems->addChild(NewItem(ItemKind::Problems, index, QString()));
  document->addChild(problems);
  tree_->addTopLevelItem(document);
  if (tree_->topLevelItemCount() == 1) document->setExpanded(true);
}

QTreeWidgetItem* ResultsBar::DocumentItem(int listIndex) const {
  // Only top-level items are searched, so a finding whose number equals listIndex is never
  // matched; the first match or nullptr.
  for (int i = 0; i < tree_->topLevelItemCount(); ++i)
    if (IndexOf(tree_->topLevelItem(i)) == static_cast<uint32_t>(listIndex))
      return tree_->topLevelItem(i);
  return nullptr;
}

QTreeWidgetItem* ResultsBar::SummaryItem(int listIndex) const {
  QTreeWidgetItem* document = DocumentItem(listIndex);
  return document != nullptr ? document->child(0) : nullptr;
}

QTreeWidgetItem* ResultsBar::ProblemsItem(int listIndex) const {
  QTreeWidgetItem* document = DocumentItem(listIndex);
  return document != nullptr ? document->child(1) : nullptr;
}

bool ResultsBar::Placeholder(int listIndex) const {
  QTreeWidgetItem* problems = ProblemsItem(listIndex);
  // After ClearFindings the node has no children, so the answer is false, as it is for an unknown
  // document.
  if (problems == nullptr || problems->childCount() == 0) return false;
  QTreeWidgetItem* first = problems->child(0);
  return KindOf(first) == ItemKind::Problems && first->text(0).isEmpty();
}

QTreeWidgetItem* ResultsBar::AddFinding(int listIndex, uint32_t finding, const QString& title) {
  QTreeWidgetItem* problems = ProblemsItem(listIndex);
  if (problems == nullptr) return nullptr;
  // The finding's number goes in the index role, so IndexOf gives the finding; its document is the
  // parent's parent.
  QTreeWidgetItem* item = NewItem(ItemKind::Finding, finding, title);
  problems->addChild(item);
  return item;
}

void ResultsBar::ClearFindings(int listIndex) {
  // takeChildren detaches every child, the placeholder too, and qDeleteAll frees them.
  if (QTreeWidgetItem* problems = ProblemsItem(listIndex)) qDeleteAll(problems->takeChildren());
}

ItemKind ResultsBar::KindOf(const QTreeWidgetItem* item) {
  // An item without kind data reads 0, which is ItemKind::Problems.
  return static_cast<ItemKind>(item->data(0, kKindRole).toInt());
}

uint32_t ResultsBar::IndexOf(const QTreeWidgetItem* item) {
  return item->data(0, kIndexRole).toUInt();
}

RuleChecks ResultsBar::Checks() const {
  RuleChecks checks;
  // Entries with no row, such as index 0, stay true; for example, unchecking row 4 clears
  // checks[5], rule 5.
  checks.fill(true);
  for (int row = 0; row < filter_->count(); ++row)
    checks[row + 1] = filter_->item(row)->checkState() == Qt::Checked;
  return checks;
}

void ResultsBar::SetChecks(const RuleChecks& checks) {
  for (int row = 0; row < filter_->count(); ++row)
    filter_->item(row)->setCheckState(checks[row + 1] ? Qt::Checked : Qt::Unchecked);
}

void ResultsBar::CheckAll(bool checked) {
  for (int row = 0; row < filter_->count(); ++row)
    filter_->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

}  // namespace zev::plwed
