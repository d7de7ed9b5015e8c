// What UtlTerminateUtils ends: every piece that keeps process-wide state
// gives it up here.
#pragma once

namespace zev::zevdll {

void CloseAllFiles();
void CloseAllPropertyObjects();
void ForgetWindowsAndModules();
void ForgetLanguages();
void ForgetValues();

}  // namespace zev::zevdll
