// Lengthening and shortening a network at a free end.
#include <cmath>

#include <settingskit/actualOptions.h>

#include "ConnectCircles.h"
#include "ConnectionCircle.h"
#include "EditRollback.h"
#include "Pipe.h"
#include "PipeUD.h"
#include "common/core/TW_error.h"
#include "common/instance/indexedWithDefault.h"
#include "hostkit/Doc.h"
#include "pipe/Class.h"

namespace tw {

namespace {

// The class of a pipe built from the circle: its own pipe's, else the default class, which
// must have a pipe of the circle's size.
pipingStandard::pipe::Class const& classFor(ConnectionCircle const& p) {
  // Reusing the pipe's own class lets the added length merge with it, as connectCircles refuses
  // two different classes.
  if (PipeUD const* const l_pipe = dynamic_cast<PipeUD const*>(p.get_element()))
    return *l_pipe->get_data().get_class();
  pipingStandard::pipe::Class* const l_default = pipingStandard::pipe::Class::Default();
  if (!l_default || !l_default->has(p.circle.a_nd)) throw pipingStandard::pipe::Class::NotFound();
  return *l_default;
}

// What extend does, without its rollback.
ConnectionCircle* extended(ConnectionCircle& p_end, hostkit::Doc& p_doc, double p_length) {
  // A positive length grows the network at p_end, a negative one shortens its pipe, and a length
  // within the tolerance returns p_end untouched. The result is the new free end, or null when
  // nothing is left to continue from.
  double const l_tol = actualOptions::Tolerance::Absolute();
  ConnectionCircle* l_return = &p_end;
  if (p_length > l_tol) {
    pipingStandard::pipe::Class const& l_class = classFor(p_end);
    bool const l_fromPipe = p_end.get_element()->isPipe();
    PipeUD* const l_new =
        PipeUD::Get(Pipe::addPipe(p_doc, p_end.circle, p_length, p_end.layerIndex(), l_class));
    TW_ASSERT(l_new);
    PipingElementUD::CCs const l_ccs = l_new->get_ccs();
    boost::optional<CirclePair> const l_merged =
        connectCircles(p_doc, &p_end, l_ccs.front(), false);
    // If p_end belonged to a pipe, the new piece was merged into it and the free end is the merged
    // pipe's second one; otherwise the new pipe stands by itself and its back circle is free.
    l_return = l_fromPipe && l_merged ? l_merged->second : l_ccs.back();
    // clang-format off
    TW_ASSERT(!l_return->isLinked());
    // clang-format on
    return l_return;
  }
  if (p_length < -l_tol) {
    PipeUD* const l_assemblable = dynamic_cast<PipeUD*>(p_end.get_element());
    TW_ASSERT(l_assemblable);
    double const l_len = l_assemblable->length();
    ConnectionCircle* const l_other = p_end.otherCC();
    CRhinoObject const* const l_old = l_assemblable->get_owner();
    // The pipe disappears exactly, as with a length of 10 and -10: the neighbour's circle becomes
    // the free end, or null if the far end was free.
    if (std::fabs(l_len + p_length) < l_tol) {
      l_return = l_other->isLinked() ? l_other->disconnect(p_doc) : nullptr;
    } else if (l_len + p_length > l_tol) {
      // For a length of 10 and -3, the end is moved back 3 along its normal and flipped, so that
      // the new pipe of 7 runs towards the old far end. Its front is then the free end and its
      // back takes over the former neighbour.
      nominalSize::Circle l_end = p_end.circle;
      l_end.translate(p_length * p_end.circle.normal());
      l_end.flip();
      ConnectionCircle* const l_partner =
          l_other->isLinked() ? l_other->disconnect(p_doc) : nullptr;
      PipeUD* const l_new =
          PipeUD::Get(Pipe::addPipe(p_doc, l_end, l_len + p_length, p_end.layerIndex(),
                                    *l_assemblable->get_data().get_class()));
      TW_ASSERT(l_new);
      PipingElementUD::CCs const l_ccs = l_new->get_ccs();
      if (l_partner) {
        bool const l_status =
            static_cast<bool>(connectCircles(p_doc, l_partner, l_ccs.back(), false));
        // clang-format off
        TW_ASSERT(!l_status);
        // clang-format on
      }
      l_return = l_ccs.front();
    } else {
      // clang-format off
      TW_ASSERT(!l_other->isLinked());
      // clang-format on
      l_return = nullptr;
    }
    // Deleted last, because its circle, length and class were used to build the shorter pipe. The
    // caller must continue with the returned circle, not with p_end.
    p_doc.deleteObject(l_old);
    // clang-format off
    TW_ASSERT(!l_return || !l_return->isLinked());
    // clang-format on
    return l_return;
  }
  // clang-format off
  TW_ASSERT(!l_return->isLinked());
  // clang-format on
  return l_return;
}

}  // namespace

ConnectionCircle* ConnectionCircle::extend(hostkit::Doc& p_doc, double p_length) {
  EditRollback l_rollback(p_doc);
  // This circle may belong to a pipe that has just been replaced, so only the returned circle is
  // used from here on.
  ConnectionCircle* const l_return = extended(*this, p_doc, p_length);
  l_rollback.commit();
  return l_return;
}

}  // namespace tw
