/*
 * Converts between library bytes and QString through the process's ANSI code page. FromHostText
 * decodes as UTF-8 and, on any invalid sequence, decodes the same bytes through that code page
 * instead.
 */
#include "host_text.h"

#include <QStringDecoder>

#include "zev/platform/code_page.h"
#include "zev/workbench/text_encoding.h"

namespace zev::plwed {

QString FromAnsi(std::string_view bytes) {
  std::string utf8, error;
  if (!workbench::CodePageToUtf8(platform::AnsiCodePage(), bytes, &utf8, &error))
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
  return QString::fromStdString(utf8);
}

bool ToAnsi(const QString& text, std::string* bytes) {
  std::string error;
  return workbench::Utf8ToCodePage(platform::AnsiCodePage(), text.toStdString(), bytes, &error);
}

QString FromHostText(std::string_view text) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString decoded = utf8.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
  return utf8.hasError() ? FromAnsi(text) : decoded;
}

}  // namespace zev::plwed
