#pragma once
// tw::PipingObjectSelector: the choice of a set of piping elements, one pick at a time, near
// their axes rather than on them. While the cursor moves, the element whose axis lies nearest
// is drawn in the tracking colour with the elements the completion mode attaches to it (its
// group); a point adds the whole group. The modes the command registers are offered by the
// option "Completion"; the elements selected before the command are taken first and may
// complete the selection at once. The caller's set receives the result, and exactly its
// elements' objects end selected.
//
//   std::set<tw::PipingElementUD const*> l_elements;
//   tw::PipingObjectSelector l_selector(l_doc, l_elements, L"Select pipes");
//   l_selector.addCompletionMode(L"NoCompletion", &tw::completeNothing);
//   l_selector.addCompletionMode(L"WholePipeline", &tw::completeWholePipeline);
//   std::wstring const l_default(L"NoCompletion");
//   l_selector.select(&l_default);

#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <boost/function.hpp>
#include <boost/optional.hpp>

#include "Completion.h"
#include "OptionListItem.h"
#include "on/Line.h"
#include "pick/PointPicker.h"

namespace tw {

class ConnectionCircle;
class PipingElementUD;

class PipingObjectSelector : public pick::PointPicker {
 public:
  // Ordered by identity.
  typedef std::set<PipingElementUD const*> Selection;
  typedef std::map<std::wstring, CompletionStep> CompletionModes;
  typedef std::map<ConnectionCircle const*, on::Line> Axes;
  struct Candidate {
    Axes a_axes;
    // The elements that choosing the candidate adds (the candidate's element included).
    Selection a_group;
  };
  typedef std::map<PipingElementUD const*, Candidate> Candidates;

  // The option "Completion" over the registered modes, in name order.
  class CompletionOption : public OptionListItem<std::wstring> {
   public:
    CompletionOption(PipingObjectSelector* p_selector, CompletionModes const& p_modes,
                     std::list<std::wstring> const& p_names, std::wstring const* p_initial);
    ~CompletionOption() override;
    // The mode's step becomes the selector's ("l_it != a_fcts.end()" for an unknown name).
    void onChoose(std::wstring const& p_name);

   private:
    PipingObjectSelector* a_selector;
    CompletionModes a_fcts;
  };

  // The set must outlive the selector; the prompt is optional.
  PipingObjectSelector(hostkit::Doc& p_doc, Selection& p_selection, wchar_t const* p_prompt);
  ~PipingObjectSelector() override;

  // A name registered already keeps its first step. Names are option value names.
  void addCompletionMode(std::wstring const& p_name, CompletionStep const& p_step);
  // The whole selection, the "Completion" option starting at the default (the first name when
  // null; "l_it != l_last" when unknown) with a step that adds nothing until the designer
  // chooses a mode. Without any visible piping object: hostkit::CommandException status 3,
  // nothing selected. Interactive, however the pick ends, the elements chosen so far are the
  // result; scripted, a cancel ends the command (hostkit::CommandException status 1).
  void select(std::wstring const* p_default);
  // The new step: the selection and the remaining candidates are grouped again, each chosen
  // element bringing its new group.
  void setCompletion(CompletionStep const& p_step);

  // The getter's options and the option map emptied, then "Completion" attached. Subclasses
  // with options of their own do the same, then attach theirs.
  void clearOptions() override;
  void drawDynamic(pick::DisplayPipeline& p_pipeline, ON_3dPoint const& p_point) override;
  bool onMouseMove(ON_3dPoint const& p_point, ON_3dmConstructionPlane const& p_plane,
                   pf::WindowPoint const* p_windowPoint) override;
  bool onOption() override;
  // Adds the group of the candidate nearest to the point given; goes on while candidates
  // remain. Scripted, a point farther than the pick radius from that candidate is refused
  // (outsidePickRadius) and the pick goes on; a cancel ends the command (status 1) with
  // nothing chosen.
  bool onPoint() override;

  // Per circle, the segment from the circle's centre back along its normal to the level of
  // the centroid of the element's centres (none behind the centre).
  static Axes elementAxes(PipingElementUD const* p_element);
  // The least distance from the point to the candidate's axis segments ("!a_axes.empty()").
  static double distanceToElement(ON_3dPoint const& p_point, Candidate const& p_candidate);
  // Scripted picks take a target only within the host's pick radius (model units) of it: why
  // the point lies farther from the element (its axes, less its largest circle's radius), in
  // the designer's words; empty when it lies within.
  static std::wstring outsidePickRadius(ON_3dPoint const& p_point,
                                        PipingElementUD const* p_element);
  // The candidate whose element lies nearest to the point, the first in identity order on
  // ties ("!a_candidates.empty()").
  Candidates::iterator nearestCandidate(ON_3dPoint const& p_point);
  // The same by comparing every candidate (the reference of the index's choice).
  Candidates::iterator scanNearest(ON_3dPoint const& p_point);

  Candidates const& get_candidates() const { return a_candidates; }

 protected:
  Selection* a_selection;
  CompletionStep a_completion;
  bool a_preSelect;
  CompletionModes a_completionModes;
  boost::optional<std::wstring> a_prompt;
  int a_minimumCount;
  int a_maximumCount;  // 0: no limit
  bool a_forcePick;
  boost::function<bool(PipingElementUD const*)> a_filter;
  std::unique_ptr<CompletionOption> a_completionOption;
  Candidates a_candidates;
  Candidates::iterator a_closest;

  // Groups the pool's elements into candidates with the current step.
  void buildCandidates(Selection p_pool);

 private:
  class Index;
  Selection selectCandidate(Candidates::iterator p_candidate);
  void addElements(Selection p_elements, bool& p_complete);
  bool seedFromPreselection();
  // Unselects every object, then selects those of the selection, persistently.
  void showSelection();

  std::unique_ptr<Index> a_index;
};

}  // namespace tw
