#pragma once
// Pieces of the benchmark plug-ins that build piping networks in the host's document:
//
//   benchNetwork::dn50, benchNetwork::pipes   the DN 50 key and the ASME/Sch40 pipe class
//   benchNetwork::registeredComponent         a sample catalog component whose shape is a
//                                             point definition, registered once per document
//   benchNetwork::Builder                     elements joined end to end as they are appended,
//                                             a staircase's elbows among them
//   benchNetwork::srElbow                     the staircase's elbow data and tangent length
//   benchNetwork::appendStaircase             a staircase of elbows and pipes appended
#include <platform/rhino.h>

#include <stdexcept>
#include <string>

#include "ConnectionCircle.h"
#include "ElbowUD.h"
#include "Pipe.h"
#include "PipeUD.h"
#include "PipingElementUD.h"
#include "component/Component.h"
#include "component/Model.h"
#include "elbow/CurvatureClass.h"
#include "hostkit/Doc.h"
#include "info/ElbowInfo.h"
#include "nominalSize/Key.h"
#include "pipe/Class.h"

namespace benchNetwork {

inline nominalSize::Key dn50() { return nominalSize::Key::Get_Instance(nominalSize::DN(50)); }

inline pipingStandard::pipe::Class& pipes() {
  auto* const l_pipes = pipingStandard::pipe::Class::Registry::Get_Instance(L"ASME/Sch40");
  if (!l_pipes) throw std::runtime_error("the sample catalog lacks its pipe class");
  return *l_pipes;
}

// The catalog component with a point definition registered as its shape, once per document.
inline ::component::Component const& registeredComponent(hostkit::Doc& p_doc, wchar_t const* p_id) {
  auto const& l_components = ::component::Component::Get_Instances();
  auto const l_it = l_components.find(p_id);
  if (l_it == l_components.end())
    throw std::runtime_error("the sample catalog lacks the component");
  ::component::Component const& l_component = *l_it->second;
  if (!tw::component::Model::Has_Definition(l_component.get_id(), p_doc)) {
    ON_InstanceDefinition l_settings;
    l_settings.SetName((L"shape " + l_component.get_id()).c_str());
    l_settings.SetUnitSystem(ON_UnitSystem(ON::millimeters));
    CRhinoObject* const l_point = p_doc.addPoint(ON_3dPoint(0, 0, 0));
    ON_SimpleArray<CRhinoObject const*> l_objects;
    l_objects.Append(l_point);
    int const l_index =
        p_doc.instanceDefinitionTable().AddInstanceDefinition(l_settings, l_objects);
    p_doc.deleteObject(l_point);
    if (l_index < 0) throw std::runtime_error("no definition");
    tw::component::Model::Register(l_component, l_index);
  }
  return l_component;
}

class Builder {
 public:
  explicit Builder(hostkit::Doc& p_doc, int p_layer) : a_doc(p_doc), a_layer(p_layer) {}

  // Joins the element behind the last one.
  void append(tw::PipingElementUD* p_element) {
    if (!p_element) throw std::runtime_error("an element was not made");
    if (a_previous) a_previous->connect(p_element->ccs().front(), a_doc);
    a_previous = p_element->ccs().back();
    ++a_count;
  }
  // A right-angled DN 50 elbow of the data at the corner, from the direction p_in to the
  // staircase's next one (y after x, x after y); returns that direction.
  ON_3dVector elbow(info::ElbowInfo const& p_elbow, double p_tangent, ON_3dPoint const& p_corner,
                    ON_3dVector const& p_in) {
    ON_3dVector const l_out = p_in.x != 0 ? ON_3dVector(0, 1, 0) : ON_3dVector(1, 0, 0);
    nominalSize::Key const l_key = dn50();
    append(
        new tw::ElbowUD(a_doc, p_elbow, a_doc.addPoint(p_corner),
                        {nominalSize::Circle(ON_Plane(p_corner - p_tangent * p_in, -p_in), l_key),
                         nominalSize::Circle(ON_Plane(p_corner + p_tangent * l_out, l_out), l_key)},
                        a_layer));
    return l_out;
  }
  void pipe(ON_3dPoint const& p_from, ON_3dPoint const& p_to) {
    append(tw::PipeUD::Get(
        tw::Pipe::addPipeBetweenPoints(a_doc, p_from, p_to, dn50(), a_layer, pipes())));
  }
  int count() const { return a_count; }

  hostkit::Doc& a_doc;
  int const a_layer;

 private:
  tw::ConnectionCircle* a_previous = nullptr;
  int a_count = 0;
};

// The staircase's elbow: SR of ASME/Sch40 at DN 50, with its tangent length.
struct SrElbow {
  double a_tangent;
  info::ElbowInfo a_info;
};
inline SrElbow srElbow() {
  nominalSize::Key const l_key = dn50();
  auto* const l_elbows = dynamic_cast<pipingStandard::elbow::CurvatureClass*>(
      pipingStandard::elbow::Class::Registry::Get_Instance(L"CurvatureFactor:1.0xDN:ASME/Sch40"));
  if (!l_elbows) throw std::runtime_error("the sample catalog lacks its elbow class");
  double const l_tangent = l_elbows->tangentLength(l_key, 0);
  return SrElbow{l_tangent,
                 info::ElbowInfo(info::ElbowData(l_elbows->curvedPipe(l_key), l_tangent))};
}

// A staircase of p_legs legs of p_leg from p_corner, first along x: an SR elbow of ASME/Sch40
// and a pipe each, appended to the builder.
inline void appendStaircase(Builder& p_builder, ON_3dPoint p_corner, int p_legs, double p_leg) {
  SrElbow const l_sr = srElbow();
  double const l_tangent = l_sr.a_tangent;
  info::ElbowInfo const& l_elbow = l_sr.a_info;
  ON_3dVector l_in(1, 0, 0);
  for (int l_k = 0; l_k < p_legs; ++l_k) {
    ON_3dVector const l_out = p_builder.elbow(l_elbow, l_tangent, p_corner, l_in);
    ON_3dPoint const l_elbowOut = p_corner + l_tangent * l_out;
    l_in = l_out;
    p_corner = p_corner + p_leg * l_in;
    p_builder.pipe(l_elbowOut, p_corner - l_tangent * l_in);
  }
}

}  // namespace benchNetwork
