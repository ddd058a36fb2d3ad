/*
 * Stores the data behind the text dots that label piping objects and pipelines. A pipeline label
 * holds one link for each element it covers. After a change, refit() compares the linked elements
 * with the connected network: it keeps or moves the dot if they agree, and otherwise calls
 * split(), which replaces the label by a new one per connected group. A link is taken off the
 * label's list before it is deleted, so the list holds no dangling pointer.
 */
#include "LabelUD.h"

#include <algorithm>
#include <set>

#include "ConnectionCircle.h"
#include "CreationOrder.h"
#include "PipingElementUD.h"
#include "TubewrightPlugIn.h"
#include "common/core/TW_error.h"
#include "hostkit/Doc.h"
#include "hostkit/Layer.h"
#include "on/Tolerance.h"

namespace tw {

namespace {

// Marks the text of a copied label, so "A" becomes "C_A" and a copy of that copy "C_C_A". An owner
// that is not a text dot is left alone.
void prefixDotText(UserData& p_data) {
  auto* const l_dot = dynamic_cast<CRhinoTextDot*>(p_data.get_owner());
  if (!l_dot) return;
  l_dot->SetTextString((ON_wString(L"C_") + l_dot->TextString()).Array());
}
}  // namespace

// ---- Object labels ---------------------------------------------------------------------------

const ON_ClassId ObjectLabelUD::m_ObjectLabelUD_class_id(
    "ObjectLabelUD", "UserData", &TubewrightPlugIn::CreateWhenLoaded<ObjectLabelUD>,
    &ObjectLabelUD::CopyTo, "1CAE66A5-B044-498F-9072-92DE19DB2D2C");
PF_OBJECT_IMPLEMENT_COMMON(ObjectLabelUD)

ObjectLabelUD::ObjectLabelUD() { m_userdata_uuid = m_ObjectLabelUD_class_id.Uuid(); }

ON_Object* ObjectLabelUD::DuplicateObject() const {
  ObjectLabelUD* const l_copy = new ObjectLabelUD;
  CopyTo(this, l_copy);
  return l_copy;
}

// Fails if either object is of another class. Copying an object onto itself succeeds and changes
// nothing.
bool ObjectLabelUD::CopyTo(ON_Object const* p_source, ON_Object* p_target) {
  ObjectLabelUD const* const l_source = Cast(p_source);
  ObjectLabelUD* const l_target = Cast(p_target);
  if (!l_source || !l_target) return false;
  if (l_source != l_target) {
    // Cleared before the copy, so the target does not keep pointing to the link it had.
    l_target->a_labelLink = nullptr;
    l_target->copyFrom(*l_source);
  }
  return true;
}

ObjectLabelUD* ObjectLabelUD::Get(CRhinoObject const* p_object) {
  if (!p_object) return nullptr;
  return Cast(p_object->GetGeometryUserData(m_ObjectLabelUD_class_id.Uuid()));
}

bool ObjectLabelUD::GetDescription(ON_wString& p_description) {
  p_description = L"Label Data";
  return true;
}

void ObjectLabelUD::onCopied() { prefixDotText(*this); }

// ---- Pipeline labels -------------------------------------------------------------------------

const ON_ClassId PipelineLabelUD::m_PipelineLabelUD_class_id(
    "PipelineLabelUD", "UserData", &TubewrightPlugIn::CreateWhenLoaded<PipelineLabelUD>,
    &PipelineLabelUD::CopyTo, "96D23EA4-E661-4D11-8683-F6EC8758E569");
PF_OBJECT_IMPLEMENT_COMMON(PipelineLabelUD)

ON_UUID const PipelineLabelUD::a_UserDataId =
    ON_UuidFromString("F2658BF2-85A2-487D-A67A-3B1F10542BD7");

// The data are registered under a_UserDataId and not under the class id, so Get() has to search
// with that same id.
PipelineLabelUD::PipelineLabelUD() { m_userdata_uuid = a_UserDataId; }

namespace {

CRhinoTextDot* newDot(ConnectionCircle const* p_anchor) {
  auto* const l_dot = new CRhinoTextDot;
  l_dot->SetTextString(L"???");
  l_dot->SetPoint(p_anchor->circle.center());
  ON_3dmObjectAttributes l_attributes = l_dot->Attributes();
  // Without this source the dot would not use the colour set on the next line.
  l_attributes.SetColorSource(ON::color_from_object);
  l_attributes.m_color = ON_Color(200, 0, 0);
  l_dot->ModifyAttributes(l_attributes, true, false);
  return l_dot;
}

}  // namespace

// The anchor must be a joined circle: its opposite supplies the second of the two elements the new
// label is linked to.
PipelineLabelUD::PipelineLabelUD(hostkit::Doc& p_doc, ConnectionCircle const* p_anchor)
    : UserData(p_doc.layer(p_anchor->layerIndex()), a_UserDataId, newDot(p_anchor)) {
  ConnectionCircle const* const l_partner = p_anchor->get_opposite();
  TW_ASSERT(l_partner);
  addElement(p_anchor->get_element());
  addElement(l_partner->get_element());
  p_doc.add(get_owner());
  set_owner(get_owner());
}

PipelineLabelUD* PipelineLabelUD::Get(CRhinoObject const* p_object) {
  if (!p_object) return nullptr;
  return Cast(p_object->GetGeometryUserData(a_UserDataId));
}

ON_Object* PipelineLabelUD::DuplicateObject() const {
  PipelineLabelUD* const l_copy = new PipelineLabelUD;
  CopyTo(this, l_copy);
  return l_copy;
}

bool PipelineLabelUD::CopyTo(ON_Object const* p_source, ON_Object* p_target) {
  PipelineLabelUD const* const l_source = Cast(p_source);
  PipelineLabelUD* const l_target = Cast(p_target);
  if (!l_source || !l_target) return false;
  if (l_source != l_target) l_target->copyFrom(*l_source);
  return true;
}

// The links belong to the source's elements, so a copied label starts with none.
void PipelineLabelUD::copyFrom(PipelineLabelUD const& p) {
  a_elementLinks.clear();
  UserData::copyFrom(p);
}

bool PipelineLabelUD::GetDescription(ON_wString& p_description) {
  p_description = L"Pipeline label Data";
  return true;
}

void PipelineLabelUD::onCopied() { prefixDotText(*this); }

void PipelineLabelUD::addElement(PipingElementUD* p_element) {
  // The unique_ptr owns the link until it has been attached to the label, and is released before
  // the link is joined to the element.
  std::unique_ptr<PLlabelLink> l_link(new PLlabelLink);
  l_link->attachTo(this);
  PLlabelLink* const l_raw = l_link.release();
  l_raw->link(p_element->get_pipelineLabelLink());
}

// Detaches the link without deleting it; split() and refit() delete it right after this call.
void PipelineLabelUD::removeElement(PLlabelLink* p_link) {
  a_elementLinks.remove(p_link);
  removeLink(p_link);
}

// Moves the dot to the first linked, unmarked circle of the first element. At least one element
// must be linked and must have such a circle.
void PipelineLabelUD::place() {
  TW_ASSERT(!a_elementLinks.empty());
  PipingElementUD* const l_first = a_elementLinks.front()->get_opposite()->get_assemblable();
  PipingElementUD::CCs const l_ccs = l_first->selectCCs(&isLinkedUnmarkedCircle);
  // clang-format off
  TW_ASSERT(!l_ccs.empty());
  // clang-format on
  auto* const l_dot = dynamic_cast<CRhinoTextDot*>(get_owner());
  TW_ASSERT(l_dot);
  l_dot->SetPoint(l_ccs.front()->circle.center());
}

// Replaces this label by one for each connected group of its elements that has two or more
// members.
void PipelineLabelUD::split(hostkit::Doc& p_doc) {
  std::set<PipingElementUD*> l_set;
  // removeElement() shortens the list on each pass, so the loop takes the front until nothing is
  // left. Links without an element are just dropped.
  while (!a_elementLinks.empty()) {
    PLlabelLink* const l_link = a_elementLinks.front();
    if (l_link->isLinked()) {
      auto* const l_element = static_cast<PLelementLink*>(l_link->unlink());
      l_set.insert(l_element->get_assemblable());
    }
    removeElement(l_link);
    delete l_link;
  }
  // From here on the code works with l_set and p_doc and no longer touches this label's members.
  p_doc.deleteObject(get_owner());
  // clang-format off
  TW_ASSERT(!l_set.empty());
  // clang-format on
  while (!l_set.empty()) {
    std::set<PipingElementUD*> l_neighbours;
    (*l_set.begin())->collectNetwork(l_neighbours);
    // clang-format off
    TW_ASSERT(!l_neighbours.empty());
    // clang-format on
    for (PipingElementUD* l_element : l_neighbours) {
      // Erasing a whole group at once makes the outer loop run once per group.
      std::size_t const l_status = l_set.erase(l_element);
      // clang-format off
      TW_ASSERT(l_status == 1);
      // clang-format on
    }
    // A single element has no joint to carry a label. If a and b are joined and c stands alone,
    // {a, b} gets a new label and c gets none.
    if (l_neighbours.size() < 2) continue;
    PipingElementUD* const l_first = *l_neighbours.begin();
    PipingElementUD::CCs const l_ccs = l_first->selectCCs(&isLinkedUnmarkedCircle);
    // clang-format off
    TW_ASSERT(!l_ccs.empty());
    // clang-format on
    auto* const l_label = new PipelineLabelUD(p_doc, l_ccs.front());
    // The constructor has already linked the two elements at the anchor. Those links are removed
    // so that the loop below links each element of the group exactly once.
    while (!l_label->a_elementLinks.empty()) {
      PLlabelLink* const l_link = l_label->a_elementLinks.front();
      l_link->unlink();
      l_label->removeElement(l_link);
      delete l_link;
    }
    for (PipingElementUD* l_element : l_neighbours) l_label->addElement(l_element);
    // Must follow addElement(), because place() starts from the first link.
    l_label->place();
  }
}

// Brings the label into line with the network after a change: it deletes the label, splits it,
// leaves it in place or moves it.
void PipelineLabelUD::refit(hostkit::Doc& p_doc) {
  std::set<PipingElementUD*> l_elements;
  for (PLlabelLink* l_link : a_elementLinks)
    if (l_link->isLinked()) l_elements.insert(l_link->get_opposite()->get_assemblable());
  if (l_elements.empty()) {
    // No element left: the label goes.
    while (!a_elementLinks.empty()) {
      PLlabelLink* const l_link = a_elementLinks.front();
      removeElement(l_link);
      delete l_link;
    }
    p_doc.deleteObject(get_owner());
    return;
  }
  std::set<PipingElementUD*> l_run;
  a_elementLinks.front()->get_opposite()->get_assemblable()->collectNetwork(l_run);
  bool l_joined = true;
  for (PipingElementUD* l_element : l_elements)
    l_joined = l_joined && l_run.count(l_element) &&
               !l_element->selectCCs(&isLinkedUnmarkedCircle).empty();
  // If every linked element lies in the run and the counts agree, both are the same set and the
  // label still fits.
  if (!l_joined || l_run.size() != l_elements.size()) {
    split(p_doc);
    return;
  }
  auto* const l_dot = dynamic_cast<CRhinoTextDot*>(get_owner());
  TW_ASSERT(l_dot);
  // A dot that still sits on one of the joints, within tolerance, keeps its place, so a refit does
  // not make it jump.
  for (PipingElementUD* l_element : l_elements)
    for (ConnectionCircle const* l_circle : l_element->selectCCs(&isLinkedUnmarkedCircle))
      if (l_circle->circle.center().DistanceTo(l_dot->Point()) <= on::Tolerance::Absolute()) return;
  // The first joint of the element made first.
  PipingElementUD const* const l_first =
      *std::min_element(l_elements.begin(), l_elements.end(),
                        [](PipingElementUD const* p_a, PipingElementUD const* p_b) {
                          // The set is ordered by pointer, so comparing owners by creation gives a
                          // choice that does not depend on addresses.
                          return ByCreation()(p_a->get_owner(), p_b->get_owner());
                        });
  l_dot->SetPoint(l_first->selectCCs(&isLinkedUnmarkedCircle).front()->circle.center());
}

}  // namespace tw
