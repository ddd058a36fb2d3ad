#pragma once
// Curvature-factor classes: bends of one pipe class whose radius is a named factor times the
// nominal diameter, one per size of the pipe class. Besides its id, a class is registered under
// (curvature factor, pipe class), ordered by the factor's value (never its name), then by the
// pipe class: two factors of equal value are one key for a pipe class.
//
// The "CurvatureFactors" element of the elbow-classes file:
//   <item key="R15" factor="1.5" pipe-class="P">
//     <curved-pipe DN="50"><attribute name=".." value=".."/></curved-pipe>  (optional)
//   </item>

#include <ostream>
#include <string>
#include <utility>

#include <boost/property_tree/ptree.hpp>

#include "common/instance/indexedWithNonConstId.h"
#include "elbow/Config.h"
#include "elbow/CurvatureClass.h"
#include "nominalSize/CurvatureFactor.h"

namespace pipingStandard {
namespace pipe {
// "(" + factor name + ", " + pipe class id + ")".
std::wostream& operator<<(std::wostream& p_out,
                          std::pair<nominalSize::CurvatureFactor, Class*> const& p);
}  // namespace pipe
}  // namespace pipingStandard

namespace tw {
namespace elbow {

class CurvatureFactorClass
    : public pipingStandard::elbow::CurvatureClass,
      public instance::indexedWithNonConstId<
          CurvatureFactorClass,
          std::pair<nominalSize::CurvatureFactor, pipingStandard::pipe::Class*>> {
 public:
  // The elbow class id.
  using pipingStandard::elbow::CurvatureClass::id;
  typedef std::pair<nominalSize::CurvatureFactor, pipingStandard::pipe::Class*> Key;
  typedef instance::indexedWithNonConstId<CurvatureFactorClass, Key> FactorRegistry;
  typedef boost::property_tree::wptree Tree;

  // The record of one "item".
  struct Parameter {
    std::wstring a_key;
    double a_factor = 0.0;
    pipingStandard::pipe::Class* a_pipeClass = nullptr;
  };

  // "CurvatureFactor:" + name + ":" + pipe class id, one bend per size of the pipe class.
  CurvatureFactorClass(nominalSize::CurvatureFactor const& p_factor,
                       pipingStandard::pipe::Class* p_pipeClass);
  // A class of a model's definition: the given id, no bends yet.
  CurvatureFactorClass(std::wstring const& p_id, nominalSize::CurvatureFactor const& p_factor,
                       pipingStandard::pipe::Class* p_pipeClass);
  ~CurvatureFactorClass() override;

  pipingStandard::elbow::Elbow* makeElbow(
      nominalSize::Key const& p_key,
      boost::shared_ptr<pipingStandard::elbow::Position> const& p_position,
      hostkit::Doc& p_doc) override;

  nominalSize::CurvatureFactor const& curvatureFactor() const { return FactorRegistry::id().first; }
  // The class takes the factor (name and value) and its bends the new radii. A factor of the
  // value of another class of the pipe class raises the registry's assertion; one of the class's
  // own value only renames the factor.
  void setCurvatureFactor(nominalSize::CurvatureFactor const& p_factor);
  // Moves the class to another key (the id stays); a key another class holds raises the
  // registry's assertion.
  void changeKey(Key const& p_key);

  // The class of an equivalent key (same factor value, same pipe class), or null.
  static CurvatureFactorClass* Find(Key const& p_key);

  // Reads the content of a "CurvatureFactors" element (emptied); items whose pipe class is not
  // registered are recorded and skipped. Other failures leave at once; earlier classes stay.
  static void readAll(Tree& p_element, Config::MissingPipeClasses& p_missing);
  // The content of the element for every registered class, by factor value then pipe class id.
  static Tree writeAll();
  // The class of one item (its "curved-pipe" children give bends their attribute values).
  static CurvatureFactorClass* build(Parameter const& p_parameter, Tree& p_item);
};

}  // namespace elbow
}  // namespace tw
