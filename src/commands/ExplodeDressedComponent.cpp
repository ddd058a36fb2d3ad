// TW_ExplodeDressedComponent: placed dressed components become the components they are made of,
// placed where the dressed description puts them on the instance's layer, joined to each other
// as it says and to the neighbours the instance was joined to. The catalog is not changed.
#include <functional>
#include <list>
#include <set>
#include <vector>

#include <platform/rhino.h>

#include "CCpicker.h"
#include "ComponentInsertion.h"
#include "ComponentUD.h"
#include "ConnectCircles.h"
#include "ConnectionCircle.h"
#include "LabelUD.h"
#include "OptionCommandItem.h"
#include "PipingObjectIterator.h"
#include "ScriptCommand.h"
#include "commands/Names.h"
#include "common/core/TW_error.h"
#include "component/Component.h"
#include "component/DressedInfo.h"
#include "component/Model.h"
#include "hostkit/Command.h"
#include "hostkit/Doc.h"
#include "hostkit/alert.h"

namespace commands {

namespace {

// Placed components in a fixed order: by the serial of their object.
struct ByObject {
  bool operator()(tw::ComponentUD const* p_a, tw::ComponentUD const* p_b) const {
    return p_a->get_owner()->RuntimeSerialNumber() < p_b->get_owner()->RuntimeSerialNumber();
  }
};
typedef std::set<tw::ComponentUD*, ByObject> Chosen;

// The dressed description of the placed component's catalog component; empty when it is not
// dressed, or carries no catalog component (old data not rebuilt yet).
boost::shared_ptr<::component::DressedInfo> dressedInfoOf(tw::PipingElementUD const* p) {
  tw::ComponentUD const* const l = dynamic_cast<tw::ComponentUD const*>(p);
  TW_ASSERT(l);
  if (!l->get_component()) return {};
  return ::component::Component::Get_Instance(l->get_componentId())->get_dressedInfo();
}

bool isDressed(tw::PipingElementUD const* p) { return bool(dressedInfoOf(p)); }

void collectAllDressed(Chosen& p_chosen) {
  for (tw::PipingObjectIt<tw::ComponentUD> l_it; l_it.get_object(); l_it.next())
    if (isDressed(l_it.get_ud())) p_chosen.insert(l_it.get_ud());
}

// The circles of the dressed components; the hovered one's object alone is drawn. Choosing an
// option ends the pick; Enter ends it without a pick.
class DressedPicker : public tw::CCpicker {
 public:
  explicit DressedPicker(hostkit::Doc& p_doc)
      : tw::CCpicker(
            p_doc, false, 8, [](tw::ConnectionCircle const*) { return true; }, &isDressed, true) {
    a_drawWholePipeline = false;
    getter().AcceptNothing(true);
  }
  ~DressedPicker() override = default;

 private:
  bool onOption() override { return false; }
};

tw::ConnectionCircle* circleAt(tw::PipingElementUD* p, int p_index) {
  tw::PipingElementUD::HeldCCs const& l_ccs = p->ccs();
  TW_ASSERT(p_index >= 0 && static_cast<std::size_t>(p_index) < l_ccs.size());
  return l_ccs[static_cast<std::size_t>(p_index)];
}

void join(hostkit::Doc& p_doc, tw::ConnectionCircle* p_a, tw::ConnectionCircle* p_b) {
  try {
    tw::connectCircles(p_doc, p_a, p_b, false);
  } catch (tw::ImpossibleConnectionException const&) {
    // Its message box has been shown.
    throw hostkit::CommandException(CRhinoCommand::failure);
  }
}

}  // namespace

class ExplodeDressedComponent : public tw::ScriptCommand {
 public:
  explicit ExplodeDressedComponent(char const* p_id)
      : tw::ScriptCommand(p_id, names::ExplodeDressedComponent) {}
  ~ExplodeDressedComponent() override = default;

