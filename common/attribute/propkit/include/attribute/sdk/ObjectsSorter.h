#pragma once
// The process-wide order in which lists of host objects are presented: a chain of sort
// functions applied from front to back. From load the chain holds the sort by bounding box;
// plug-ins append their own after it. Boxes order by minimum corner, then maximum corner (x, then
// y, then z); a NaN coordinate orders after every number.

#include <list>
#include <vector>

#include <boost/function.hpp>

class CRhinoObject;

namespace attribute {
namespace sdk {

class ObjectsSorter {
 public:
  typedef std::vector<CRhinoObject const*> Objects;
  typedef boost::function<void(Objects&)> Sorter;
  typedef std::list<Sorter> Chain;

  ObjectsSorter() = default;
  ObjectsSorter(ObjectsSorter const&) = default;
  // No instance data: nothing to assign.
  ObjectsSorter& operator=(ObjectsSorter const&) { return *this; }

  // Appends the function at the end of the chain.
  static void Push_Sorter(Sorter p_sorter);
  // Empties the chain (the default sorter too), then appends the function.
  static void Set_Sorter(Sorter p_sorter);
  // Lets every function of the chain reorder the vector in turn. An empty chain is the
  // assertion "!a_Sorter.empty()"; an entry without target throws boost::bad_function_call
  // once the entries before it have run.
  static void Sort(Objects& p_objects);

  static Chain const& Get_Chain() { return a_Sorter; }

 private:
  static Chain a_Sorter;
};

}  // namespace sdk
}  // namespace attribute
