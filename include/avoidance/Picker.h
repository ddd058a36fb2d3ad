#pragma once
// tw::avoidance::Picker: the change picker of TW_Avoidance. It replaces one straight pipe by a
// detour in a plane through its axis: chosen end, A, B, C, D, far end, with A and D on the axis
// and B and C at the depth h on the cursor's side, an elbow of the chosen family at each bend.
// The reference point (on the axis) is A (pick mode "Vertex") or the middle of A and D
// ("Middle"); the target point gives C. The checker of the current angle (Checker.h) keeps the
// points within what the elbows allow. Options: "Angle" (the feasible angles up to 90 degrees),
// "Pick", "Depth" and "Length" (fixed by a typed value), "Elbows", "Plane" (fixed at the next
// click), "AngleValues" (families that bend to any angle).
//
//   std::unique_ptr<tw::avoidance::Picker> l_picker = Picker::create(l_circle, l_doc, false);
//   if (l_picker && l_picker->run(nullptr, nullptr) == 4) { prepare, then commit }

#include <array>
#include <list>
#include <memory>
#include <string>

#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>

#include <platform/rhino.h>

#include "AngleOption.h"
#include "AngleValues.h"
#include "OptionMapItem.h"
#include "OptionToggleItem.h"
#include "PipelineChangePicker.h"
#include "avoidance/Checker.h"
#include "deducedVariable/DeducedVariable.h"
#include "elbow/Class.h"
#include "nominalSize/Key.h"
#include "on/PlaneThroughLine.h"
#include "pick/XDomainLine.h"

namespace pipingStandard {
namespace elbow {
class Elbow;
}
}  // namespace pipingStandard

namespace tw {

class ConnectionCircle;
class PipeUD;

namespace avoidance {

// Why a detour cannot be built; thrown while the picker is built, shown by create.
class Exception : public std::exception {
 public:
  explicit Exception(std::wstring p_text);
  char const* what() const noexcept override { return a_narrow.c_str(); }
  std::wstring const& text() const { return a_text; }

 private:
  std::wstring a_text;
  std::string a_narrow;
};

class Picker : public PipelineChangePicker {
 public:
  class Context : public PipelineChangePicker::Context {
   public:
    // Assertion "a_pipe" for a circle that is not a pipe's.
    Context(ConnectionCircle* p_circle, pipingStandard::elbow::Class* p_class);
    ~Context() override;
    // The pipe's assembly replaced by duplicates; the pipe and its circles taken from them.
    void duplicateObjects(hostkit::Doc& p_doc) override;

    PipeUD* a_pipe = nullptr;
    ConnectionCircle* a_circle = nullptr;
    ConnectionCircle* a_otherCircle = nullptr;
    pipingStandard::elbow::Class* a_elbowClass = nullptr;
    nominalSize::Key a_key;
    // false "Vertex", true "Middle".
    deducedVariable::s<bool> a_pickMiddle{false};
  };

  class PickingData : public PipelineChangePicker::PickingData {
   public:
    // Takes the first angle of the family's catalogue that admits a checker; Exception "Pipe
    // too short" when none does.
    PickingData(Context& p_context, hostkit::Doc& p_doc);
    ~PickingData() override;

    boost::optional<ON_3dPoint> mapFromReference(ON_3dPoint const& p_point,
                                                 ON_3dPoint const& p_reference,
                                                 ON_Plane const& p_plane) override;
    boost::optional<ON_3dPoint> mapPoint(ON_3dPoint const& p_point) override;
    void drawPreview(pick::DisplayPipeline& p_pipeline, ON_3dPoint const& p_point) override;
    void drawChange(pick::DisplayPipeline& p_pipeline, ON_3dPoint const& p_reference,
                    ON_3dPoint const& p_point) override;

