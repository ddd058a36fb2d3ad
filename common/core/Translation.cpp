#include "common/core/Translation.h"

namespace TW_error {

namespace {
// Made by the first translation and deleted with the last one: modules withdraw their
// translations while the process ends or when they unload, in any order, and this library may
// unload with them.
std::list<Translator>* g_translators = nullptr;

std::list<Translator>& translators() {
  if (!g_translators) g_translators = new std::list<Translator>;
  return *g_translators;
}
}  // namespace

Translation::Translation(Translator p_translator)
    : a_entry(translators().insert(translators().begin(), std::move(p_translator))) {}

Translation::~Translation() {
  translators().erase(a_entry);
  if (g_translators->empty()) {
    delete g_translators;
    g_translators = nullptr;
  }
}

std::optional<std::wstring> translate(std::exception_ptr const& p_exception) {
  if (!p_exception || !g_translators) return std::nullopt;
  for (Translator const& l_translator : *g_translators)
    if (std::optional<std::wstring> l_text = l_translator(p_exception)) return l_text;
  return std::nullopt;
}

}  // namespace TW_error
