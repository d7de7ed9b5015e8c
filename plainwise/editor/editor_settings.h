// The editor's settings: Qt's settings in INI form under the organisation and
// application "Plainwise Editor", with the sections of the Windows registry
// key the editor once used: window rectangles in "ZevPLW-WorkBench" and
// "ZevPLW-HelpWnd" (RectLeft, RectTop, RectRight, RectBottom), the rule
// filter in "ZevPLW-Exception" (keys "1" to "41", default checked) and the
// dock layout in "ZevPLW".
#pragma once

#include <QRect>
#include <QString>

#include <array>
#include <memory>

class QSettings;
class QWidget;

namespace zev::plwed {

inline constexpr char kSettingsName[] = "Plainwise Editor";
inline constexpr char kMainWindowSection[] = "ZevPLW-WorkBench";
inline constexpr char kHelpWindowSection[] = "ZevPLW-HelpWnd";
inline constexpr char kRuleFilterSection[] = "ZevPLW-Exception";
inline constexpr char kBarStateSection[] = "ZevPLW";

// Rules 1 to 41 of the filter; index 0 is not used.
using RuleChecks = std::array<bool, 42>;

std::unique_ptr<QSettings> OpenSettings();

// A stored window rectangle counts when its right and bottom are non-zero
// and below 2000.
bool ReadWindowRect(const char* section, QRect* rect);
void WriteWindowRect(const char* section, const QWidget& window);

RuleChecks ReadRuleChecks();
void WriteRuleChecks(const RuleChecks& checks);

QByteArray ReadBarState();
void WriteBarState(const QByteArray& state);

}  // namespace zev::plwed
