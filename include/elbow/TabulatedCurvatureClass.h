#pragma once
// Tabulated curvature classes: bends of one pipe class whose radius per size comes from a
// standard's table. Besides its id ("TabulatedCurvature:" + standard + ":" + class + ":" + pipe
// class id), a class is registered under (standard + ":" + class, pipe class).
//
// The "TabulatedCurvatures" element of the elbow-classes file:
//   <Standard name="ASME-B16.9">
//     <Class name="LR" pipe-class="P">
//       <item DN="50" curvature="76.2"><attribute name=".." value=".."/></item>  (mm)
//     </Class>
//   </Standard>

#include <map>
#include <ostream>
#include <string>
#include <utility>

#include <boost/property_tree/ptree.hpp>

#include "attribute/sdk/WithAttributeValues.h"
#include "common/instance/indexedWithNonConstId.h"
#include "elbow/Config.h"
#include "elbow/CurvatureClass.h"

namespace pipingStandard {
namespace pipe {
// "(" + name + ", " + pipe class id + ")".
std::wostream& operator<<(std::wostream& p_out, std::pair<std::wstring, Class*> const& p);
}  // namespace pipe
}  // namespace pipingStandard

namespace tw {
namespace elbow {

class TabulatedCurvatureClass
    : public pipingStandard::elbow::CurvatureClass,
      public instance::indexedWithNonConstId<
          TabulatedCurvatureClass, std::pair<std::wstring, pipingStandard::pipe::Class*>> {
 public:
  // The elbow class id.
  using pipingStandard::elbow::CurvatureClass::id;
  typedef std::pair<std::wstring, pipingStandard::pipe::Class*> Key;
  typedef instance::indexedWithNonConstId<TabulatedCurvatureClass, Key> TabulatedRegistry;
  typedef boost::property_tree::wptree Tree;

  struct Item {
    nominalSize::Length a_radius;
    attribute::sdk::WithAttributeValues::Values a_values;
  };
  typedef std::map<nominalSize::Key, Item> Table;

  static std::wstring const g_prefix;  // "TabulatedCurvature:"

  // The class of a "Class" element: the table's items of the pipe class's sizes (the others
  // are dropped); the table is emptied.
  TabulatedCurvatureClass(std::wstring const& p_standard, std::wstring const& p_class,
                          Table& p_table, pipingStandard::pipe::Class* p_pipeClass);
  // A class of a model's definition: the name with the prefix, no bends yet.
  TabulatedCurvatureClass(std::wstring const& p_name, pipingStandard::pipe::Class* p_pipeClass);
  ~TabulatedCurvatureClass() override;

  pipingStandard::elbow::Elbow* makeElbow(
      nominalSize::Key const& p_key,
      boost::shared_ptr<pipingStandard::elbow::Position> const& p_position,
      hostkit::Doc& p_doc) override;

  // The key of a prefixed name: the name without the prefix (assertion without it).
  static Key makeKey(std::wstring const& p_name, pipingStandard::pipe::Class* p_pipeClass);

  // One "Class" element (emptied); unknown diameters are alerted and skipped.
  static TabulatedCurvatureClass* readClass(std::wstring const& p_standard,
                                            std::wstring const& p_class,
                                            pipingStandard::pipe::Class* p_pipeClass,
                                            Tree& p_element);
  // Every class of a "TabulatedCurvatures" element; classes whose pipe class is not registered
  // are recorded and skipped. Other failures leave at once; earlier classes stay.
  static void readAll(Tree& p_element, Config::MissingPipeClasses& p_missing);
  // The element for every registered class, by standard, class name, then pipe class id.
  static Tree writeAll();
};

}  // namespace elbow
}  // namespace tw
