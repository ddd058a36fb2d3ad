/*
 * Reports whether the host lists at least one view for the document.
 */
#include "hostkit/HostUi.h"

namespace hostkit {
namespace detail {

bool hasViews(CRhinoDoc const& p_doc) {
  ON_SimpleArray<CRhinoView*> l_views;
  return p_doc.GetViewList(l_views, true, true) > 0;
}

}  // namespace detail
}  // namespace hostkit
