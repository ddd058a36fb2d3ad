#pragma once
// Elbow classes: the rules for bending a pipeline (which sizes bend, which angles, how far a
// bend reaches along the pipes it joins, which controller guides the drawing, which elbow is
// placed at a vertex). Classes are registered under their id while they live; they are owned
// by whoever created them. Curved pipes are shared between their class and the elbows that use
// them.

#include <exception>
#include <list>
#include <map>
#include <set>
#include <string>
#include <utility>

#include <platform/on/point.h>
#include <boost/shared_ptr.hpp>

#include "AngleValues.h"
#include "PipingClass.h"
#include "common/core/Translation.h"
#include "common/instance/indexedWithDefault.h"
#include "deducedVariable/Handle.h"
#include "nominalSize/Key.h"

namespace hostkit {
class Doc;
}

namespace pipingStandard {
namespace pipe {
class Class;
}
namespace elbow {

class CurvedPipe;
class DirectionController;
class Elbow;
class PipelineVertex;
class Position;

class Class : public PipingClass<Class, nominalSize::RhinoOptionTag>,
              public instance::indexedWithDefault<Class, std::wstring> {
 public:
  typedef instance::common_indexed<Class, std::wstring, 1, 0, 1> Registry;
  typedef instance::indexedWithDefault<Class, std::wstring> WithDefault;
  typedef std::map<nominalSize::Key, boost::shared_ptr<CurvedPipe>> CurvedPipes;
  // The bend angles (radians) needed per size.
  typedef std::map<nominalSize::Key, std::set<double>> KeysAndAngles;

  // The class has no curved pipe for a size.
  struct CPlookupFailure : std::exception {
    char const* what() const noexcept override { return "CPlookupFailure"; }
  };

  // Registers the id (instance::indexed_duplicate_key when it is taken).
  explicit Class(std::wstring const& p_id);
  // Releases the curved pipes and leaves the registry.
  ~Class() override;

  bool has(nominalSize::Key const& p_key) const override;
  // A new controller of the pipeline's last vertex, bound to the pipeline's cells (which
  // outlive it): the incoming unit direction, the vertex, the free length of the incoming
  // segment (model units) and the size.
  virtual DirectionController* makeDirectionController(
      deducedVariable::v<ON_3dVector> const& p_direction,
      deducedVariable::v<PipelineVertex*> const& p_vertex,
      deducedVariable::v<double> const& p_freeLength, bool p_freeAngles,
      deducedVariable::v<nominalSize::Key> const& p_key, hostkit::Doc& p_doc) = 0;
  // A new elbow of the size at the position.
  virtual Elbow* makeElbow(nominalSize::Key const& p_key,
                           boost::shared_ptr<Position> const& p_position, hostkit::Doc& p_doc) = 0;
  // The "angle" catalogue, whatever the size.
  virtual tw::AngleCatalog* angleCatalog(nominalSize::Key const& p_key) const;
  virtual bool acceptsPipeClass(pipe::Class const* p_class) const = 0;
  virtual bool acceptsKeys(KeysAndAngles const& p_keys) const = 0;
  // The distance (model units) from the vertex to either end of the bend, for the cosine of
  // the angle between the incoming and the outgoing directions.
  virtual double tangentLength(nominalSize::Key const& p_key, double p_cosine) const = 0;
  // The sizes of the curved pipes, ascending.
  virtual std::list<nominalSize::Key> keys() const;
  // Null here.
  virtual pipe::Class* pipeClass() const;
  virtual pipe::Class* basePipeClass() const;
  // Nothing here.
  virtual void importModels(hostkit::Doc& p_doc, nominalSize::Key const& p_key);

  // The catalogue entry nearest to the angle (degrees), a tie going to the larger angle; the
  // assertion "!l_catalog->empty()" for an empty catalogue.
  std::pair<float, double> nearestAngle(float p_angle, nominalSize::Key const& p_key) const;
  // The ids of the registered classes that accept each pipe class of the set and the sizes
  // with their angles.
  static std::set<std::wstring> compatibleClasses(KeysAndAngles const& p_keys,
                                                  std::set<pipe::Class*> const& p_pipeClasses);

  // CPlookupFailure when absent.
  boost::shared_ptr<CurvedPipe> curvedPipe(nominalSize::Key const& p_key) const;
  // Takes p and stores it under the key unless the key has one; returns the stored one (p is
  // released when the key was taken).
  boost::shared_ptr<CurvedPipe> addCurvedPipe(nominalSize::Key const& p_key, CurvedPipe* p);
  // Releases the size's curved pipe (nothing when it has none).
  void removeCurvedPipe(nominalSize::Key const& p_key);

  // The "elbow" option catalogue over the registry and its prefered list, built on first need
  // (nominalSize::BadCatalogKeys naming "elbow" when an id is not an option value name).
  typedef nominalSize::Catalog<Registry::Map> Catalogue;
  static Catalogue* Get_Catalog();

 protected:
  CurvedPipes a_curvedPipes;
};

// One bend of a class for one size (component classes use it as it is).
class CurvedPipe {
 public:
  CurvedPipe(Class* p_class, nominalSize::Key const& p_key) : a_class(p_class), a_key(p_key) {}
  virtual ~CurvedPipe() = default;
  nominalSize::Key const& get_nd() const { return a_key; }

  Class* a_class;  // the owning class
  nominalSize::Key a_key;
};

// In the header, so that the texts of derived failures, registered after it, are asked first.
namespace detail {
TW_MODULE_LOCAL inline TW_error::TextOf<Class::CPlookupFailure> const g_lookupFailureText{
    [](Class::CPlookupFailure const&) {
      return std::wstring(L"The elbow class has no curved pipe of the size asked for.");
    }};
}  // namespace detail

}  // namespace elbow
}  // namespace pipingStandard
