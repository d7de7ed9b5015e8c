// The problem bar: the current finding's rule, what is wrong, the marked
// text, and the proposals with the button that applies one.
#pragma once

#include <QDockWidget>

#include <string>

#include "zev/plainwise/zevplw.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace zev::plwed {

// Proposal kinds of PLWUseProposal.
inline constexpr uint16_t kReplace = 1;
inline constexpr uint16_t kInsert = 2;

class ProblemBar : public QDockWidget {
  Q_OBJECT

 public:
  explicit ProblemBar(QWidget* parent);

  void Clear();
  void Show(const PLWFINDING& finding);

  bool HasFinding() const { return hasFinding_; }
  uint16_t Rule() const { return rule_; }
  bool HasProposals() const;
  QString RuleTitle() const;
  // The selected proposal, as bytes for the document, and its kind.
  bool SelectedProposal(std::string* text, uint16_t* kind) const;
  QPushButton* applyButton() const { return apply_; }

 signals:
  void applyRequested();

 private:
  QLabel* ruleTitle_;
  QLabel* description_;
  QLabel* problem_;
  QLabel* proposalLabel_;
  QListWidget* proposals_;
  QPushButton* apply_;
  uint16_t rule_ = 0;
  uint16_t kind_ = 0;
  bool hasFinding_ = false;
};

}  // namespace zev::plwed
