// Texts between the library and the widgets. Document texts (segments,
// findings, proposals) are bytes in the process's ANSI code page; paths and
// message texts are UTF-8 on Linux, or the ANSI code page when they hold a
// document's words.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace zev::plwed {

QString FromAnsi(std::string_view bytes);
// Characters that the code page lacks cannot go into a document: false then.
bool ToAnsi(const QString& text, std::string* bytes);
QString FromHostText(std::string_view text);

}  // namespace zev::plwed
