#pragma once
// Number options of the getters: the typed value taken into the option.
#include <platform/host/get.h>

#include <string>

namespace pf {

// Reads the number (classic locale) into the option's value when it is a number within the
// option's limits (and whole for an integer option); false, the value unchanged, otherwise.
bool takeNumber(CRhinoCommandOption& p_option, const std::wstring& p_text);

}  // namespace pf
