// PLWGetExcptFromType and PLWGetHTMLFileName: the titles and help pages of
// the rule table.
#include <cstdlib>
#include <string>

#include "zev/exits/entry_guard.h"
#include "zev/plainwise/rule_table.h"
#include "zev/plainwise/zevplw.h"
#include "zev/platform/c_buffer.h"

namespace zev::plainwise {
namespace {

// $ZADIZOV, else the help pages' directory beside the suite's libraries.
std::string HelpRoot() {
  const char* root = std::getenv("ZADIZOV");
  if (root != nullptr && root[0] != '\0') return root;
  char beside[ZEV_MAX_PATH];
  if (UtlMakeZEVPath(beside, 0, ZEV_PATH_PROGRAM, "plainwise") == nullptr) return "plainwise";
  return beside;
}

}  // namespace
}  // namespace zev::plainwise

extern "C" const char* PLWGetExcptFromType(uint16_t rule) {
  return zev::plainwise::RuleTitle(rule);
}

extern "C" int32_t PLWGetHTMLFileName(uint16_t rule, char* path) {
  if (path == nullptr) return 0;
  path[0] = '\0';
  if (rule >= PLW_RULE_COUNT) return 0;
  return zev::exits::GuardEntry<int32_t>(0, [&] {
    std::string page = zev::plainwise::HelpPagePath(rule, zev::plainwise::HelpRoot());
    zev::platform::CopyToBuffer(page, path, ZEV_MAX_PATH);
    return 1;
  });
}