 private:
  void run(bool) override;
  void chooseDressedComponents(Chosen& p_chosen);
  // The instance replaced by its parts; false after an alert when its catalog item misses one.
  static bool explode(tw::ComponentUD& p_instance, hostkit::Doc& p_doc);
};

void ExplodeDressedComponent::chooseDressedComponents(Chosen& p_chosen) {
  DressedPicker l_picker(get_doc());
  tw::OptionCommandItem l_all([&p_chosen] { collectAllDressed(p_chosen); }, L"ExplodeAll");
  l_all.attachTo(&l_picker);
  int const l_result = l_picker.hasCandidates()
                           ? l_picker.pick(L"Choose which dressed component you want to explose.")
                           : 1;
  switch (l_result) {
    case 0:
      throw hostkit::CommandException(CRhinoCommand::cancel);
    case 1:
      hostkit::alert(L"There is no dressed component");
      throw hostkit::CommandException(CRhinoCommand::failure);
    case 3:
      return;
    case 4: {
      tw::ComponentUD* const l_owner =
          tw::ComponentUD::Get(l_picker.get_selected()->get_element()->get_owner());
      TW_ASSERT(l_owner);
      p_chosen.insert(l_owner);
      return;
    }
    default:
      TW_FAIL();
  }
}

bool ExplodeDressedComponent::explode(tw::ComponentUD& p_instance, hostkit::Doc& p_doc) {
  boost::shared_ptr<::component::DressedInfo> const l_info = dressedInfoOf(&p_instance);
  TW_ASSERT(l_info);
  if (!l_info->a_mainComponent) {
    hostkit::alert(
        "The item describing the main component can not be found in the catalog.\n\nThe dressed "
        "component can not be exploded.");
    return false;
  }
  for (::component::DressedInfo::DressingItem const& l_item : l_info->a_dressingItems)
    if (!l_item.a_component) {
      hostkit::alert(
          "The item describing at least one dressing component can not be found in the "
          "catalog.\n\nThe dressed component can not be exploded.");
      return false;
    }
  std::vector<tw::ConnectionCircle*> l_neighbours;
  for (tw::ConnectionCircle* const l_circle : p_instance.get_ccs())
    l_neighbours.push_back(l_circle->isLinked() ? l_circle->disconnect(p_doc) : nullptr);
  ON_Xform const l_xform = tw::component::Model::Get_InstanceXform(p_instance);
  int const l_layer = p_instance.get_owner()->Attributes().m_layer_index;
  // The parts take the instance's place in its pipeline label.
  tw::PipelineLabelUD* const l_label = p_instance.get_pipelineLabel();
  tw::deleteReplaced(p_doc, p_instance);

  // The dressing items in item order, then the main component: the description's indices.
  std::vector<tw::PipingElementUD*> l_parts;
  auto const place = [&](::component::Component const& p_component, ON_Xform const& p_at) {
    tw::component::Model::Import(p_component, p_doc);
    CRhinoObject* const l_object =
        tw::component::Model::AddInstance(p_component, p_doc, p_at, true, l_layer);
    tw::PipingElementUD* const l_ud = tw::PipingElementUD::Get(l_object);
    TW_ASSERT(l_ud);
    l_parts.push_back(l_ud);
  };
  for (::component::DressedInfo::DressingItem const& l_item : l_info->a_dressingItems)
    place(*l_item.a_component, l_xform * l_item.a_transformation);
  place(*l_info->a_mainComponent, l_xform);

  auto const circle = [&l_parts](::component::DressedInfo::CircleRef const& p) {
    TW_ASSERT(p.first >= 0 && static_cast<std::size_t>(p.first) < l_parts.size());
    return circleAt(l_parts[static_cast<std::size_t>(p.first)], p.second);
  };
  for (auto const& l_joint : l_info->a_connections)
    join(p_doc, circle(l_joint.first), circle(l_joint.second));
  auto l_neighbour = l_neighbours.begin();
  for (::component::DressedInfo::CircleRef const& l_free : l_info->a_freeCCs) {
    if (l_neighbour == l_neighbours.end()) break;
    if (*l_neighbour) join(p_doc, circle(l_free), *l_neighbour);
    ++l_neighbour;
  }
  if (l_label) {
    for (tw::PipingElementUD* const l_part : l_parts) l_label->addElement(l_part);
    l_label->refit(p_doc);
  }
  return true;
}

void ExplodeDressedComponent::run(bool) {
  hostkit::Doc& l_doc = get_doc();
  Chosen l_chosen;
  chooseDressedComponents(l_chosen);
  hostkit::DrawingOff const l_drawing(l_doc, true);
  std::set<ON_UUID> l_done;
  for (tw::ComponentUD* const l_chosenUD : l_chosen) {
    tw::ComponentUD* const l_instance =
        tw::ComponentUD::Get(l_chosenUD->duplicateAssembly(l_doc, &l_done)->get_owner());
    TW_ASSERT(l_instance);
    explode(*l_instance, l_doc);
  }
}

namespace {
ExplodeDressedComponent g_explodeDressedComponent("792AFFAD-EC8C-4BFE-8EB0-49FA24335301");
}  // namespace

}  // namespace commands
