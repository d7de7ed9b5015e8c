/*
 * Shares one module over the built dictionary among the tests, and converts words to and from its
 * OEM text around LEMMA.
 */
#include "finnish_test_support.h"

#include <gtest/gtest.h>

#include "oem_text.h"

namespace zev::suomi::test {

FinnishModule& BuiltModule() {
  static FinnishModule module;
  // The lambda runs once; a failed Init fails the test, yet the module is still returned.
  static const bool loaded = [] {
    EXPECT_EQ(module.Init(ZEV_DICT_DIR), 0) << module.error();
    return true;
  }();
  (void)loaded;
  return module;
}

std::string Oem(const std::string& utf8) {
  return Utf8ToOem(utf8);
}
std::string Utf8(const std::string& oem) {
  return OemToUtf8(oem);
}

std::vector<std::string> LemmasOf(const std::string& utf8_word) {
  std::vector<std::string> oem, out;
  BuiltModule().Lemmas(Oem(utf8_word), oem);
  for (const std::string& l : oem) out.push_back(Utf8(l));
  return out;
}

}  // namespace zev::suomi::test