    // Assertions "p.first < 180", "p.first > 0"; the checker follows.
    void setAngle(AngleEntry const& p);
    void rebuildChecker();
    bool isFeasible(AngleEntry const& p_entry) const;
    bool isFeasible(AngleEntry const& p_entry, pipingStandard::elbow::Class const& p_class) const;
    // Assertion "a_checker.value()" without checker.
    ON_3dPoint referenceAt(double p_abscissa) const;
    bool askDepth();
    bool askLength();

    Context& context() { return *a_avoidanceContext; }
    Checker* checker() const { return a_checker.get(); }

    Context* a_avoidanceContext;
    AngleEntry a_angle{0.f, 0.};
    deducedVariable::s<bool> a_planeFixed{false};
    boost::shared_ptr<ON_Plane const> a_fixedPlane;
    bool a_planeArmed = false;
    double a_tangentLength = 0.;
    pick::XDomainLine a_axis;
    boost::shared_ptr<Checker> a_checker;
    // A, B, C, D.
    std::array<ON_3dPoint, 4> a_points;
    on::PlaneThroughLine a_plane;
    Variables a_variables;
    ON_3dVector a_axisDirection;
    // The preview's elbows at A, B, C, D and its cylinders between them.
    std::array<std::unique_ptr<pipingStandard::elbow::Elbow>, 4> a_elbows;
    std::array<std::unique_ptr<ON_Cylinder>, 3> a_cylinders;
    // Whether the last point of the target stage mapped to a detour.
    bool a_mapped = false;
  };

  // The "Angle" option: the angles of the catalogue, the current one selected.
  class AngleMapOption : public OptionMapItem<AngleMap> {
   public:
    AngleMapOption(std::wstring const& p_label, AngleCatalog* p_catalog,
                   SelectionCallback p_callback, Position p_current, bool p_scripted);
  };
  typedef OptionMapItem<pipingStandard::elbow::Class::Registry::Map> ElbowOption;

  // The picker for the pipe of the circle, the circle's end as origin; none (after the message
  // box "Avoidance failure" with the reason) when no detour can be built.
  static std::unique_ptr<Picker> create(ConnectionCircle* p_circle, hostkit::Doc& p_doc,
                                        bool p_scripted);
  Picker(std::unique_ptr<Context> p_context, hostkit::Doc& p_doc, bool p_scripted);
  ~Picker() override;

  pick::XDomainLine const* abscissaLine(ON_3dPoint const& p_point) override;
  bool onOption() override;
  // A click that only fixes the plane, or that gives no detour (on the axis), keeps the pick
  // going.
  bool onPoint() override;
  void commit(hostkit::Doc& p_doc) override;
  void prepare(hostkit::Doc& p_doc) override;
  bool acceptReferencePoint() override;
  bool endOnAbscissa() override;

  void attachOptions();
  std::unique_ptr<AngleMapOption> makeAngleOption();

  PickingData& data() { return static_cast<PickingData&>(pickingData()); }
  Context& avoidanceContext() { return static_cast<Context&>(context()); }

 private:
  class AvoidanceAngleOption;

  Picker(Context& p_context, std::unique_ptr<Context>&& p_owned, hostkit::Doc& p_doc,
         bool p_scripted);

  void onElbowFamily(ElbowOption::Position p_entry);
  void onDepth();
  void onLength();
  void onPlane();
  void angleValuesChanged();

  AngleEntry* a_angleEntry;
  bool a_choiceMode;
  std::unique_ptr<AngleMapOption> a_angleOption;
  deducedVariable::s<bool> a_depthFixed{false};
  OptionToggleItem a_depthOption;
  deducedVariable::s<bool> a_lengthFixed{false};
  OptionToggleItem a_lengthOption;
  OptionToggleItem a_pickOption;
  std::unique_ptr<ElbowOption> a_elbowOption;
  OptionToggleItem a_planeOption;
  std::unique_ptr<AvoidanceAngleOption> a_angleValuesOption;
  std::unique_ptr<std::list<ON_3dPoint>> a_points;
};

}  // namespace avoidance
}  // namespace tw
