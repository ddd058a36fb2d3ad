#pragma once
// The question whether a component just made or reviewed takes a stereotype it satisfies. It
// only asks: the caller applies the answer.
#include "extend/Stereotype.h"

namespace component {
class Component;
}

namespace tw {

// Redraws the active document, then asks in a yes/no box titled "Stereotype '<name>', Family
// '<family>'" whether the stereotype applies to the component. Yes sets p_apply; without
// p_toAll the box offers Yes, No and Cancel; with it also Yes to all (sets p_apply and
// *p_toAll) and No to all (sets *p_toAll). Both flags are first set to false. False only when
// the designer cancels; an answer the box does not offer is the assertion "0".
bool proposeExtend(::extend::Stereotype<::component::Component> const& p_stereotype,
                   ::component::Component const& p_component, bool& p_apply,
                   bool* p_toAll = nullptr);

}  // namespace tw
