/*
 * Each error, warning and question goes through one helper. It passes the message number, the
 * button style and the kind to UtlErrorHwnd, with the context's owner window, and returns the
 * answer.
 */
#include "messages.h"

namespace zev::plainwise {
namespace {

std::uint16_t Show(const PlwContext* context, std::uint16_t id, std::uint16_t style,
                   std::uint16_t kind, const std::vector<std::string>& inserts) {
  // The pointers borrow from the strings in inserts, which outlive the call, so they stay valid
  // while UtlErrorHwnd runs.
  std::vector<const char*> texts;
  for (const std::string& insert : inserts) texts.push_back(insert.c_str());
  // With no inserts a null array is passed instead of the data of an empty vector. A null context
  // gives no owner window.
  return UtlErrorHwnd(id, style, static_cast<std::uint16_t>(texts.size()),
                      texts.empty() ? nullptr : texts.data(), kind,
                      context != nullptr ? context->ownerWindow : nullptr);
}

}  // namespace

std::uint16_t ShowError(const PlwContext* context, std::uint16_t id,
                        const std::vector<std::string>& inserts) {
  // Errors and warnings offer only the OK button, so their answer carries no choice.
  return Show(context, id, ZEV_STYLE_OK, ZEV_KIND_ERROR, inserts);
}

std::uint16_t ShowWarning(const PlwContext* context, std::uint16_t id,
                          const std::vector<std::string>& inserts) {
  return Show(context, id, ZEV_STYLE_OK, ZEV_KIND_WARNING, inserts);
}

std::uint16_t Ask(const PlwContext* context, std::uint16_t id, std::uint16_t style,
                  const std::vector<std::string>& inserts) {
  return Show(context, id, style, ZEV_KIND_QUESTION, inserts);
}

}  // namespace zev::plainwise
