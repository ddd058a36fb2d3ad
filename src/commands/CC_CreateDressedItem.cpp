// TW_CC_CreateDressedItem: a group of joined placed components becomes one dressed catalog
// component: a main component and its dressing, in the main component's catalog frame, its
// circles those not joined inside the group. The group is replaced by an instance of the new
// item joined to the same neighbours; the other sizes that the parts' families allow are added
// to the same family; the catalog is saved.
#include <iterator>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <platform/rhino.h>

#include "CCpicker.h"
#include "CatalogItemCreator.h"
#include "ComponentUD.h"
#include "ConnectCircles.h"
#include "ConnectionCircle.h"
#include "DressingTree.h"
#include "PipingObjectIterator.h"
#include "SaveCatalog.h"
#include "ScriptCommand.h"
#include "TransformationMatcher.h"
#include "blocksCleanup.h"
#include "commands/Names.h"
#include "common/core/TW_error.h"
#include "component/Catalog.h"
#include "component/Component.h"
#include "component/DressedInfo.h"
#include "component/Family.h"
#include "component/Model.h"
#include "component/io/Transaction.h"
#include "hostkit/Command.h"
#include "hostkit/Doc.h"
#include "hostkit/ScriptCommand.h"
#include "hostkit/alert.h"
#include "on/Uuid.h"

