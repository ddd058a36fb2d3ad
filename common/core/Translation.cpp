#include "common/core/Translation.h"

namespace TW_error {

namespace {
// Never destroyed: modules withdraw their translations while the process ends.
std::list<Translator>& translators() {
  static std::list<Translator>* l_list = new std::list<Translator>;
  return *l_list;
}
}  // namespace

Translation::Translation(Translator p_translator)
    : a_entry(translators().insert(translators().begin(), std::move(p_translator))) {}

Translation::~Translation() { translators().erase(a_entry); }

std::optional<std::wstring> translate(std::exception_ptr const& p_exception) {
  if (!p_exception) return std::nullopt;
  for (Translator const& l_translator : translators())
    if (std::optional<std::wstring> l_text = l_translator(p_exception)) return l_text;
  return std::nullopt;
}

}  // namespace TW_error
