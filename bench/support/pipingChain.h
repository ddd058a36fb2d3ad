#pragma once
// A pipeline of a given number of elements put straight into a document of its own, without
// the picker, for benchmarks that link the plug-in (linkedPlugIn.h): elbows and pipes by turns,
// an elbow first, joined end to end along a staircase of 1000 mm legs turning from x to y and
// back; DN 80, ASME/Sch40 pipes with their pipe data, the sample catalog's SR elbows; point
// objects as owners, all on the current layer. Element i is the i-th object added: the odd ones
// are pipes, the last element is a pipe with a free end.
//
//   benchPiping::Chain l_chain(10000);
//   benchPiping::Chain::Active const l_active(l_chain);
//   tw::PipingElementUD* l_pipe = l_chain.element(9989);
#include <platform/rhino.h>

#include <stdexcept>
#include <vector>

#include "ConnectionCircle.h"
#include "ElbowUD.h"
#include "PipeUD.h"
#include "PipingElementUD.h"
#include "elbow/CurvatureClass.h"
#include "hostMove.h"
#include "hostkit/Doc.h"
#include "info/ElbowInfo.h"
#include "info/PipeInfo.h"
#include "linkedPlugIn.h"
#include "pipe/Class.h"

namespace benchPiping {

inline nominalSize::Key dn80() { return nominalSize::Key::Get_Instance(nominalSize::DN(80)); }

class Chain {
 public:
  explicit Chain(int p_elements) {
    Active const l_active(*this);
    nominalSize::Key const l_key = dn80();
    auto* const l_pipes = pipingStandard::pipe::Class::Registry::Get_Instance(L"ASME/Sch40");
    auto* const l_elbows = dynamic_cast<pipingStandard::elbow::CurvatureClass*>(
        pipingStandard::elbow::Class::Registry::Get_Instance(L"CurvatureFactor:1.0xDN:ASME/Sch40"));
    if (!l_pipes || !l_elbows) throw std::runtime_error("the sample catalog lacks its classes");
    info::PipeInfo const l_pipe(
        info::PipeData(const_cast<pipingStandard::pipe::Pipe*>(&l_pipes->get(l_key))));
    double const l_tangent = l_elbows->tangentLength(l_key, 0);
    info::ElbowInfo const l_elbow(info::ElbowData(l_elbows->curvedPipe(l_key), l_tangent));
    int const l_layer = a_host.LayerTable().CurrentLayerIndex();
    ON_3dPoint l_corner(0, 0, 0);
    ON_3dVector l_in(1, 0, 0);
    tw::ConnectionCircle* l_previous = nullptr;
    for (int l_i = 0; l_i < p_elements; ++l_i) {
      tw::PipingElementUD* l_element = nullptr;
      ON_3dVector const l_out = l_in.x != 0 ? ON_3dVector(0, 1, 0) : ON_3dVector(1, 0, 0);
      if (l_i % 2 == 0) {
        ON_3dPoint const l_from = l_corner - l_tangent * l_in;
        ON_3dPoint const l_to = l_corner + l_tangent * l_out;
        l_element = new tw::ElbowUD(a_doc, l_elbow, a_doc.addPoint(l_corner),
                                    {nominalSize::Circle(ON_Plane(l_from, -l_in), l_key),
                                     nominalSize::Circle(ON_Plane(l_to, l_out), l_key)},
                                    l_layer);
        l_in = l_out;
        l_corner = l_corner + g_leg * l_in;
      } else {
        ON_3dPoint const l_from = l_corner - (g_leg - l_tangent) * l_in;
        ON_3dPoint const l_to = l_corner - l_tangent * l_in;
        l_element = new tw::PipeUD(a_doc, l_pipe, a_doc.addPoint(l_from),
                                   {nominalSize::Circle(ON_Plane(l_from, -l_in), l_key),
                                    nominalSize::Circle(ON_Plane(l_to, l_in), l_key)},
                                   l_layer);
      }
      if (l_previous) l_previous->connect(l_element->ccs().front(), a_doc);
      l_previous = l_element->ccs().back();
      a_ids.push_back(l_element->get_ownerId());
    }
  }
  Chain(Chain const&) = delete;
  Chain& operator=(Chain const&) = delete;

  // The element now borne by the object of element i (a change may have replaced it).
  tw::PipingElementUD* element(std::size_t p_index) const {
    tw::PipingElementUD* const l_element =
        tw::PipingElementUD::Get(a_doc.lookup(a_ids.at(p_index)));
    if (!l_element) throw std::runtime_error("an element of the chain is gone");
    return l_element;
  }
  // The element joined behind element i (its last circle's partner).
  tw::PipingElementUD* next(std::size_t p_index) const {
    tw::ConnectionCircle* const l_partner = element(p_index)->ccs().back()->get_opposite();
    if (!l_partner) throw std::runtime_error("an element of the chain is not joined");
    return l_partner->get_element();
  }
  std::size_t size() const { return a_ids.size(); }

  // The chain's document made active for a scope.
  class Active : public benchMove::ActiveDocument {
   public:
    explicit Active(Chain& p_chain) : ActiveDocument(p_chain.a_host) {}
  };

  bool const a_started = (benchSample::linkedPlugInHost(), true);
  CRhinoDoc a_host;
  hostkit::Doc a_doc{a_host};

 private:
  static constexpr double g_leg = 1000;
  std::vector<ON_UUID> a_ids;
};

}  // namespace benchPiping
