/*
 * Stretches piping elements by keeping one circle of each fixed and moving the others, then
 * replaces each element and restores its joins. setParams records the circles, their partners and
 * the neighbours behind them; the shared roll chooses the fixed circle. prepare duplicates the
 * objects, cuts the joins and moves the neighbours, and commit then swaps old objects for new ones
 * and joins the ends again. Objects are replaced on the way, so circles are remembered by owner id
 * and index and their pointers fetched anew.
 */
#include "ElbowOrPipeStretchPicker.h"

#include <algorithm>

#include <boost/optional.hpp>

#include <platform/host/selection_color.h>

#include "ConnectCircles.h"
#include "ConnectionCircle.h"
#include "PipingElementUD.h"
#include "common/core/TW_error.h"
#include "hostkit/Doc.h"
#include "info/PipingTypeInfo.h"
#include "pick/DisplayPipeline.h"

namespace tw {

namespace {

// A circle that is not found gives the size of the list, which circleAt refuses by its range
// assertion.
int indexOf(ConnectionCircle const* p) {
  PipingElementUD::HeldCCs const& l_ccs = p->get_element()->ccs();
  return static_cast<int>(std::find(l_ccs.begin(), l_ccs.end(), p) - l_ccs.begin());
}

// The circle of that index on the object that now bears the id.
ConnectionCircle* circleAt(hostkit::Doc& p_doc, ON_UUID const& p_id, int p_index) {
  PipingElementUD* const l_neighbourData = PipingElementUD::Get(p_doc.lookup(p_id));
  TW_ASSERT(l_neighbourData);
  TW_ASSERT(p_index >= 0 && static_cast<std::size_t>(p_index) < l_neighbourData->ccs().size());
  return l_neighbourData->ccs()[static_cast<std::size_t>(p_index)];
}

// Joins a circle info's former partner to the target circle.
void rejoin(hostkit::Doc& p_doc, ElbowOrPipeStretchPicker::Context::CcInfo& p_info,
            bool p_neighboursTransformed, ConnectionCircle* p_target) {
  if (!p_info.a_opposite) return;
  // The partner is looked up at the moment of joining, so the pointer held until now need not be
  // valid.
  p_info.a_opposite = circleAt(p_doc, p_info.a_oppositeOwnerId, p_info.a_oppositeIndex);
  ConnectionCircle* const l_cc = p_target;
  // clang-format off
  TW_ASSERT(!l_cc->isLinked());
  TW_ASSERT(!p_info.a_opposite->isLinked());
  // clang-format on
  try {
    // The join must succeed without yielding a new pair of circles. An impossible one is passed on
    // to the caller when the neighbours stayed in place; if they moved along with the end, it
    // breaks an assertion instead.
    boost::optional<CirclePair> const l_newCCs =
        connectCircles(p_doc, p_info.a_opposite, l_cc, false);
    // clang-format off
    TW_ASSERT(!l_newCCs);
    // clang-format on
  } catch (ImpossibleConnectionException const&) {
    // clang-format off
    TW_ASSERT(!p_neighboursTransformed);
    // clang-format on
    throw;
  }
}

}  // namespace

// ---- Context ----

ElbowOrPipeStretchPicker::Context::CcInfo::CcInfo(CircleParam const& p)
    : a_cc(p.a_cc),
      a_index(0),
      a_ownerId(ON_nil_uuid),
      a_opposite(nullptr),
      a_oppositeIndex(-1),
      a_oppositeOwnerId(ON_nil_uuid),
      a_neighbours(p.a_neighbours) {
  TW_ASSERT(a_cc);
  a_index = indexOf(a_cc);
  a_ownerId = a_cc->get_element()->get_ownerId();
  // An unlinked circle keeps a null partner, index -1 and the nil id, and later steps skip it by
  // testing a_opposite.
  if (a_cc->isLinked()) {
    a_opposite = a_cc->get_opposite();
    TW_ASSERT(a_opposite);
    a_oppositeIndex = indexOf(a_opposite);
    a_oppositeOwnerId = a_opposite->get_element()->get_ownerId();
  }
  a_circle = a_cc->circle;
  // drawPreview shows this flipped circle, while commit builds from a_cc->circle.
  a_circle.flip();
}

ElbowOrPipeStretchPicker::Context::ItemInfo::ItemInfo(unsigned short const& p_roll,
                                                      ItemParam const& p_param)
    : a_objectId(ON_nil_uuid), a_roll(p_roll) {
  // Unchanged circles come first, so with a roll of 0 the fixed circle is one of them. At least
  // one is required, since a_object is taken from them and asserted below, and they must all
  // belong to one object.
  for (CircleParam const& l_p : p_param.a_unchanged) {
    a_circles.emplace_back(l_p);
    if (!a_object) a_object = l_p.a_cc->get_element()->get_owner();
    TW_ASSERT(a_object == l_p.a_cc->get_element()->get_owner());
  }
  for (CircleParam const& l_p : p_param.a_moved) a_circles.emplace_back(l_p);
  TW_ASSERT(a_object);
  a_objectId = a_object->Attributes().m_uuid;
}

ElbowOrPipeStretchPicker::Context::ItemInfo::~ItemInfo() = default;

ElbowOrPipeStretchPicker::Context::CcInfo& ElbowOrPipeStretchPicker::Context::ItemInfo::fixed() {
  TW_ASSERT(!a_circles.empty());
  // The roll picks the circles in turn: with two of them, rolls 0, 1 and 2 give the first, the
  // second and the first again.
  return *std::next(a_circles.begin(), static_cast<long>(a_roll % a_circles.size()));
}

ElbowOrPipeStretchPicker::Context::CcInfo const&
ElbowOrPipeStretchPicker::Context::ItemInfo::fixed() const {
  return const_cast<ItemInfo*>(this)->fixed();
}

std::vector<ElbowOrPipeStretchPicker::Context::CcInfo*>
ElbowOrPipeStretchPicker::Context::ItemInfo::transformed() {
  // Compared by address, as the result points into a_circles; it holds while that list and the
  // roll stay the same.
  CcInfo* const l_fixed = &fixed();
  std::vector<CcInfo*> l_return;
  for (CcInfo& l_info : a_circles)
    if (&l_info != l_fixed) l_return.push_back(&l_info);
  return l_return;
}

nominalSize::Circle const& ElbowOrPipeStretchPicker::Context::ItemInfo::movingCircle() {
  std::vector<CcInfo*> const p = transformed();
  TW_ASSERT(p.size() == 1);
  return p.front()->a_cc->circle;
}

ElbowOrPipeStretchPicker::Context::~Context() = default;

void ElbowOrPipeStretchPicker::Context::duplicateObjects(hostkit::Doc& p_doc) {
  TW_ASSERT(!a_itemInfos.empty());
  // Goes through the first circle of the first item alone. Circle and object pointers held by the
  // context count as stale until refreshObjects has run.
  a_itemInfos.front()->a_circles.front().a_cc->duplicateOwner(p_doc);
}

void ElbowOrPipeStretchPicker::Context::refreshObjects(hostkit::Doc& p_doc) {
  for (std::unique_ptr<ItemInfo>& l_item : a_itemInfos) {
    for (CcInfo& l_info : l_item->a_circles) {
      // Relies on the replacing objects bearing the same ids and keeping their circles in the same
      // order.
      l_info.a_cc = circleAt(p_doc, l_info.a_ownerId, l_info.a_index);
      if (l_info.a_opposite)
        l_info.a_opposite = circleAt(p_doc, l_info.a_oppositeOwnerId, l_info.a_oppositeIndex);
    }
    l_item->a_object = p_doc.lookup(l_item->a_objectId);
    TW_ASSERT(l_item->a_object);
  }
}

void ElbowOrPipeStretchPicker::Context::setParams(std::list<ItemParam> const& p_params) {
  a_neighboursTransformed = true;
  TW_ASSERT(!p_params.empty());
  TW_ASSERT(a_itemInfos.empty());
  for (ItemParam const& l_param : p_params) newItemInfo(l_param);
}

void ElbowOrPipeStretchPicker::Context::newItemInfo(ItemParam const& p_param) {
  a_itemInfos.push_back(std::make_unique<ItemInfo>(a_roll, p_param));
}

// ---- PickingData ----

void ElbowOrPipeStretchPicker::PickingData::drawChange(pick::DisplayPipeline& p_pipeline,
                                                       ON_3dPoint const&, ON_3dPoint const&) {
  pick::DisplayPipeline::ColorScope const l_scope(p_pipeline, ON_Color(0, 12, 200));
  for (std::unique_ptr<Context::ItemInfo>& l_item : context().a_itemInfos)
    for (Context::CcInfo* l_info : l_item->transformed()) {
      // Circles without neighbours are passed over, and so are ids that lead to no object. The
      // neighbours are only drawn through the transform; prepare is what moves them.
      if (!l_info->a_neighbours) continue;
      for (ON_UUID const& l_id : *l_info->a_neighbours)
        if (CRhinoObject const* const l_object = a_doc.lookup(l_id))
          p_pipeline.pipeline().DrawObject(l_object, a_xform);
    }
}

// commit wants one entry per item, in item order, with null for an item that leaves no object, so
// this empty list only fits a context without items.
std::vector<CRhinoObject*> ElbowOrPipeStretchPicker::PickingData::newObjects(hostkit::Doc&) {
  return {};
}

// ---- ElbowOrPipeStretchPicker ----

ElbowOrPipeStretchPicker::ElbowOrPipeStretchPicker(hostkit::Doc& p_doc,
                                                   std::unique_ptr<Context> p_context,
                                                   std::unique_ptr<PickingData> p_pickingData)
    : PipelineChangePicker(p_doc, std::move(p_context), std::move(p_pickingData)),
      a_rollOption([this] { roll(); }, L"Roll") {
  a_rollOption.attachTo(this);
}

ElbowOrPipeStretchPicker::~ElbowOrPipeStretchPicker() = default;

void ElbowOrPipeStretchPicker::roll() { ++stretchContext().a_roll; }

void ElbowOrPipeStretchPicker::pickFromCircle(std::list<ConnectionCircle*> const& p_ccs) {
  TW_ASSERT(p_ccs.size() == 1);
  Context& l_context = stretchContext();
  TW_ASSERT(l_context.a_itemInfos.size() == 1);
  Context::ItemInfo& l_item = *l_context.a_itemInfos.front();
  // Guards the loop below, which would never end if no circle of the item were the picked one.
  TW_ASSERT(std::any_of(l_item.a_circles.begin(), l_item.a_circles.end(),
                        [&](Context::CcInfo const& p) { return p.a_cc == p_ccs.front(); }));
  while (l_item.fixed().a_cc != p_ccs.front()) roll();
  clearOptions();
}

// Order matters: pointers are refreshed before the joins are cut, and the joins are cut before
// anything moves. a_opposite stays set after the cut and so tells commit which ends to join again.
void ElbowOrPipeStretchPicker::prepare(hostkit::Doc& p_doc) {
  Context& l_context = stretchContext();
  l_context.duplicateObjects(p_doc);
  l_context.refreshObjects(p_doc);
  ON_Xform const& l_xform = static_cast<PickingData&>(pickingData()).a_xform;
  // Cut every join of the items.
  for (std::unique_ptr<Context::ItemInfo>& l_item : l_context.a_itemInfos)
    for (Context::CcInfo& l_info : l_item->a_circles)
      if (l_info.a_opposite) l_info.a_opposite->disconnect(p_doc);
  // Move what hangs behind the moving ends.
  if (l_context.a_neighboursTransformed)
    for (std::unique_ptr<Context::ItemInfo>& l_item : l_context.a_itemInfos)
      for (Context::CcInfo* l_info : l_item->transformed()) {
        if (!l_info->a_neighbours) continue;
        for (ON_UUID const& l_id : *l_info->a_neighbours) {
          CRhinoObject* const l_new = p_doc.transform(p_doc.lookup(l_id), l_xform, true);
          TW_ASSERT(l_new);
          // The user data has to name the new object as its owner, not the one it replaced.
          if (PipingElementUD* const l_moved = PipingElementUD::Get(l_new))
            l_moved->set_owner(l_new);
        }
      }
  // Partners may sit on neighbours that were just transformed, so their pointers are fetched
  // again.
  for (std::unique_ptr<Context::ItemInfo>& l_item : l_context.a_itemInfos)
    for (Context::CcInfo& l_info : l_item->a_circles)
      if (l_info.a_opposite)
        l_info.a_opposite = circleAt(p_doc, l_info.a_oppositeOwnerId, l_info.a_oppositeIndex);
}

void ElbowOrPipeStretchPicker::commit(hostkit::Doc& p_doc) {
  Context& l_context = stretchContext();
  PickingData& l_data = static_cast<PickingData&>(pickingData());
  std::vector<CRhinoObject*> const p_newObjects = l_data.newObjects(p_doc);
  TW_ASSERT(p_newObjects.size() == l_context.a_itemInfos.size());
  auto l_new = p_newObjects.begin();
  for (std::unique_ptr<Context::ItemInfo>& l_item : l_context.a_itemInfos) {
    CRhinoObject* const l_object = *l_new++;
    PipingElementUD const* const l_old = PipingElementUD::Get(l_item->a_object);
    TW_ASSERT(l_old);
    // Info and layer are taken before the old object is deleted, for use in the element created in
    // its place.
    std::unique_ptr<info::PipingTypeInfo> const l_info(l_old->newInfo());
    int const l_layer = l_item->a_object->Attributes().m_layer_index;
    p_doc.deleteObject(l_item->a_object);
    l_item->a_object = nullptr;
    std::vector<Context::CcInfo*> const l_transformed = l_item->transformed();
    Context::CcInfo& l_fixed = l_item->fixed();
    if (l_object) {
      TW_ASSERT(l_info);
      nominalSize::Circle l_moving = l_item->movingCircle();
      l_moving.transform(l_data.a_xform);
      // The fixed circle goes first and the moving one second; the rejoins below count on finding
      // them at the front and back of ccs().
      PipingElementUD* const l_element = PipingElementUD::Create(
          p_doc, *l_info, l_object, PipingElementUD::Circles{l_fixed.a_cc->circle, l_moving},
          l_layer);
      TW_ASSERT(l_element);
      rejoin(p_doc, l_fixed, l_context.a_neighboursTransformed, l_element->ccs().front());
      for (Context::CcInfo* l_info : l_transformed)
        rejoin(p_doc, *l_info, l_context.a_neighboursTransformed, l_element->ccs().back());
      continue;
    }
    // clang-format off
    TW_ASSERT(l_transformed.size() == 1);
    // clang-format on
    Context::CcInfo& l_moving = *l_transformed.front();
    // No object came for this item, so its two former partners are joined directly; if either end
    // was free, there is nothing to join.
    if (!l_fixed.a_opposite || !l_moving.a_opposite) continue;
    ConnectionCircle* const l_first =
        circleAt(p_doc, l_fixed.a_oppositeOwnerId, l_fixed.a_oppositeIndex);
    ConnectionCircle* const l_second =
        circleAt(p_doc, l_moving.a_oppositeOwnerId, l_moving.a_oppositeIndex);
    try {
      connectCircles(p_doc, l_first, l_second, false);
    } catch (ImpossibleConnectionException const&) {
      TW_FAIL();
    }
  }
}

void ElbowOrPipeStretchPicker::drawPreview(pick::DisplayPipeline& p_pipeline) {
  pick::DisplayPipeline::ColorScope const l_scope(p_pipeline, RhinoSelectedObjectColor(), 5);
  for (std::unique_ptr<Context::ItemInfo>& l_item : stretchContext().a_itemInfos) {
    // commit nulls a_object when it deletes the old object, and from then on the circles are drawn
    // alone.
    if (l_item->a_object) p_pipeline.pipeline().DrawObject(l_item->a_object);
    for (Context::CcInfo const& l_info : l_item->a_circles)
      p_pipeline.viewport().DrawCircle(l_info.a_circle.onCircle());
  }
}

}  // namespace tw
