#pragma once
// Curvature classes: elbow classes whose bends are pipes of one pipe class bent to a radius
// per size. Every live curvature class is also in one process-wide list, in construction order.

#include <memory>

#include "attribute/sdk/WithAttributeValues.h"
#include "common/instance/listed.h"
#include "elbow/Class.h"
#include "nominalSize/NominalDiameter.h"

namespace pipingStandard {
namespace pipe {
class Pipe;
}
namespace elbow {

class CurvatureClass;

// A bend of a curvature class: its radius (metres) and its catalogue attribute values.
class CurvatureCurvedPipe : public CurvedPipe, public attribute::sdk::WithAttributeValues {
 public:
  CurvatureCurvedPipe(CurvatureClass* p_class, nominalSize::Key const& p_key,
                      nominalSize::Length const& p_radius);
  ~CurvatureCurvedPipe() override;

  // The owning class as a curvature class (assertion "l_return" otherwise); no cast while the
  // owner is still the class it was made for.
  CurvatureClass* class_() const;
  // The pipe that the bend continues: the pipe class's pipe of the size, remembered once
  // found; pipingStandard::pipe::Class::NotFound (each time) while the pipe class lacks it.
  pipe::Pipe const* pipe() const;

  nominalSize::Length a_radius;

 private:
  CurvatureClass* a_madeFor;  // the class given at construction
  std::unique_ptr<pipe::Pipe const*> a_cachedPipe;
};

class CurvatureClass : public Class, public instance::listed<CurvatureClass> {
 public:
  typedef instance::listed<CurvatureClass> Listed;

  // Registers the id, no curved pipe yet, joins the list.
  CurvatureClass(std::wstring const& p_id, pipe::Class* p_pipeClass);
  ~CurvatureClass() override;

  // Free angles: a continuous controller, else a discrete one.
  DirectionController* makeDirectionController(deducedVariable::v<ON_3dVector> const& p_direction,
                                               deducedVariable::v<PipelineVertex*> const& p_vertex,
                                               deducedVariable::v<double> const& p_freeLength,
                                               bool p_freeAngles,
                                               deducedVariable::v<nominalSize::Key> const& p_key,
                                               hostkit::Doc& p_doc) override;
  bool acceptsPipeClass(pipe::Class const* p_class) const override;
  // Every size has a curved pipe (the angles are not looked at); true for none.
  bool acceptsKeys(KeysAndAngles const& p_keys) const override;
  // r tan(a / 2) = r sqrt(2 / (c + 1) - 1), r the radius in model units.
  double tangentLength(nominalSize::Key const& p_key, double p_cosine) const override;
  pipe::Class* pipeClass() const override;
  pipe::Class* basePipeClass() const override;
  // The curved pipes stay as they are.
  void setPipeClass(pipe::Class* p) { a_pipeClass = p; }

  // CPlookupFailure when absent; assertion "l_return" when it is not a curvature curved pipe.
  boost::shared_ptr<CurvatureCurvedPipe> curvedPipe(nominalSize::Key const& p_key) const;
  boost::shared_ptr<CurvatureCurvedPipe> addCurvedPipe(nominalSize::Key const& p_key,
                                                       CurvatureCurvedPipe* p);
  // The radius of the size's bend; CPlookupFailure when absent.
  nominalSize::Length curvatureRadius(nominalSize::Key const& p_key) const;
  // The curvature class whose bend of the size has the radius (within the absolute tolerance
  // in model units), or null; a second match raises the assertion "!l_return".
  static CurvatureClass* findByRadius(nominalSize::Key const& p_key,
                                      nominalSize::Length const& p_radius);

 protected:
  pipe::Class* a_pipeClass;
};

}  // namespace elbow
}  // namespace pipingStandard
