#include "ObjectLinks.h"

#include <exception>
#include <memory>
#include <string>

#include "ConnectionCircle.h"
#include "LabelUD.h"
#include "PipingElementUD.h"
#include "assembling/ObjectLinkClassId.h"
#include "common/core/Translation.h"

namespace tw {

namespace {

// A link read into an owner of another kind than its class takes (a damaged record).
struct WrongOwner : std::exception {};
TW_error::TextOf<WrongOwner> const g_wrongOwnerText{[](WrongOwner const&) {
  return std::wstring(L"A link is attached to an object of another kind.");
}};

// The owner the callback was given: null when the end's owner is of another class.
template <class O>
O& ownerOf(O* p) {
  if (!p) throw WrongOwner();
  return *p;
}

}  // namespace

// The owners' side of each link class's attach callback. An owner of another kind is refused
// before it is told: the reader of the record drops the record.
struct LinkAttach {
  static void Install() {
    OLlabelLink::a_AttachCallback = [](ObjectLabelUD* p_owner, OLlabelLink* p_link) {
      ownerOf(p_owner).a_labelLink = p_link;
    };
    OLelementLink::a_AttachCallback = [](PipingElementUD* p_owner, OLelementLink* p_link) {
      ownerOf(p_owner).a_objectLabelLink = p_link;
    };
    ConnectionCircle::Base::a_AttachCallback = [](PipingElementUD* p_owner,
                                                  ConnectionCircle::Base* p_link) {
      ownerOf(p_owner).a_ccs.push_back(static_cast<ConnectionCircle*>(p_link));
    };
    PLelementLink::a_AttachCallback = [](PipingElementUD* p_owner, PLelementLink* p_link) {
      ownerOf(p_owner).a_pipelineLabelLink = p_link;
    };
    PLlabelLink::a_AttachCallback = [](PipelineLabelUD* p_owner, PLlabelLink* p_link) {
      ownerOf(p_owner).a_elementLinks.push_back(p_link);
    };
  }
};

namespace {

struct ClassIds {
  std::unique_ptr<assembling::ObjectLinkClassId> a_ids[5];
};

ClassIds& classIds() {
  static ClassIds s_ids;
  return s_ids;
}

template <class L>
void registerId(int p_id) {
  classIds().a_ids[p_id - 1].reset(new assembling::ConcreteObjectLinkClassId<L>(p_id));
}

}  // namespace

void registerLinkClassIds() {
  // Here rather than in a static initialiser: the callbacks are template statics, whose own
  // initialisation is not ordered with the library's.
  LinkAttach::Install();
  registerId<OLlabelLink>(1);
  registerId<OLelementLink>(2);
  registerId<ConnectionCircle>(3);
  registerId<PLelementLink>(4);
  registerId<PLlabelLink>(5);
}

void releaseLinkClassIds() {
  for (auto& l_id : classIds().a_ids) l_id.reset();
}

}  // namespace tw
