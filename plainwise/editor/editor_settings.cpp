/*
 * Reads and writes the editor's stored settings, each call through its own QSettings object in INI
 * form under the user scope. QSettings writes pending changes when the object is destroyed, so
 * each write is stored when its function returns. Window rectangles are kept as four corner
 * values, the rule filter as one 0 or 1 per rule number, and the dock layout as one byte array.
 */
#include "editor_settings.h"

#include <QSettings>
#include <QWidget>

namespace zev::plwed {
namespace {

constexpr int kLargestCorner = 2000;

}  // namespace

std::unique_ptr<QSettings> OpenSettings() {
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, kSettingsName,
                                     kSettingsName);
}

bool ReadWindowRect(const char* section, QRect* rect) {
  auto settings = OpenSettings();
  settings->beginGroup(section);
  int left = settings->value("RectLeft", 0).toInt();
  int top = settings->value("RectTop", 0).toInt();
  int right = settings->value("RectRight", 0).toInt();
  int bottom = settings->value("RectBottom", 0).toInt();
  // Missing keys read as 0 and are rejected, as are corners at 2000 or beyond and empty or
  // inverted rectangles, so left 100 with right 90 returns false and the caller keeps its own
  // placement.
  if (right == 0 || bottom == 0 || right >= kLargestCorner || bottom >= kLargestCorner ||
      right <= left || bottom <= top)
    return false;
  *rect = QRect(left, top, right - left, bottom - top);
  return true;
}

void WriteWindowRect(const char* section, const QWidget& window) {
  // The rectangle of the window itself, frame included, as it is placed again.
  QRect frame = window.frameGeometry();
  QRect client = window.geometry();
  auto settings = OpenSettings();
  settings->beginGroup(section);
  settings->setValue("RectLeft", frame.left());
  settings->setValue("RectTop", frame.top());
  // Right and bottom are the frame's corner plus the client size, so frame left 50 with client
  // width 800 stores 850, and reading it back gives a width of 800 at the frame's position.
  settings->setValue("RectRight", frame.left() + client.width());
  settings->setValue("RectBottom", frame.top() + client.height());
}

RuleChecks ReadRuleChecks() {
  RuleChecks checks;
  // Index 0 stays true and is never read or written; a rule without a stored key also reads as
  // checked through the default of 1.
  checks.fill(true);
  auto settings = OpenSettings();
  settings->beginGroup(kRuleFilterSection);
  for (int rule = 1; rule < static_cast<int>(checks.size()); ++rule)
    checks[rule] = settings->value(QString::number(rule), 1).toInt() != 0;
  return checks;
}

void WriteRuleChecks(const RuleChecks& checks) {
  auto settings = OpenSettings();
  settings->beginGroup(kRuleFilterSection);
  for (int rule = 1; rule < static_cast<int>(checks.size()); ++rule)
    settings->setValue(QString::number(rule), checks[rule] ? 1 : 0);
}

QByteArray ReadBarState() {
  auto settings = OpenSettings();
  return settings->value(QString(kBarStateSection) + "/State").toByteArray();
}

void WriteBarState(const QByteArray& state) {
  auto settings = OpenSettings();
  settings->setValue(QString(kBarStateSection) + "/State", state);
}

}  // namespace zev::plwed
