/*
 * Keeps what pipes, elbows and components have in common as user data: the connection circles, the
 * links to labels, a type code and a name. Create and Get choose among the three concrete classes.
 * An archive record holds the base user data first and the typed info second, and reading must
 * keep that order because an elbow's info needs the sizes of circles already read. The links
 * between circles form the network that collectNetwork walks, and the circles also supply the
 * "Piping" attributes.
 */
#include "PipingElementUD.h"

#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "ComponentUD.h"
#include "ConnectionCircle.h"
#include "ElbowUD.h"
#include "ElementAttributes.h"
#include "LabelUD.h"
#include "PipeUD.h"
#include "PipingObjectIterator.h"
#include "assembling/Links.h"
#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/InnerAttribute.h"
#include "attribute/sdk/Population.h"
#include "attribute/sdk/Type.h"
#include "common/core/TW_error.h"
#include "common/io/Chunk.h"
#include "common/io/UsedCatalogData.h"
#include "elbow/Class.h"
#include "elbow/Elbow.h"
#include "hostkit/Doc.h"
#include "hostkit/Layer.h"
#include "hostkit/ScriptCommand.h"
#include "hostkit/alert.h"
#include "hostkit/failure.h"
#include "info/PipingTypeInfo.h"
#include "nominalSize/io/Key.h"

