#pragma once
// What the document wrapper asks of the host's views.
#include <platform/rhino.h>

namespace hostkit {
namespace detail {

// Whether the document has a standard or page view.
bool hasViews(CRhinoDoc const& p_doc);

}  // namespace detail
}  // namespace hostkit
