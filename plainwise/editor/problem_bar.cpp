/*
 * Fills the problem dock from one PLWFINDING. Show clears the bar, sets the rule's title, and
 * splits the finding's message into a description, the marked text and the proposals. Each
 * proposal row keeps the engine's own bytes and its kind beside the text shown, so
 * SelectedProposal returns bytes for the document rather than the display form. The button and a
 * double-click on a proposal both emit applyRequested, and the frame then reads the selection.
 */
#include "problem_bar.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "host_text.h"
#include "zev/plainwise/finding_message.h"

namespace zev::plwed {
namespace {

// Proposal row data: the proposal's bytes as the engine gave them, and its kind, kReplace or
// kInsert.
constexpr int kBytesRole = Qt::UserRole;
constexpr int kKindRole = Qt::UserRole + 1;

// Two blanks in a row end a line of the text as the engine wrote it.
QString Displayed(const std::string& bytes) {
  // For example "one  two" shows as "one " on one line and "two" on the next.
  QString text = FromAnsi(bytes);
  text.replace(QStringLiteral("  "), QStringLiteral(" \n"));
  return text;
}

// Plain text keeps the engine's text from being read as rich text; selectable so the writer can
// copy it.
QLabel* TextLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

ProblemBar::ProblemBar(QWidget* parent) : QDockWidget(QStringLiteral("PLW Problem"), parent) {
  setObjectName(QStringLiteral("problemBar"));
  // The bar floats or stays where the frame put it.
  setAllowedAreas(Qt::BottomDockWidgetArea);
  auto* body = new QWidget(this);
  auto* columns = new QHBoxLayout(body);
  auto* left = new QFormLayout;
  left->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  ruleTitle_ = TextLabel(body, "ruleTitle");
  QFont bold = ruleTitle_->font();
  bold.setBold(true);
  ruleTitle_->setFont(bold);
  description_ = TextLabel(body, "description");
  problem_ = TextLabel(body, "problemText");
  left->addRow(QStringLiteral("Rule:"), ruleTitle_);
  left->addRow(QStringLiteral("Problem:"), description_);
  left->addRow(QStringLiteral("Text:"), problem_);
  columns->addLayout(left, 3);

  auto* right = new QVBoxLayout;
  proposalLabel_ = TextLabel(body, "proposalLabel");
  proposals_ = new QListWidget(body);
  proposals_->setObjectName(QStringLiteral("proposals"));
  proposals_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  apply_ = new QPushButton(QStringLiteral("Replace"), body);
  apply_->setObjectName(QStringLiteral("applyProposal"));
  right->addWidget(proposalLabel_);
  right->addWidget(proposals_);
  right->addWidget(apply_, 0, Qt::AlignRight);
  columns->addLayout(right, 2);
  setWidget(body);

  connect(apply_, &QPushButton::clicked, this, &ProblemBar::applyRequested);
  connect(proposals_, &QListWidget::itemDoubleClicked, this, &ProblemBar::applyRequested);
  // Starts empty, with the button disabled, until Show gets a finding.
  Clear();
}

void ProblemBar::Clear() {
  ruleTitle_->clear();
  description_->clear();
  problem_->clear();
  proposalLabel_->clear();
  proposals_->clear();
  apply_->setEnabled(false);
  rule_ = 0;
  kind_ = 0;
  hasFinding_ = false;
}

void ProblemBar::Show(const PLWFINDING& finding) {
  Clear();
  hasFinding_ = true;
  rule_ = finding.rule;
  ruleTitle_->setText(QString::fromLatin1(PLWGetExcptFromType(finding.rule)));
  // A null message is passed on as an empty string, so the splitter always gets a valid string.
  plainwise::FindingMessage message = plainwise::SplitFindingMessage(
      finding.message != nullptr ? finding.message : "", finding.rule);
  description_->setText(Displayed(message.description));
  problem_->setText(Displayed(message.problem));
  for (const plainwise::Proposal& proposal : message.proposals) {
    auto* item = new QListWidgetItem(Displayed(proposal.text), proposals_);
    item->setData(kBytesRole, QByteArray::fromStdString(proposal.text));
    item->setData(kKindRole, proposal.insertion ? kInsert : kReplace);
    // kind_ ends as the kind of the last proposal and picks the label and button text below; with
    // no proposals it stays 0, neither branch runs, and the button stays disabled.
    kind_ = proposal.insertion ? kInsert : kReplace;
  }
  // The first proposal is preselected so the button works without a click.
  if (proposals_->count() > 0) proposals_->setCurrentRow(0);
  if (kind_ == kInsert) {
    proposalLabel_->setText(QStringLiteral("Insert string:"));
    apply_->setText(QStringLiteral("Insert"));
  } else if (kind_ == kReplace) {
    proposalLabel_->setText(QStringLiteral("Replace selected string with:"));
    apply_->setText(QStringLiteral("Replace"));
  }
  apply_->setEnabled(proposals_->count() > 0);
}

bool ProblemBar::HasProposals() const {
  return proposals_->count() > 0;
}

QString ProblemBar::RuleTitle() const {
  return ruleTitle_->text();
}

bool ProblemBar::SelectedProposal(std::string* text, uint16_t* kind) const {
  QListWidgetItem* item = proposals_->currentItem();
  // No current row: false, and neither output is written.
  if (item == nullptr) return false;
  *text = item->data(kBytesRole).toByteArray().toStdString();
  *kind = static_cast<uint16_t>(item->data(kKindRole).toUInt());
  return true;
}

}  // namespace zev::plwed
