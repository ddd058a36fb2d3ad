#pragma once
// tw::pipeline::Picker: the interactive drawing of a pipeline. Each accepted point becomes a
// vertex of the polyline; the parameter set keeps the nominal diameter and the pipe, elbow and
// tapping classes compatible (the polyline narrowing the diameters); the snap tools start the
// pipeline on a free end, a pipe (with a tapping) or a bypass and end it on a free end (through
// an end plugger) or a tapping; the options change the parameters and the drawing settings.
//
// The creating command builds one picker per run, sets its prompt and layer, runs pick, then
// reads the polyline, the start and end circles and tappings, the diameter and the pipe class.
// Lengths are in model units.

#include <list>
#include <memory>
#include <string>

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include "AngleOption.h"
#include "OptionCommandItem.h"
#include "OptionListItem.h"
#include "OptionToggleItem.h"
#include "PipelineDrawMode.h"
#include "TappingCandidates.h"
#include "constraint/discrete/Graph.h"
#include "deducedVariable/DeducedVariable.h"
#include "pick/PointPicker.h"
#include "pipeline/Parameters.h"
#include "pipeline/Polyline.h"
#include "pipeline/PolylineVariable.h"
#include "tapping/StartPicker.h"
#include "tapping/Tapping.h"

namespace nominalSize {
class Circle;
}

namespace tw {

class ConnectionCircle;
class PipingElementUD;
class PplEndPlugger;

namespace pipeline {

class Picker : public pick::PointPicker {
 public:
  typedef tw::pipeline::Parameters Parameters;
  typedef deducedVariable::d<boost::shared_ptr<TappingCandidates>> Candidates;

  // The command's free-angles and keep-axis-line cells, the document, whether the command runs
  // from a script. No compatible pipe, elbow or tapping classes: the alert "Unable to find
  // compatible piping classes.\n\nPlease check your configuration." and
  // hostkit::CommandException 3, as for class names that are no option values.
  Picker(deducedVariable::s<bool>& p_freeAngles, deducedVariable::s<bool>& p_keepAxisLine,
         hostkit::Doc& p_doc, bool p_scripted);
  // The graph first (its constraints leave their variables), then the rest.
  ~Picker() override;

  // The point as the mouse move that brought it left it: offset and validated once.
  ON_3dPoint currentPoint() override;
  // Shifted by the offset (gap + outer radius) along the plane's axis when an offset is on.
  ON_3dPoint constrainPoint(ON_3dPoint const& p_point, ON_Plane const& p_plane) override;
  void drawDynamic(pick::DisplayPipeline& p_pipeline, ON_3dPoint const& p_point) override;
  // The point validated ("p_point == get_point()"); a geometry failure of code 0 leaves it.
  bool onMouseMove(ON_3dPoint const& p_point, ON_3dmConstructionPlane const& p_plane,
                   pf::WindowPoint const* p_windowPoint) override;
  bool onOption() override;
  // A point typed in a scripted run that the polyline would have to move (a turn back, a leg
  // too short for its elbow, a direction no elbow of the class takes), or a free end of the
  // size that no end plugger joins (the plugger's words), is refused with its reason (the
  // getter's RefusePoint) and the picker asks again; clicks, mouse moves and points shifted by
  // an offset keep their projection. A free end typed in a scripted run ends the pick, joined
  // with the arrangement its tool previews; a clicked one lets the designer place the
  // arrangement's vertices when it needs them.
  bool onPoint() override;

  // An accepted point, with the current snap tool.
  void nextPoint(ON_3dPoint const& p_point);
  // A free point moved where the polyline can go (after two vertices), or onto the imposed
  // start half-line (one vertex from a start circle).
  void validateCandidate(ON_3dPoint& p_candidate);
  void startFromConnectionCircle(ConnectionCircle* p_circle);
  // The circle (none: no start direction) imposes the start: its size, its centre as the
  // first vertex, its normal as the first direction.
  void setStartCircle(nominalSize::Circle const* p_circle);
  void startFromTapping(tapping::Tapping::StartPicker& p_picker);
  // The end plugger's points ("a_endPlugger", "!a_endPlugger->solution().empty()").
  void applyEndPluggerSolution();

  // The prompt (the getter's command prompt); with the suffix " (right-click to finish)".
  void setPrompt(std::wstring const& p_prompt);
  void promptRightClickToFinish();

  // Registers the options on the getter in their order; the diameter with the flag.
  void attachOptions(bool p_withDiameter);
  void traceChosenSet() const;

  // The option handlers.
  void onDiameterChosen(nominalSize::Key const& p_key);
  void onPipeClassChosen(pipingStandard::pipe::Class* p_class);
  void onElbowClassChosen(pipingStandard::elbow::Class* p_class);
  void onTappingClassChosen(tapping::Class* p_class);
  void onRemoveLastVertex();
  void onOffset();
  void onOffsetParam();
  void onSnap();

  // The start tools while the polyline is empty, the next tools after.
  void rebuildSnapTools();
  // Nothing drawn yet: the start members forgotten, the start tools rebuilt.
  void resetStart();

  // The end plugger's target, or none.
  ConnectionCircle const* endCircle() const;
  bool scripted() const { return a_scripted; }
  ON_Plane const& plane() const { return a_plane; }
  // The diameter and the classes chosen.
  nominalSize::Key const& nd() const;
  pipingStandard::elbow::Class* elbowClass() const;

  boost::shared_ptr<tapping::Tapping::StartPicker> a_startPicker;
  ConnectionCircle* a_startCC;
  nominalSize::Circle const* a_startNC;
  int a_layerIndex;
  boost::shared_ptr<tapping::Tapping> a_startTapping;
  std::unique_ptr<constraint::discrete::Graph> a_graph;
  std::unique_ptr<Parameters> a_parameters;
  Polyline a_filletPolyline;
  std::unique_ptr<PolylineVariable> a_polylineVariable;
  bool a_startDirectionImposed;
  deducedVariable::s<bool>& a_keepAxisLine;
  bool a_ended;
  boost::shared_ptr<PplEndPlugger> a_endPlugger;
  OptionToggleItem a_guideOption;
  OptionToggleItem a_angleOption;
  AngleOption a_angleValuesOption;
  boost::shared_ptr<tapping::Tapping> a_endTapping;
  OptionCommandItem a_snapOption;
  PipelineDrawMode a_drawMode;
  OptionEnumItem<PipelineDrawMode> a_drawOption;
  OptionCommandItem a_removeLastVertexOption;
  OptionCommandItem a_offsetOption;
  OptionCommandItem a_offsetParamOption;
  Candidates a_tappingCandidates;
  Candidates a_bypassCandidates;
  std::list<PipingElementUD*> a_preselection;
  std::unique_ptr<deducedVariable::d<double>> a_offset;

 private:
  // The alert that no compatible classes are found, the command's failure (status 3).
  [[noreturn]] void refuseStart();
  // Why the point typed for the last result cannot be taken where it was typed ("" when it
  // can): the validated current point is not the delivered one.
  std::wstring typedPointRefusal();

  deducedVariable::s<bool>& a_freeAngles;
  bool a_scripted;
  std::wstring a_prompt;
  // The layer before a start from a free end took that end's layer.
  int a_commandLayer;
  // The start circle set by setStartCircle (a copy: a tapping's circle moves with it).
  std::unique_ptr<nominalSize::Circle> a_startCircle;
  ON_Plane a_plane;
  // What the preview drew of the polyline.
  Polyline::Drawn a_drawn;
};

}  // namespace pipeline
}  // namespace tw