namespace commands {

namespace {

// Ordered by address, so the order means nothing in itself, but it is stable during a run. The
// part numbers in the dressed info are positions in this order.
typedef std::set<tw::ComponentUD const*> WorkingSet;

// Never returns: callers rely on the exception and go on without a check of their own.
void fail(wchar_t const* p_message) {
  hostkit::alert(p_message);
  throw hostkit::CommandException(CRhinoCommand::failure);
}

wchar_t const g_notConnected[] = L"The selected component set must be a connected set.";

// The circles of the members' networks that the working set's members carry; the hovered one's
// object alone is drawn.
class MainPicker : public tw::CCpicker {
 public:
  // The filter holds the set by reference, so the set must outlive the picker. An element that is
  // not a component casts to null, which the set does not contain.
  MainPicker(hostkit::Doc& p_doc, WorkingSet const& p_set)
      : tw::CCpicker(
            p_doc, true, 8, [](tw::ConnectionCircle const*) { return true; },
            [&p_set](tw::PipingElementUD const* p) {
              return p_set.count(dynamic_cast<tw::ComponentUD const*>(p)) != 0;
            },
            true) {
    a_drawWholePipeline = false;
  }
  ~MainPicker() override = default;
};

// The members and every component joined to them, directly or through other components.
void completeConnectedSet(WorkingSet& p_set) {
  // Circles of members whose joints are still to be followed. Starting from A in a chain A-B-C,
  // A's circle leads to B, whose other circle is queued and leads to C.
  std::set<tw::ConnectionCircle const*> l_pending;
  for (tw::ComponentUD const* const l_member : p_set)
    for (tw::ConnectionCircle const* const l_circle : l_member->ccs()) l_pending.insert(l_circle);
  while (!l_pending.empty()) {
    tw::ConnectionCircle const* const l_circle = *l_pending.begin();
    l_pending.erase(l_pending.begin());
    tw::ConnectionCircle const* const l_far = l_circle->get_opposite();
    if (!l_far) continue;
    auto const* const l_other = dynamic_cast<tw::ComponentUD const*>(l_far->get_element());
    // A joint to something other than a component, such as a pipe, ends the search in that
    // direction.
    if (!l_other) continue;
    // Only members' circles are queued, so a far circle found here belongs to a member already.
    // Taking it out saves following the same joint from its other side.
    if (l_pending.erase(l_far)) continue;
    if (!p_set.insert(l_other).second) continue;
    // The circle through which the component was reached is left out, as its joint has just been
    // followed.
    for (tw::ConnectionCircle const* const l_next : l_other->ccs())
      if (l_next != l_far) l_pending.insert(l_next);
  }
}

// Whether some joint links two members of the set.
bool hasInnerJoint(WorkingSet const& p_set) {
  for (tw::ComponentUD const* const l_member : p_set)
    for (tw::ConnectionCircle const* const l_circle : l_member->ccs())
      if (tw::ConnectionCircle const* const l_far = l_circle->get_opposite())
        if (p_set.count(dynamic_cast<tw::ComponentUD const*>(l_far->get_element()))) return true;
  return false;
}

// "Valves/Gate" gives "Valves/Dressed-Gate", "Gate" gives "Dressed-Gate".
std::wstring defaultName(::component::Component const* p) {
  TW_ASSERT(p);
  std::wstring const& l_name = p->get_name();
  std::size_t const l_cut = l_name.find_last_of(L"/\\");
  if (l_cut == std::wstring::npos) return L"Dressed-" + l_name;
  return l_name.substr(0, l_cut) + L"/Dressed-" + l_name.substr(l_cut + 1);
}

tw::ConnectionCircle* circleAt(tw::PipingElementUD const& p, int p_index) {
  tw::PipingElementUD::HeldCCs const& l_ccs = p.ccs();
  // Checked as a signed number first, since a negative index would become a huge one in the cast.
  TW_ASSERT(p_index >= 0 && static_cast<std::size_t>(p_index) < l_ccs.size());
  return l_ccs[static_cast<std::size_t>(p_index)];
}

// The part's network replaced by duplicates (once per run), the part's copy disconnected, made
// a plain block instance, moved into the main component's catalog frame and selected.
void moveToCatalogFrame(tw::ComponentUD const& p_part, std::set<ON_UUID>& p_ids,
                        hostkit::Doc& p_doc, ON_Xform const& p_toCatalog) {
  // The same id set goes into each call of a run, so that a network shared by several parts is
  // duplicated once and not again for each part.
  tw::UserData* const l_copy =
      const_cast<tw::ComponentUD&>(p_part).duplicateAssembly(p_doc, &p_ids);
  auto* const l_element = dynamic_cast<tw::PipingElementUD*>(l_copy);
  TW_ASSERT(l_element);
  // Joints are cut while the copy still has its piping data, which detach() then takes off.
  for (tw::ConnectionCircle* const l_circle : l_element->get_ccs())
    if (l_circle->isLinked()) l_circle->disconnect(p_doc);
  CRhinoObject* const l_object = l_copy->detach();
  CRhinoObject* const l_moved = p_doc.transform(l_object, p_toCatalog, true);
  // Applied to the object that transform() returned. The moved parts stay selected together, and
  // the later delete command acts on that selection.
  int const l_status = l_moved->Select(true, true, true, false);
  TW_ASSERT(l_status != 0);
}

// The sizes of a variant, for the alert that names it.
std::wstring sizesText(dressing::Keys const& p_keys) {
  std::wstring l_text;
  for (nominalSize::Key const& l_key : p_keys)
    l_text += (l_text.empty() ? L"" : L"-") + l_key.toWString();
  return l_text;
}

}  // namespace

class CC_CreateDressedItem : public tw::CatalogItemCreator, public tw::ScriptCommand {
 public:
  CC_CreateDressedItem()
      : tw::ScriptCommand("AE45742E-B92D-476F-AF04-D2775C88EB16", names::CC_CreateDressedItem) {}
  ~CC_CreateDressedItem() override = default;

