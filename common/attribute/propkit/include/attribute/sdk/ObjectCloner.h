#pragma once
// The hook that commands call after copying host objects to write new attribute values on the
// copies: the table maps each object to its copy, and the hook may add entries of its own
// (objects that must be copied with them). From load the hook does nothing.

#include <map>

#include <boost/function.hpp>

class CRhinoObject;

namespace attribute {
namespace sdk {

class ObjectCloner {
 public:
  typedef std::map<CRhinoObject const*, CRhinoObject*> Clones;
  typedef boost::function<void(Clones&)> Finisher;

  ObjectCloner() = delete;

  static Finisher a_Finisher;
};

}  // namespace sdk
}  // namespace attribute
