#pragma once
// tw::PipingElementUD: the user data of every piping element (pipe, elbow, catalogue
// component). Its links are, in this order: the connection circles in port order, the link to
// an object label, the link to a pipeline label. It also holds the element's piping type (type
// code 1 pipe, 2 elbow, 3 component, and a name). Abstract: the concrete data are PipeUD,
// ElbowUD and ComponentUD, each found on its object under its own class uuid.
//
// Saved form: chunk 1.2 { the user-data chunk; the piping type information }. The name is not
// saved: reading draws a fresh one. Older chunks 1.0 and 1.1 are read (1.1 ends with a count
// and as many pairs of strings, dropped).

#include <list>
#include <memory>
#include <set>
#include <utility>

#include <boost/container/small_vector.hpp>
#include <boost/function.hpp>
#include <boost/optional.hpp>

#include "ObjectLinks.h"
#include "UserData.h"
#include "nominalSize/Circle.h"
#include "nominalSize/Key.h"

namespace attribute {
namespace sdk {
class DuplicateAttribute;
class Population;
}  // namespace sdk
}  // namespace attribute

namespace info {
class PipingTypeInfo;
}

namespace pipingStandard {
namespace pipe {
class Class;
}
}  // namespace pipingStandard

namespace tw {

class ConnectionCircle;

class PipingElementUD : public UserData {
  ON_OBJECT_DECLARE(PipingElementUD);

 public:
  typedef std::list<ConnectionCircle*> CCs;
  typedef std::list<ConnectionCircle const*> ConstCCs;
  typedef std::list<nominalSize::Circle> Circles;
  // The circles as the element holds them, in port order (no allocation up to four).
  typedef boost::container::small_vector<ConnectionCircle*, 4> HeldCCs;

  static ::io::Version const a_Version;  // 1.2
  // Masks of isOfKind: the bit of each type code.
  enum Kind { PipeKind = 2, ElbowKind = 4, ComponentKind = 8 };

  // An empty element (the host creates one to read into).
  PipingElementUD();
  // Attaches the data to p_owner under p_id on the layer of that index; the circles become its
  // ports, free and unmarked, followed by the two unlinked label links.
  PipingElementUD(hostkit::Doc& p_doc, ON_UUID const& p_id, info::PipingTypeInfo const& p_info,
                  CRhinoObject* p_owner, Circles const& p_circles, int p_layer);

  // A PipeUD (type code 1), ElbowUD (2) or ComponentUD (3, on a block instance); assertion
  // "0" for any other code.
  static PipingElementUD* Create(hostkit::Doc& p_doc, info::PipingTypeInfo const& p_info,
                                 CRhinoObject* p_owner, Circles const& p_circles, int p_layer);

  // The pipe data, else the elbow data, else the component data of the object; null for none.
  static PipingElementUD* Get(CRhinoObject const* p_object);
  // Data stored under this class's own uuid take their concrete class's uuid.
  static void FixUserDataId(CRhinoObject* p_object);
  // Every linked circle of the normal or locked elements of the active document.
  static void LinkedCCs(CCs& p_ccs);

  bool GetDescription(ON_wString& p_description) override;
  bool Write(ON_BinaryArchive& p_archive) const override;
  bool Read(ON_BinaryArchive& p_archive) override;
  // The user data's transform, then each circle's.
  bool Transform(ON_Xform const& p_xform) override;
  // The name takes the prefix "C_".
  void onCopied() override;

  // After every successful read.
  virtual void upgrade() {}
  virtual pipingStandard::pipe::Class* get_pipeClass() const = 0;
  virtual pipingStandard::pipe::Class* pipeClass() const = 0;
  // A new type information describing the element (the caller deletes it).
  virtual info::PipingTypeInfo* newInfo() const { return nullptr; }
  // The record of newInfo() (assertion "l_info" for none); the typed elements write it from
  // their data, without an info.
  virtual void writeInfo(::io::WriteBinaryArchive& p_out) const;
  virtual bool isComponent() const { return false; }
  virtual bool isElbow() const { return false; }
  virtual bool isPipe() const { return false; }
  virtual void set_info(info::PipingTypeInfo const& p_info);
  virtual ON_UUID classUuid() const = 0;

  int get_typeCode() const { return a_typeCode; }
  ON_wString const& get_name() const { return a_name; }

  CCs get_ccs() const { return CCs(a_ccs.begin(), a_ccs.end()); }
  // The circles in port order, not copied.
  HeldCCs const& ccs() const { return a_ccs; }
  ConstCCs get_constCcs() const { return ConstCCs(a_ccs.begin(), a_ccs.end()); }
  CCs selectCCs(boost::function<bool(ConnectionCircle*)> const& p_predicate) const;
  std::set<nominalSize::Key> get_nds() const;
  bool hasFreeCC() const;
  bool isOfKind(int p_mask) const;
  // The other circle of a two-circle element (assertions "a_ccs.size() == 2",
  // "p == a_ccs.back()").
  ConnectionCircle* otherCC(ConnectionCircle const* p) const;
  // Per circle in port order, its partner or null.
  CCs get_neighbourCCs() const;
  // Disconnects every linked circle; per circle, its former partner or null.
  CCs unlinkCCs(hostkit::Doc& p_doc);
  void disconnectAll(hostkit::Doc& p_doc);

  OLelementLink* get_objectLabelLink() const { return a_objectLabelLink; }
  PLelementLink* get_pipelineLabelLink() const { return a_pipelineLabelLink; }
  PipelineLabelUD* get_pipelineLabel() const;
  // Unlinks the pipeline label and returns its former link (the caller removes it from the
  // label); null when there was none.
  PLlabelLink* unlinkPipelineLabel();
  // This element and every element reached through linked, unmarked circles.
  void collectNetwork(std::set<PipingElementUD*>& p_set);
  // Where the axes of the first and last circles meet.
  ON_3dPoint vertexPoint() const;

  // The population "Piping" (parent: the global population).
  static attribute::sdk::Population* Get_Population();
  // Its four attributes; duplicates of the computed ones are collected and the others declared.
  static void DeclareAttributes(boost::optional<attribute::sdk::DuplicateAttribute>& p_duplicates);

 protected:
  // Circles and links cloned, type code and name copied.
  void copyFrom(PipingElementUD const& p);

  HeldCCs a_ccs;

 private:
  friend struct LinkAttach;
  // The typed part of the element chunk.
  void readTyped(::io::ReadBinaryArchive& p_in, ::io::Version const& p_version);
  // Attaches the end and lets it go once it is in the list.
  template <class Link>
  void attachOwned(std::unique_ptr<Link>& p_link);

  OLelementLink* a_objectLabelLink = nullptr;
  PLelementLink* a_pipelineLabelLink = nullptr;
  int a_typeCode = 0;
  ON_wString a_name;
};

// The one pair of circles (first earlier in the list) with opposite normals whose centres lie
// on the first one's axis within one degree; (null, null) when none, assertion
// "l_return.first == 0" for a second pair.
std::pair<ConnectionCircle*, ConnectionCircle*> findAlignedOppositeCCs(
    PipingElementUD::CCs const& p_ccs);

}  // namespace tw
