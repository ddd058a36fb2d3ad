#pragma once
// "TW_Rotate": the command that turns one piping element about an axis through some of its own
// connection circles. Its context picker offers every axis of the piping elements (the selected
// ones, or all when none is selected) as a snap zone; a picked point always lies on one.
#include <memory>

namespace hostkit {
class Doc;
}
namespace tw {
class CommandContextPicker;
}

namespace commands {

// A new context picker of TW_Rotate on the document; it is also the pick::PointPicker of its
// zones, which each pick builds anew.
std::unique_ptr<tw::CommandContextPicker> newRotationContextPicker(hostkit::Doc& p_doc,
                                                                   bool p_scripted);

}  // namespace commands
