#pragma once
// The host's drawing switch as the document wrapper uses it: one switch for the whole host,
// with the standard view "Top" always open in the headless host.
#include <platform/rhino.h>

namespace hostkit {
namespace detail {

// Sets the switch, returns its previous state.
bool enableDrawing(bool p_on);
bool drawingEnabled();
// Whether the document has a standard or page view.
bool hasViews(CRhinoDoc const& p_doc);

}  // namespace detail
}  // namespace hostkit
