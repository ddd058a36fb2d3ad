#pragma once
// component::NoComponentFound: no catalog component fits what was asked (no text of its own; the
// text below is what a designer reads).

#include <string>

#include "common/core/Translation.h"

namespace component {

struct NoComponentFound {};

namespace detail {
TW_MODULE_LOCAL inline TW_error::TextOf<NoComponentFound> const g_noComponentFoundText{
    [](NoComponentFound const&) {
      return std::wstring(L"No component of the catalog fits the sizes asked for.");
    }};
}  // namespace detail

}  // namespace component
