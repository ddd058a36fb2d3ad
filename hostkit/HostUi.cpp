#include "hostkit/HostUi.h"

namespace hostkit {
namespace detail {

bool hasViews(CRhinoDoc const&) { return true; }

}  // namespace detail
}  // namespace hostkit