namespace tw {

ON_VIRTUAL_OBJECT_IMPLEMENT(PipingElementUD, UserData, "729261CF-F894-490d-ADA3-4FC3A89F37AC");

::io::Version const PipingElementUD::a_Version(1, 2);

namespace {

// The sizes of the circles, each once, in order (what get_nds holds), without a set between.
info::Keys keyList(PipingElementUD::HeldCCs const& p_ccs) {
  info::Keys l_keys;
  for (ConnectionCircle const* l_cc : p_ccs) {
    nominalSize::Key const& l_key = l_cc->circle.a_nd;
    auto l_at = l_keys.begin();
    while (l_at != l_keys.end() && *l_at < l_key) ++l_at;
    // The scan stops at the first key not less than the new one, so an equal key fails the second
    // test and is skipped. Sizes 100, 50, 100 give 50, 100.
    if (l_at == l_keys.end() || l_key < *l_at) l_keys.insert(l_at, l_key);
  }
  return l_keys;
}

}  // namespace

PipingElementUD::PipingElementUD() = default;

PipingElementUD::PipingElementUD(hostkit::Doc& p_doc, ON_UUID const& p_id,
                                 info::PipingTypeInfo const& p_info, CRhinoObject* p_owner,
                                 Circles const& p_circles, int p_layer)
    : UserData(p_doc.layer(p_layer), p_id, p_owner),
      a_typeCode(p_info.a_code),
      a_name(p_info.a_name) {
  // Both label links are created and the room is reserved before anything is attached. The 2
  // stands for these links, so an element with three circles reserves five places.
  std::unique_ptr<OLelementLink> l_objectLabelLink(new OLelementLink);
  std::unique_ptr<PLelementLink> l_pipelineLabelLink(new PLelementLink);
  reserveLinks(p_circles.size() + 2);
  for (nominalSize::Circle const& l_circle : p_circles) {
    std::unique_ptr<ConnectionCircle> l_cc(new ConnectionCircle(l_circle));
    attachOwned(l_cc);
  }
  attachOwned(l_objectLabelLink);
  attachOwned(l_pipelineLabelLink);
}

// Hands a link over from its unique_ptr to the element. If attachTo throws before the link is
// listed, the pointer still frees it; if it is already listed, the pointer lets go, as two owners
// would delete it twice.
template <class Link>
void PipingElementUD::attachOwned(std::unique_ptr<Link>& p_link) {
  try {
    p_link->attachTo(this);
  } catch (...) {
    // Once in the list, the end is this element's, also when its attach callback failed.
    for (assembling::ObjectLink const* l_link : links())
      if (l_link == p_link.get()) p_link.release();
    throw;
  }
  p_link.release();
}

// The code alone selects the class, and the casts are unchecked, so a_code must match the real
// type of p_info. The new element receives p_owner as its owner.
PipingElementUD* PipingElementUD::Create(hostkit::Doc& p_doc, info::PipingTypeInfo const& p_info,
                                         CRhinoObject* p_owner, Circles const& p_circles,
                                         int p_layer) {
  switch (p_info.a_code) {
    case 1:
      return new PipeUD(p_doc, static_cast<info::PipeInfo const&>(p_info), p_owner, p_circles,
                        p_layer);
    case 2:
      return new ElbowUD(p_doc, static_cast<info::ElbowInfo const&>(p_info), p_owner, p_circles,
                         p_layer);
    case 3:
      // A component can only sit on a block instance.
      TW_ASSERT(CRhinoInstanceObject::Cast(p_owner));
      return new ComponentUD(p_doc, static_cast<info::ComponentInfo const&>(p_info), p_owner,
                             p_circles, p_layer);
    default:
      TW_ASSERT(0);
  }
  return nullptr;
}

// Null is returned for a null object and for one that carries none of the three kinds.
PipingElementUD* PipingElementUD::Get(CRhinoObject const* p_object) {
  if (!p_object) return nullptr;
  if (PipeUD* const l_pipe = PipeUD::Get(p_object)) return l_pipe;
  if (ElbowUD* const l_elbow = ElbowUD::Get(p_object)) return l_elbow;
  return ComponentUD::Get(p_object);
}

void PipingElementUD::FixUserDataId(CRhinoObject* p_object) {
  if (!p_object) return;
  // Searches under the id of the base class and refiles what it finds under the id of its concrete
  // class. openNURBS looks user data up by m_userdata_uuid, so data left under the base id would
  // not be found by the concrete one.
  PipingElementUD* const l_data =
      Cast(p_object->GetGeometryUserData(m_PipingElementUD_class_id.Uuid()));
  if (l_data) l_data->m_userdata_uuid = l_data->classUuid();
}

// Appends to p_ccs without clearing it. When both elements of a joint are visited, the joint adds
// two circles, one from each side.
void PipingElementUD::LinkedCCs(CCs& p_ccs) {
  for (PipingObjectIt<PipingElementUD> l_it(0); l_it.get_object(); l_it.next())
    for (ConnectionCircle* l_cc : l_it.get_ud()->a_ccs)
      if (l_cc->isLinked()) p_ccs.push_back(l_cc);
}

bool PipingElementUD::GetDescription(ON_wString& p_description) {
  p_description = L"Connection Data";
  return true;
}

bool PipingElementUD::Write(ON_BinaryArchive& p_archive) const {
  bool l_failed = false;
  try {
    {
      // The room of the records' strings, kept from element to element.
      static ON_wString s_room;
      ::io::WriteBinaryArchive l_out(p_archive, s_room);
      ::io::WriteChunk const l_chunk(l_out, a_Version);
      // These errors are caught while the chunk is still open, so it is closed in the normal way
      // and not during unwinding. l_failed carries the failure out of the block.
      try {
        writeUserData(l_out);
        writeInfo(l_out);
      } catch (::io::WriteError const&) {
        l_failed = true;
      } catch (::io::UCDkeyError const&) {
        l_failed = true;
        std::wstring l_text = L"A component misses its piping informations.";
        if (hostkit::ScriptCommand::Has_RequiredCommand())
          l_text += L"\n\nSome commands are posted. You should run 'TW_RunPostedCommands'.";
        hostkit::alert(l_text.c_str());
      }
    }
    // Reached only after the chunk has been closed without an exception, so true covers the
    // closing as well.
    if (!l_failed) return true;
  } catch (...) {
    // A chunk that cannot be closed after a refused write says nothing more.
    if (!l_failed) hostkit::alert(unknownExceptionText("src\\PipingElementUD", __LINE__).c_str());
  }
  // Whatever failed, the pairs this element registered are not written without it.
  assembling::unregisterLinksOf(this);
  return false;
}

void PipingElementUD::writeInfo(::io::WriteBinaryArchive& p_out) const {
  std::unique_ptr<info::PipingTypeInfo> const l_info(newInfo());
  TW_ASSERT(l_info);
  l_info->Write(p_out);
}

void PipingElementUD::readTyped(::io::ReadBinaryArchive& p_in, ::io::Version const& p_version) {
  // Only an elbow's info reads the sizes.
  std::unique_ptr<info::PipingTypeInfo> const l_info(
      info::PipingTypeInfo::Read(p_in, isElbow() ? keyList(a_ccs) : info::Keys()));
  // The name the record's info drew is the element's: moved in, not copied.
  ON_wString l_name = std::move(l_info->a_name);
  // set_info copies the info's name, which has just been moved out, so the saved name must be put
  // back after this call and not before.
  set_info(*l_info);
  a_name = std::move(l_name);
  if (p_version == a_Version) return;
  // clang-format off
  TW_ASSERT(p_version.get_major() == 1);
  // clang-format on
  if (p_version.get_minor() == 1) {
    // Records of version 1.1 end with a counted list of string pairs. They are read and dropped to
    // move past them: a count of 2 means four strings.
    int l_count = 0;
    p_in.read(l_count);
    for (int l_i = 0; l_i < l_count; ++l_i) {
      std::wstring l_first, l_second;
      p_in.read(l_first);
      p_in.read(l_second);
    }
  }
}

bool PipingElementUD::Read(ON_BinaryArchive& p_archive) {
  // What could not be read is named with the object and the file; the data are dropped.
  auto const l_dropped = [this] {
    hostkit::alert((droppedText() + L": " + hostkit::failureText(__FILE__, __LINE__)).c_str());
    return false;
  };
  try {
    // The room of the records' strings, kept from element to element.
    static ON_wString s_room;
    ::io::ReadBinaryArchive l_in(p_archive, s_room);
    ::io::ReadChunk const l_chunk(l_in);
    // clang-format off
    TW_ASSERT(l_chunk.get_version() <= a_Version);
    // clang-format on
    try {
      // This fills the circles that readTyped passes on as sizes for an elbow, so it cannot be
      // moved after it.
      readUserData(l_in);
    } catch (...) {
      return l_dropped();
    }
    try {
      // The handlers go from specific to general: a missing elbow class is named by its id, the
      // program's own exceptions show their message, and the rest get the general text. After each
      // of them the read reports false.
      readTyped(l_in, l_chunk.get_version());
    } catch (instance::detail::indexed_lookup_failure<pipingStandard::elbow::Class,
                                                      std::wstring> const& l_error) {
      hostkit::alert(
          (L"Elbow class not found: '" + l_error.id() + L"'\n" + droppedText() + L".").c_str());
      return false;
    } catch (TW_error::TW_Exception const& l_error) {
      hostkit::alert((l_error.message() + L"\n" + droppedText() + L".").c_str());
      return false;
    } catch (...) {
      return l_dropped();
    }
    // Runs only when both parts of the record were read.
    upgrade();
    return true;
  } catch (...) {
    return l_dropped();
  }
}

bool PipingElementUD::Transform(ON_Xform const& p_xform) {
  // The circles move only if the base accepted the transform, which keeps them in step with the
  // object.
  if (!UserData::Transform(p_xform)) return false;
  for (ConnectionCircle* l_cc : a_ccs) l_cc->circle.transform(p_xform);
  return true;
}

void PipingElementUD::onCopied() { info::PipingTypeInfo::addNamePrefix(a_name); }

void PipingElementUD::copyFrom(PipingElementUD const& p) {
  // The list and the two pointers are emptied and not taken from p, as they would then point to
  // the links of the other element. This happens before the base copy, so that it starts from a
  // state without old links.
  a_ccs.clear();
  a_objectLabelLink = nullptr;
  a_pipelineLabelLink = nullptr;
  UserData::copyFrom(p);
  a_typeCode = p.a_typeCode;
  a_name = p.a_name;
}

void PipingElementUD::set_info(info::PipingTypeInfo const& p_info) {
  a_typeCode = p_info.a_code;
  a_name = p_info.a_name;
}

PipingElementUD::CCs PipingElementUD::selectCCs(
    boost::function<bool(ConnectionCircle*)> const& p_predicate) const {
  CCs l_result;
  for (ConnectionCircle* l_cc : a_ccs)
    if (p_predicate(l_cc)) l_result.push_back(l_cc);
  return l_result;
}

std::set<nominalSize::Key> PipingElementUD::get_nds() const {
  std::set<nominalSize::Key> l_keys;
  for (ConnectionCircle const* l_cc : a_ccs) l_keys.insert(l_cc->circle.a_nd);
  return l_keys;
}

// An element without circles has no free one and gives false.
bool PipingElementUD::hasFreeCC() const {
  for (ConnectionCircle const* l_cc : a_ccs)
    if (!l_cc->isLinked()) return true;
  return false;
}

// Each type code has its own bit: pipe 1 gives 2, elbow 2 gives 4, component 3 gives 8. A mask of
// 6 therefore accepts pipes and elbows.
bool PipingElementUD::isOfKind(int p_mask) const { return (p_mask & (1 << a_typeCode)) != 0; }

// Only for elements with exactly two circles, of which p must be one.
ConnectionCircle* PipingElementUD::otherCC(ConnectionCircle const* p) const {
  // clang-format off
  TW_ASSERT(a_ccs.size() == 2);
  // clang-format on
  if (p == a_ccs.front()) return a_ccs.back();
  // clang-format off
  TW_ASSERT(p == a_ccs.back());
  // clang-format on
  return a_ccs.front();
}

PipingElementUD::CCs PipingElementUD::get_neighbourCCs() const {
  CCs l_result;
  for (ConnectionCircle const* l_cc : a_ccs) l_result.push_back(l_cc->get_opposite());
  return l_result;
}

PipingElementUD::CCs PipingElementUD::unlinkCCs(hostkit::Doc& p_doc) {
  CCs l_result;
  for (ConnectionCircle* l_cc : a_ccs)
    l_result.push_back(l_cc->isLinked() ? l_cc->disconnect(p_doc) : nullptr);
  return l_result;
}

void PipingElementUD::disconnectAll(hostkit::Doc& p_doc) { unlinkCCs(p_doc); }

PipelineLabelUD* PipingElementUD::get_pipelineLabel() const {
  // The link pointer itself can be null, as after the reset in copyFrom, so it is tested before
  // its state.
  if (!a_pipelineLabelLink || !a_pipelineLabelLink->isLinked()) return nullptr;
  return a_pipelineLabelLink->get_opposite()->get_assemblable();
}

PLlabelLink* PipingElementUD::unlinkPipelineLabel() {
  if (!a_pipelineLabelLink || !a_pipelineLabelLink->isLinked()) return nullptr;
  return static_cast<PLlabelLink*>(a_pipelineLabelLink->unlink());
}

void PipingElementUD::collectNetwork(std::set<PipingElementUD*>& p_set) {
  // The set also marks what was visited: an element already in it ends the branch, which stops the
  // recursion on closed loops. Elements put in beforehand are therefore not walked through.
  if (!p_set.insert(this).second) return;
  for (ConnectionCircle* l_cc : a_ccs)
    if (isLinkedUnmarkedCircle(l_cc)) l_cc->get_opposite()->get_element()->collectNetwork(p_set);
}

ON_3dPoint PipingElementUD::vertexPoint() const {
  TW_ASSERT(!a_ccs.empty());
  // Only the first and last circle count, whatever lies between them in the list.
  ConnectionCircle const& l_first = *a_ccs.front();
  ConnectionCircle const& l_last = *a_ccs.back();
  return pipingStandard::elbow::meetingPoint(l_first.circle.center(), l_first.circle.normal(),
                                             l_last.circle.center(), l_last.circle.normal());
}

std::pair<ConnectionCircle*, ConnectionCircle*> findAlignedOppositeCCs(
    PipingElementUD::CCs const& p_ccs) {
  std::pair<ConnectionCircle*, ConnectionCircle*> l_return(nullptr, nullptr);
  for (auto l_first = p_ccs.begin(); l_first != p_ccs.end(); ++l_first) {
    nominalSize::Circle const& l_a = (*l_first)->circle;
    // Starting after the first circle tests each pair once and never a circle against itself.
    for (auto l_second = std::next(l_first); l_second != p_ccs.end(); ++l_second) {
      nominalSize::Circle const& l_b = (*l_second)->circle;
      // Opposite unit normals add up to nearly zero, as (0,0,1) and (0,0,-1) do.
      if (!(l_a.normal() + l_b.normal()).IsTiny(2.3283064365386963e-10)) continue;
      // Both circles must also lie on one axis. With normals along z, centres (0,0,0) and (0,0,10)
      // pass, while (0,0,0) and (10,0,0) do not. IsParallelTo gives a nonzero result for either
      // direction, so the order of the circles is irrelevant.
      if (!(l_b.center() - l_a.center()).IsParallelTo(l_a.normal(), 0.017453292519943295)) continue;
      // clang-format off
      TW_ASSERT(l_return.first == 0);
      // clang-format on
      l_return = std::make_pair(*l_first, *l_second);
    }
  }
  // Both pointers are null when no pair was found, so callers must test them.
  return l_return;
}

// ---- Attributes of "Piping" ----------------------------------------------------------------

namespace {

// Lists the sizes in circle order with repeats, for instance "100, 100, 50".
std::wstring nominalDiameters(PipingElementUD const& p_element) {
  PipingElementUD::ConstCCs const l_ccs = p_element.get_constCcs();
  TW_ASSERT(!l_ccs.empty());
  std::wostringstream l_text;
  for (ConnectionCircle const* l_cc : l_ccs) {
    if (l_cc != l_ccs.front()) l_text << L", ";
    l_text << l_cc->circle.a_nd;
  }
  return l_text.str();
}

// Gives each size once in key order, so circles of 100, 100 and 50 read "50 / 100".
std::wstring sortedDN(PipingElementUD const& p_element) {
  std::wostringstream l_text;
  bool l_first = true;
  for (nominalSize::Key const& l_key : p_element.get_nds()) {
    if (!l_first) l_text << L" / ";
    l_text << l_key;
    l_first = false;
  }
  return l_text.str();
}

std::wstring circleOrientations(PipingElementUD const& p_element) {
  PipingElementUD::ConstCCs const l_ccs = p_element.get_constCcs();
  TW_ASSERT(!l_ccs.empty());
  std::wostringstream l_text;
  for (ConnectionCircle const* l_cc : l_ccs) {
    ON_3dPoint const& l_c = l_cc->circle.center();
    ON_3dVector const& l_n = l_cc->circle.normal();
    // Circles follow each other without a separator, as in (0,0,0)[0,0,-1](0,0,5)[0,0,1]. The
    // stream keeps its default precision of six significant digits, so 1234.5678 is written as
    // 1234.57.
    l_text << L"(" << l_c.x << L"," << l_c.y << L"," << l_c.z << L")[" << l_n.x << L"," << l_n.y
           << L"," << l_n.z << L"]";
  }
  return l_text.str();
}

}  // namespace

attribute::sdk::Population* PipingElementUD::Get_Population() {
  // Created on the first call and kept from then on. The population of the pipes is built with
  // this one as its parent.
  static attribute::sdk::Population* const s_population =
      new detail::ElementPopulation<PipingElementUD>(
          L"Piping", attribute::sdk::GlobalPopulation::Get_Instance());
  return s_population;
}

void PipingElementUD::DeclareAttributes(
    boost::optional<attribute::sdk::DuplicateAttribute>& p_duplicates) {
  attribute::sdk::Type::Init();
  attribute::sdk::Population* const l_population = Get_Population();
  detail::declareInner<std::wstring, PipingElementUD>(L"tubewright:nominal_diameters", l_population,
                                                      &nominalDiameters, p_duplicates);
  detail::declareInner<std::wstring, PipingElementUD>(L"tubewright:sorted_DN", l_population,
                                                      &sortedDN, p_duplicates);
  // Unlike the attributes around it, this one has an int type and no function that computes it
  // from the element.
  new attribute::sdk::StoredAttribute(
      L"label_ISO", boost::none, l_population,
      boost::optional<attribute::sdk::Type const*>(attribute::sdk::CppType<int>::Get()), true,
      nullptr);
  detail::declareInner<std::wstring, PipingElementUD>(
      L"tubewright:circle_orientations", l_population, &circleOrientations, p_duplicates);
}

}  // namespace tw
