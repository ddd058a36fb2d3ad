#include "ObjectLinks.h"

#include <memory>

#include "ConnectionCircle.h"
#include "LabelUD.h"
#include "PipingElementUD.h"
#include "assembling/ObjectLinkClassId.h"

namespace tw {

// The owners' side of each link class's attach callback.
struct LinkAttach {
  static void Install() {
    OLlabelLink::a_AttachCallback = [](ObjectLabelUD* p_owner, OLlabelLink* p_link) {
      p_owner->a_labelLink = p_link;
    };
    OLelementLink::a_AttachCallback = [](PipingElementUD* p_owner, OLelementLink* p_link) {
      p_owner->a_objectLabelLink = p_link;
    };
    ConnectionCircle::Base::a_AttachCallback = [](PipingElementUD* p_owner,
                                                  ConnectionCircle::Base* p_link) {
      p_owner->a_ccs.push_back(static_cast<ConnectionCircle*>(p_link));
    };
    PLelementLink::a_AttachCallback = [](PipingElementUD* p_owner, PLelementLink* p_link) {
      p_owner->a_pipelineLabelLink = p_link;
    };
    PLlabelLink::a_AttachCallback = [](PipelineLabelUD* p_owner, PLlabelLink* p_link) {
      p_owner->a_elementLinks.push_back(p_link);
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