 private:
  void run(bool p_scripted) override;
  // Fills the working set with the dressing parts and returns the main component.
  tw::ComponentUD const* selectDressedSet(WorkingSet& p_set);
  static std::wstring dressedFamilyName(::component::Component const* p, bool p_scripted);
};

// Takes the selected components, adds those joined to them, checks that they form one group and
// finds the main one. The result is no longer in the set, because the dressed info takes the main
// component and its dressing separately.
tw::ComponentUD const* CC_CreateDressedItem::selectDressedSet(WorkingSet& p_set) {
  hostkit::Doc& l_doc = get_doc();
  p_set.clear();
  for (tw::PipingObjectIt<tw::ComponentUD> l_it(1); l_it.get_object(); l_it.next())
    p_set.insert(l_it.get_ud());
  if (p_set.empty()) fail(L"You must select a component set before running this command.");
  // Decided before the set is completed: a single selected component is the main one, even if many
  // others are joined to it.
  tw::ComponentUD const* l_main = p_set.size() == 1 ? *p_set.begin() : nullptr;
  completeConnectedSet(p_set);
  // Grows a second set from one member. If it ends up smaller, some members cannot be reached: A
  // and B selected without a joint between them give a set of two but a probe of one.
  WorkingSet l_probe{*p_set.begin()};
  completeConnectedSet(l_probe);
  // A group without any joint between its members makes no dressed component either.
  if (l_probe.size() < p_set.size() || !hasInnerJoint(p_set)) fail(g_notConnected);
  if (!l_main) {
    MainPicker l_picker(l_doc, p_set);
    l_doc.unselectAll();
    TW_ASSERT(l_picker.hasCandidates());
    switch (l_picker.pick(L"Select the main component")) {
      case 0:
        throw hostkit::CommandException(CRhinoCommand::cancel);
      case 4:
        l_main = dynamic_cast<tw::ComponentUD const*>(l_picker.get_selected()->get_element());
        TW_ASSERT(l_main);
        break;
      default:
        TW_FAIL();
    }
  }
  p_set.erase(l_main);
  return l_main;
}

std::wstring CC_CreateDressedItem::dressedFamilyName(::component::Component const* p,
                                                     bool p_scripted) {
  std::wstring l_name = defaultName(p);
  askName(l_name, p_scripted);
  return l_name;
}

// Works in a fixed order: describe the group and its neighbours, check the name, move copies into
// the catalog frame, export them, place the new item, then add the other sizes. The checks come
// first because the later steps change the document.
void CC_CreateDressedItem::run(bool p_scripted) {
  hostkit::Doc& l_doc = get_doc();
  if (!p_scripted) tw::component::Catalog::AlertIfInactive();
  WorkingSet l_set;
  tw::ComponentUD const* const l_main = selectDressedSet(l_set);
  tw::blocksCleanup(l_doc);
  std::unique_ptr<::component::DressedInfo> const l_info(
      tw::component::Model::BuildDressedInfo(*l_main, l_set));
  TW_ASSERT(l_info);

  // The circle outside the group that each free circle is joined to.
  std::vector<tw::ComponentUD const*> const l_parts(l_set.begin(), l_set.end());
  // One entry per free circle, in the order of a_freeCCs. A circle without a neighbour gives null,
  // which keeps the places of those after it.
  std::vector<tw::ConnectionCircle const*> l_outside;
  for (::component::DressedInfo::CircleRef const& l_free : l_info->a_freeCCs) {
    // Part numbers run over l_parts, and the number just past the end means the main component:
    // with three parts, 0 to 2 are dressing and 3 is the main one.
    tw::ComponentUD const* const l_part = static_cast<std::size_t>(l_free.first) == l_parts.size()
                                              ? l_main
                                              : l_parts.at(static_cast<std::size_t>(l_free.first));
    l_outside.push_back(circleAt(*l_part, l_free.second)->get_opposite());
  }

  std::wstring const l_name = dressedFamilyName(l_main->get_component(), p_scripted);
  CatalogRollback l_rollback(l_name);
  // Destroyed first: its files undone before the rollback takes the components out.
  tw::component::io::Transaction l_transaction;
  ::component::Family* const l_family = ::component::Family::Get_Instance(l_name);
  std::list<boost::shared_ptr<nominalSize::Circle>> const l_circles = l_info->circles();
  ::component::Component::Circles const l_circleVector(l_circles.begin(), l_circles.end());
  // Tested before any object is touched, so the user can retry with another name on an unchanged
  // group.
  if (l_family->has_item(::component::Component::Compute_nds(l_circleVector),
                         ::component::Family::AsterKey(
                             ::component::Component::Compute_asterData(l_circleVector).aster))) {
    hostkit::alert((L"Family " + l_name + L" has already a component with same ends.\n\n" +
                    L"Please retry with another name.")
                       .c_str());
    return;
  }

  hostkit::DrawingOff const l_drawing(l_doc, true);
  // The main component's placement, used twice: inverted to bring the group into the catalog
  // frame, and as it is to place the new item. If the main component was shifted by 5 along x, a
  // part at x = 7 goes to x = 2.
  ON_Xform const l_x = tw::component::Model::Get_InstanceXform(*l_main);
  ON_Xform const l_toCatalog = l_x.Inverse();
  // Read now, as the main component is gone by the time the new instance needs its layer.
  int const l_layer = l_main->get_owner()->Attributes().m_layer_index;
  l_doc.unselectAll();
  std::set<ON_UUID> l_ids;
  moveToCatalogFrame(*l_main, l_ids, l_doc, l_toCatalog);
  for (tw::ComponentUD const* const l_part : l_parts)
    moveToCatalogFrame(*l_part, l_ids, l_doc, l_toCatalog);

  ExtendAnswers l_answers;
  // Makes the catalog component for the group and later for each further size. One that already
  // exists ends the whole command, not just that size.
  auto const create = [&](::component::DressedInfo const& p_info) {
    ::component::Component* l_component = nullptr;
    try {
      l_component = new ::component::Component(l_family, p_info.circles(), p_info,
                                               l_doc.modelUnits(), on::Uuid::Create());
    } catch (::component::ComponentAlreadyExisting const&) {
      hostkit::alert((L"Family " + l_name + L" has already a component with same ends.").c_str());
      throw hostkit::CommandException(CRhinoCommand::failure);
    }
    // Registered before the extension step, so that an exception there still finds the component
    // on the rollback's list.
    l_rollback.filed(l_component);
    offerExtends(*l_component, &l_answers);
    return l_component;
  };
  ::component::Component* const l_component = create(*l_info);
  tw::component::Model::Export(*l_component, l_doc, true);
  // The moved copies have served their purpose once exported. The import then brings the group
  // back as a single definition.
  hostkit::ScriptCommand::Run_delete();
  tw::component::Model::Import(*l_component, l_doc);

  CRhinoObject* const l_new =
      tw::component::Model::AddInstance(*l_component, l_doc, l_x, true, l_layer);
  tw::ComponentUD* const l_newUD = tw::ComponentUD::Get(l_new);
  TW_ASSERT(l_newUD);
  // New circles and old neighbours are matched by position, so the new component must list its
  // circles in the order of a_freeCCs.
  auto l_link = l_outside.begin();
  for (tw::ConnectionCircle* const l_circle : l_newUD->get_ccs()) {
    if (l_link == l_outside.end()) break;
    if (*l_link) {
      // The recorded pointer dates from before the networks were replaced by duplicates, so the
      // circle is looked up again in the document.
      tw::ConnectionCircle* const l_neighbour = (*l_link)->lookup(l_doc);
      TW_ASSERT(l_neighbour);
      try {
        tw::connectCircles(l_doc, l_circle, l_neighbour, false);
      } catch (tw::ImpossibleConnectionException const&) {
        // Its message box has been shown.
        throw hostkit::CommandException(CRhinoCommand::failure);
      }
    }
    ++l_link;
  }

  boost::shared_ptr<dressing::CompositeComponent> const l_tree = tw::buildDressingTree(*l_info);
  dressing::Sibling l_variants = *l_tree->variants();
  // The size of the group itself is in the catalog already; left in, it would make create() fail.
  // The erase works on a copy of the variants.
  l_variants.erase(l_tree->a_keys);
  for (auto const& l_entry : l_variants) {
    auto const l_variant =
        boost::dynamic_pointer_cast<dressing::CompositeComponent>(l_entry.second);
    TW_ASSERT(l_variant);
    ::component::DressedInfo l_variantInfo;
    // A size that cannot be laid out is reported and skipped, and the others are still added.
    try {
      l_variantInfo = tw::buildVariantInfo(*l_tree, *l_variant, *l_info);
    } catch (TW_error::TW_Exception const&) {
      hostkit::alert((L"The size " + sizesText(l_entry.first) + L" of " + l_name +
                      L" could not be placed; it is not added.")
                         .c_str());
      continue;
    }
    ::component::Component* const l_sized = create(l_variantInfo);
    // Keeps anything selected earlier away from the delete command below. The pieces of a variant
    // are inserted only to be exported, and no instance of it is placed.
    l_doc.unselectAll();
    tw::component::Model::InsertDressing(l_variantInfo, l_doc);
    tw::component::Model::Export(*l_sized, l_doc, true);
    hostkit::ScriptCommand::Run_delete();
  }
  saveCatalogOrFail(l_transaction);
  // Comes after the save, so an exception while saving still takes the new components out of the
  // catalog.
  l_rollback.done();
}

namespace {
CC_CreateDressedItem g_createDressedItem;
}  // namespace

}  // namespace commands
