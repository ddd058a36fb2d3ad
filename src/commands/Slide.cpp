// TW_Slide: moves a placed component along the axis of one of its pairs of aligned circles.
#include "commands/Slide.h"

#include <algorithm>
#include <limits>
#include <string>

#include <platform/host/selection_color.h>

#include "ComponentUD.h"
#include "ConnectionCircle.h"
#include "GetPipingObject.h"
#include "PipingGraph.h"
#include "commands/Names.h"
#include "common/core/TW_error.h"
#include "common/instance/exceptions.h"
#include "component/Component.h"
#include "hostkit/Doc.h"
#include "hostkit/alert.h"
#include "pick/DisplayPipeline.h"

namespace commands {

namespace {

// The identifier of the component's catalog item: its component's, else the one kept from an
// older record; empty without either.
std::wstring catalogId(tw::ComponentUD const& p_component) {
  // Both sources may be missing; the empty result is then the signal on which runChange() refuses
  // to slide the element.
  if (::component::Component const* const l_component = p_component.get_component())
    return l_component->get_id();
  auto const& l_old = p_component.get_data().a_old;
  return l_old ? l_old->first : std::wstring();
}

}  // namespace

Slide::Slide(char const* p_id) : tw::PipelineChangeCommand(p_id, names::Slide) {}

std::unique_ptr<tw::CommandContextPicker> Slide::newContextPicker(bool p_scripted) {
  return std::make_unique<tw::GetPipingObject>(get_doc(), p_scripted, 8);
}

std::unique_ptr<tw::PipelineChangePicker> Slide::runChange(bool p_scripted) {
  // The unchecked downcast holds because newContextPicker() builds a GetPipingObject; changing the
  // type there means changing it here as well.
  tw::GetPipingObject& l_getter = static_cast<tw::GetPipingObject&>(getContextPicker(p_scripted));
  tw::ComponentUD* const l_element = dynamic_cast<tw::ComponentUD*>(l_getter.inner().a_data);
  TW_ASSERT(l_element);
  // The graph starts at the picked element, which canSlide() takes as the root of its walk.
  std::unique_ptr<tw::PipingGraph> l_graph = std::make_unique<tw::PipingGraph>(*l_element);
  std::wstring const l_id = catalogId(*l_element);
  if (l_id.empty()) {
    hostkit::alert(
        L"This component has been inserted without Id.\nTry to delete it and re-insert it");
    return nullptr;
  }
  ::component::Component* l_component = nullptr;
  // An identifier unknown to the catalog is reported by an exception, not by a null pointer, so it
  // is turned here into a message and a null picker. Other exceptions pass through.
  try {
    l_component = ::component::Component::Get_Instance(l_id);
  } catch (instance::detail::indexed_lookup_failure<::component::Component, std::wstring> const&) {
    hostkit::alert(
        L"The item describing this component can not be found in the catalog.\n\nThis component "
        L"can not slide.");
    return nullptr;
  }
  TW_ASSERT(l_component);
  SlidePairs const l_pairs = slidablePairs(*l_component, l_element->get_ccs());
  if (!canSlide(*l_graph, l_pairs)) {
    hostkit::alert(L"This component can not slide.");
    return nullptr;
  }
  // front() is valid here because canSlide() has already answered false for an empty list. With a
  // single pair it is also the final choice, and nothing is asked.
  SlidePair l_pair = l_pairs.front();
  if (l_pairs.size() > 1) {
    // chooseSlidePair() leaves by throwing Cancel when no point is picked; the command then ends
    // without a picker and without a message.
    try {
      l_pair = chooseSlidePair(l_pairs);
    } catch (Cancel const&) {
      return nullptr;
    }
  }
  auto const l_candidates = std::make_shared<Picker::SlideCandidates>(l_pair, l_component);
  return std::make_unique<Picker>(l_candidates, l_pair.first->get_element()->get_owner(), get_doc(),
                                  l_graph.get());
}

Slide::SlidePairs Slide::slidablePairs(::component::Component const& p_component,
                                       tw::PipingElementUD::CCs const& p_ccs) {
  ::component::Component::Circles const& l_ncs = p_component.get_circles();
  // The catalog component lists its circles in the same order as the placed element, and position
  // is the sole link between the two. Equal counts keep each position found below a valid index
  // into l_ccs.
  TW_ASSERT(l_ncs.size() == p_ccs.size());
  std::vector<tw::ConnectionCircle*> const l_ccs(p_ccs.begin(), p_ccs.end());
  // Circles are compared by address, not by value, so two ports of the same size stay distinct. A
  // pair made of the catalog circles at positions 0 and 2 gives the placed circles l_ccs[0] and
  // l_ccs[2].
  auto const position = [&](boost::shared_ptr<nominalSize::Circle const> const& p_circle) {
    auto const l_it = std::find_if(
        l_ncs.begin(), l_ncs.end(),
        [&](::component::Component::CirclePtr const& p) { return p.get() == p_circle.get(); });
    TW_ASSERT(l_it != l_ncs.end());
    return static_cast<std::size_t>(l_it - l_ncs.begin());
  };
  SlidePairs l_pairs;
  for (auto const& l_entry : p_component.get_alignedCircles())
    for (nominalSize::OppositeCircles const& l_opposite : l_entry.second)
      l_pairs.emplace_back(l_ccs[position(l_opposite.a_first)],
                           l_ccs[position(l_opposite.a_second)]);
  return l_pairs;
}

Slide::SlidePair Slide::chooseSlidePair(SlidePairs p_alignedCCs) {
  // Pairs joined to nothing are passed over, unless no pair is joined (a free-standing
  // component slides along any of its axes, as one with a single pair does).
  SlidePairs l_joined = p_alignedCCs;
  // One joined end is enough to keep a pair. Of three pairs with one joined, that one is returned
  // without a pick; with two joined, the user chooses between those two.
  l_joined.remove_if(
      [](SlidePair const& p) { return !p.first->isLinked() && !p.second->isLinked(); });
  if (!l_joined.empty()) p_alignedCCs.swap(l_joined);
  if (p_alignedCCs.size() == 1) return p_alignedCCs.front();
  AxisPicker l_picker(get_doc(), p_alignedCCs);
  l_picker.setPrompt(L"Choose slide axis");
  // Result 4 is a picked point, and onPoint() has by then stored the choice that is returned
  // below.
  switch (l_picker.pick()) {
    case 4:
      break;
    default:
      // Escape, or Enter without a point.
      throw Cancel();
  }
  TW_ASSERT(l_picker.chosen().first);
  return l_picker.chosen();
}

// ---- AxisPicker ----

Slide::AxisPicker::AxisPicker(hostkit::Doc& p_doc, SlidePairs const& p_pairs)
    : pick::PointPicker(p_doc) {
  // The segment between the two centres is computed once, as choose() measures against it at each
  // mouse move.
  for (SlidePair const& l_pair : p_pairs)
    a_pairs.push_back(
        AlignedPair{l_pair.first, l_pair.second,
                    on::Line(l_pair.first->circle.center(), l_pair.second->circle.center())});
}

Slide::AxisPicker::~AxisPicker() = default;

void Slide::AxisPicker::choose(ON_3dPoint const& p_point) {
  // Starting from infinity lets the first pair at a finite distance win, and the strict comparison
  // keeps the earlier of two equally near pairs: distances 5, 2, 2 choose the second pair. Without
  // pairs a_chosen stays as it was.
  double l_best = std::numeric_limits<double>::infinity();
  for (AlignedPair const& l_pair : a_pairs) {
    double const l_distance = l_pair.a_line.distanceTo(p_point, true);
    if (l_distance < l_best) {
      l_best = l_distance;
      a_chosen = SlidePair(l_pair.a_first, l_pair.a_second);
    }
  }
}

bool Slide::AxisPicker::onMouseMove(ON_3dPoint const& p_point, ON_3dmConstructionPlane const&,
                                    pf::WindowPoint const*) {
  choose(p_point);
  return true;
}

bool Slide::AxisPicker::onPoint() {
  // The choice is made again from the final point, so it does not depend on a mouse move having
  // come before. Returning false ends the pick.
  choose(getter().currentPoint());
  return false;
}

void Slide::AxisPicker::drawDynamic(pick::DisplayPipeline& p_pipeline, ON_3dPoint const&) {
  auto const draw = [&](AlignedPair const& p_pair, ON_Color const& p_color) {
    // The scope lives inside the lambda, so each pair is drawn in its own colour.
    pick::DisplayPipeline::ColorScope const l_scope(p_pipeline, p_color, 5);
    p_pipeline.pipeline().DrawLine(p_pair.a_first->circle.center(),
                                   p_pair.a_second->circle.center());
    p_pipeline.viewport().DrawCircle(p_pair.a_first->circle.onCircle());
    p_pipeline.viewport().DrawCircle(p_pair.a_second->circle.onCircle());
  };
  ON_Color const l_tracking = RhinoApp().AppSettings().TrackingColor();
  for (AlignedPair const& l_pair : a_pairs)
    draw(l_pair, l_pair.a_first == a_chosen.first ? RhinoSelectedObjectColor() : l_tracking);
}

namespace {
Slide g_slide("B96C5D5D-F856-442D-8E49-01BD3B0E799F");
}  // namespace

}  // namespace commands
