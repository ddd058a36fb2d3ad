// The link probe plug-in: point objects whose user data carries link ends, commands that make,
// link, select and show them, document callbacks that write and read the link records, and a
// watcher that plays the plug-in shell's part: the paste flag, the recording switch, the
// identifiers of pasted objects, refusing edits that tear linked objects apart.
//
// Nodes are the live objects that carry the probe's data, numbered from 0 in document order.
//   LP_Nodes N E        adds N point objects, each with E unlinked ends; end e of the node
//                       numbered k (counting the nodes already there) holds the number 100 k + e
//   LP_Link A I B J     links end I of node A to end J of node B
//   LP_Select A B ... _Enter   selects exactly those nodes
//   LP_Detach A         deletes the user data of node A (with its ends)
//   LP_Delete A         deletes node A (its ends stay linked: the probe's own command records
//                       nothing)
//   LP_Show             prints each node's ends with their numbers: "node 0: 0[0]->1.0 1[1]->free"
//                       ("gone": the opposite is not on a live node)
//   LP_State            prints the bookkeeping sizes
//   LP_Trace 1|0        switches the event trace on or off: "event ..." lines for the events
//                       and callbacks that concern nodes
#include <platform/rhino.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assembling/Assemblable.h"
#include "assembling/LinkWithFields.h"
#include "assembling/Links.h"
#include "assembling/ObjectLinkClassId.h"
#include "common/core/TW_error.h"
#include "common/io/Chunk.h"

namespace {

// Takes link ends through the life of Rhino user data. LinkProbeData copies, writes and reads its
// ends, and registers the linked ones while writing; WriteDocument then stores them as records,
// ReadDocument reads these back as pending, and OnEndOpenDocument joins the ends once the objects
// can be looked up. Records name a node by a_ownerId, which OnAddObject keeps up to date.
// LinkWatcher sets g_pasting and g_undoRequested around commands, and the assembling code sees
// both through the predicates installed in OnLoadPlugIn.
constexpr ON_UUID g_plugInId = {
    0x3C7E51A0, 0x44B2, 0x4F19, {0x8D, 0x6A, 0x10, 0x22, 0x7F, 0x00, 0x00, 0x01}};
// The key under which dataOf() and LP_Detach find the data on an object. It is neither the plug-in
// id nor the class id given to ON_OBJECT_IMPLEMENT.
constexpr ON_UUID g_dataId = {
    0x3C7E51A0, 0x44B2, 0x4F19, {0x8D, 0x6A, 0x10, 0x22, 0x7F, 0x00, 0x00, 0x02}};

// Declared ahead because ProbeEnd names this class as its owner type, and trace() because the user
// data calls it before g_trace is defined.
class LinkProbeData;
void trace(std::wstring const& p_line);

// An end with a number of its own, linked to an end of another node.
class ProbeEnd : public assembling::LinkWithFields<ProbeEnd, LinkProbeData, LinkProbeData> {
 public:
  // Writing and reading must agree on this single int. The tag travels with copies and files, so
  // LP_Show can tell which end is which after node numbers have changed.
  void writeFields(io::WriteBinaryArchive& p_out) const { p_out.write(a_tag); }
  void readFields(io::ReadBinaryArchive& p_in) { p_in.read(a_tag); }
  int a_tag = 0;
};

// The user data: the identifier of the object that carries it, and its ends.
class LinkProbeData : public ON_UserData, public assembling::Assemblable {
  ON_OBJECT_DECLARE(LinkProbeData);

 public:
  LinkProbeData() {
    m_userdata_uuid = g_dataId;
    m_application_uuid = g_plugInId;
    // A count above zero makes openNURBS copy the user data along with the geometry. With zero, a
    // copied or transformed object would lose its ends.
    m_userdata_copycount = 1;
  }
  LinkProbeData(LinkProbeData const& p)
      : ON_UserData(p), assembling::Assemblable(), a_ownerId(p.a_ownerId) {
    // The Assemblable base starts out empty, and this assignment fills it with copies of the ends.
    // The copied a_ownerId still names the source object until OnAddObject replaces it, which is
    // how a paste learns the old identifier.
    assembling::Assemblable::operator=(p);
  }
  LinkProbeData& operator=(LinkProbeData const& p) {
    ON_UserData::operator=(p);
    a_ownerId = p.a_ownerId;
    // Deletes the ends held before, which also frees their partners on other nodes, and then
    // copies those of p.
    assembling::Assemblable::operator=(p);
    return *this;
  }

  // Without true here openNURBS would leave the data out of the file and not call Write().
  bool Archive() const override { return true; }
  bool Write(ON_BinaryArchive& p_archive) const override {
    // Failures inside are reported by exceptions, but the caller expects a bool, so the catch
    // below turns each of them into false.
    try {
      io::WriteBinaryArchive l_out(p_archive);
      io::WriteChunk l_chunk(l_out, io::Version(1, 0));
      if (!p_archive.WriteUuid(a_ownerId)) throw io::WriteError();
      writeLinks(l_out);
      // Data is written object by object, so the two sides of a link are not at hand together.
      // Linked ends are therefore only registered here, and WriteDocument writes them as records
      // later. Free ends are skipped, because registerLinkToWrite() asserts that the end is
      // linked.
      for (assembling::ObjectLink* l_link : links())
        if (l_link->isLinked()) assembling::registerLinkToWrite(l_link);
      trace(L"write data, registered " + std::to_wstring(assembling::registeredLinkCount()));
      return true;
    } catch (...) {
      // Takes back what this object may have registered already, so that no record refers to data
      // that was not written.
      assembling::unregisterLinksOf(this);
      return false;
    }
  }
  bool Read(ON_BinaryArchive& p_archive) override {
    try {
      io::ReadBinaryArchive l_in(p_archive);
      io::ReadChunk l_chunk(l_in, io::Version(1, 0));
      // Same order as in Write(): the identifier first, then the ends, both inside the chunk.
      if (!p_archive.ReadUuid(a_ownerId)) throw io::ReadError();
      assembling::Assemblable::read(l_in);
      trace(L"read data");
      return true;
    } catch (...) {
      return false;
    }
  }

  // Identifier of the carrying object, and what idOf() gives to the record writer. It is nil until
  // NodesCommand, Read() or OnAddObject sets it.
  ON_UUID a_ownerId = ON_nil_uuid;
};

// This id is stored in the file and leads openNURBS to the class when the data is read, so
// changing it would cut off existing files.
ON_OBJECT_IMPLEMENT(LinkProbeData, ON_UserData, "3C7E51A0-44B2-4F19-8D6A-10227F000003");

// Answers null both for a null object and for one without the data, so callers can pass the result
// of a lookup straight in and test once.
LinkProbeData* dataOf(CRhinoObject const* p_object) {
  return p_object ? dynamic_cast<LinkProbeData*>(p_object->GetGeometryUserData(g_dataId)) : nullptr;
}

// The live objects that carry the probe's data, in document order.
std::vector<CRhinoObject*> nodes(CRhinoDoc& p_doc) {
  std::vector<CRhinoObject*> l_nodes;
  // Node numbers come from this walk and are not stored. When node 0 is deleted, the former node 1
  // becomes node 0, and objects the iterator leaves out have no number.
  CRhinoObjectIterator l_it(p_doc, CRhinoObjectIterator::normal_or_locked_objects);
  for (CRhinoObject* l_object = l_it.First(); l_object; l_object = l_it.Next())
    if (dataOf(l_object)) l_nodes.push_back(l_object);
  return l_nodes;
}

assembling::Assemblable* findObject(CRhinoDoc& p_doc, ON_UUID const& p_id) {
  // An unknown identifier ends as null: dataOf() accepts a null object, and converting a null
  // pointer to the base class keeps it null.
  return dataOf(p_doc.LookupObject(p_id));
}

ON_UUID idOf(assembling::Assemblable* p) {
  // Goes from the Assemblable base back to the whole object, which needs a dynamic cast. The
  // assertion catches a null pointer as well as an owner of another class.
  auto* l_data = dynamic_cast<LinkProbeData*>(p);
  TW_ASSERT(l_data);
  return l_data->a_ownerId;
}

// True from the start of a Paste command to the next command end. OnAddObject, OnEndOpenDocument
// and the pasting predicate read it.
bool g_pasting = false;
// True while OnEndCommand takes a refused command back. The undo predicate passes it on to the
// assembling code for as long as Undo() runs.
bool g_undoRequested = false;
bool g_trace = false;

// One line of the event trace (LP_Trace).
void trace(std::wstring const& p_line) {
  if (g_trace) RhinoApp().Print(L"event %ls\n", p_line.c_str());
}

// Searching backwards from position 0 can match only at the start, so LP_Link counts as an own
// command and a name with LP_ further inside does not.
bool isOwnCommand(std::wstring const& p_name) { return p_name.rfind(L"LP_", 0) == 0; }
bool isUndoOrRedo(std::wstring const& p_name) { return p_name == L"Undo" || p_name == L"Redo"; }

class LinkWatcher : public CRhinoEventWatcher {
 public:
  void OnBeginCommand(const CRhinoCommand& p_command, const CRhinoCommandContext&) override {
    // Counts nested commands: 1 inside the outermost, 2 inside one that it runs. OnEndCommand must
    // lower it once for each call here.
    ++a_depth;
    std::wstring const l_name = const_cast<CRhinoCommand&>(p_command).EnglishCommandName();
    if (l_name == L"Paste") g_pasting = true;
    trace(L"begin " + l_name);
    // The probe's own commands and Undo or Redo may change linked objects freely, so nothing they
    // do is recorded. OnEndCommand switches recording on again.
    if (isOwnCommand(l_name) || isUndoOrRedo(l_name))
      assembling::Manipulation::Set_Recording(false);
  }
  void OnEndCommand(const CRhinoCommand& p_command, const CRhinoCommandContext& p_context,
                    CRhinoCommand::result) override {
    // Lowered before the test below, so 0 means that the outermost command is ending.
    --a_depth;
    std::wstring const l_name = const_cast<CRhinoCommand&>(p_command).EnglishCommandName();
    trace(L"end " + l_name + L", manipulated " + std::to_wstring(assembling::manipulatedCount()));
    bool const l_foreign = !isOwnCommand(l_name) && !isUndoOrRedo(l_name);
    // Judged only when the outermost command ends. If a script runs Move and then further
    // commands, each inner end sees a depth of 1 or more and waits, so a later step can still
    // bring the neighbours along.
    if (l_foreign && a_depth == 0) {
      if (assembling::manipulatedCount() != 0) {
        assembling::clearManipulated();
        RhinoApp().Print(
            L"You have tried to delete or transform a connected piping object without "
            L"changing his neighbours.\n");
        g_undoRequested = true;
      } else {
        assembling::clearManipulated();
      }
      if (g_undoRequested) {
        CRhinoDoc& l_doc = p_context.m_doc;
        RhinoApp().Print(L"Undoing Command '%ls'.\n", l_name.c_str());
        // Undo() deletes and adds objects itself. With recording on, OnDeleteObject would enter
        // these as new manipulations.
        assembling::Manipulation::Set_Recording(false);
        // Closes the record of the command that is ending, so that Undo() has a complete one to
        // take back.
        l_doc.EndUndoRecord();
        l_doc.Undo(nullptr);
        assembling::Manipulation::Set_Recording(true);
        l_doc.UnselectAll();
        // Reset only after Undo() has returned, since the predicate has to answer true during it.
        // Left set, it would also undo the next outermost command.
        g_undoRequested = false;
      }
    }
    // Counterpart of the switch in OnBeginCommand, and made under the same condition on the name.
    if (!l_foreign) assembling::Manipulation::Set_Recording(true);
    g_pasting = false;
    // Pairs of old and new identifiers serve one paste. Kept longer, they could redirect the links
    // of a later one.
    assembling::clearDuplicatedIds();
  }
  void OnDeleteObject(CRhinoDoc&, CRhinoObject& p_object) override {
    if (LinkProbeData* l_data = dataOf(&p_object)) {
      // Called for each deleted node, also during the probe's own commands; there recording has
      // been switched off by OnBeginCommand.
      assembling::recordManipulated(l_data);
      trace(L"delete, manipulated " + std::to_wstring(assembling::manipulatedCount()));
    }
  }
  void OnReplaceObject(CRhinoDoc&, CRhinoObject& p_old, CRhinoObject&) override {
    if (dataOf(&p_old)) trace(L"replace");
  }
  void OnAddObject(CRhinoDoc&, CRhinoObject& p_object) override {
    LinkProbeData* l_data = dataOf(&p_object);
    if (!l_data) return;
    // The old identifier has to be read before the last line overwrites it. A node X pasted as Y
    // arrives with data that still says X, so the pair is {X, Y}, and a_ownerId becomes Y
    // afterwards.
    if (g_pasting) assembling::addDuplicatedId({l_data->a_ownerId, p_object.ModelObjectId()});
    trace(std::wstring(L"add") + (g_pasting ? L" pasted" : L"") +
          (l_data->a_ownerId == p_object.ModelObjectId() ? L"" : L" under a new id"));
    l_data->a_ownerId = p_object.ModelObjectId();
  }
  // Waits for the end of opening because a record names two objects, and both must be in the
  // document before findObject() can find them.
  void OnEndOpenDocument(CRhinoDoc& p_doc, const wchar_t*, bool, bool) override {
    bool l_restored = false;
    try {
      l_restored = assembling::restorePendingLinks(
          [&p_doc](ON_UUID const& p_id) { return findObject(p_doc, p_id); });
    } catch (TW_error::TW_Exception const& l_e) {
      // l_restored is still false at this point, so a failed assertion also leads to the message
      // below.
      RhinoApp().Print(L"assertion %ls\n", l_e.expression().c_str());
    }
    trace(std::wstring(L"end open, restored ") + (l_restored ? L"all" : L"not all"));
    if (!l_restored && !g_pasting)
      RhinoApp().Print(L"An error occurred when trying to connect piping elements.\n");
  }

 private:
  int a_depth = 0;
};

class LinkProbePlugIn : public CRhinoUtilityPlugIn {
 public:
  const wchar_t* PlugInName() const override { return L"LinkProbe"; }
  ON_UUID PlugInID() const override { return g_plugInId; }
  const wchar_t* PlugInVersion() const override { return L"1.0"; }

  int OnLoadPlugIn() override {
    // Id 3 is written with each end and looked up on reading, so it must stay the same for files
    // already saved. The registration lasts as long as this pointer holds the object.
    a_classId = std::make_unique<assembling::ConcreteObjectLinkClassId<ProbeEnd>>(3);
    // There is nothing to do on attaching, but an empty callback would make attachTo() throw.
    ProbeEnd::a_AttachCallback =
        [](LinkProbeData*, assembling::ConcreteObjectLink<LinkProbeData, LinkProbeData>*) {};
    // The predicates read the flags at each call, so the watcher only has to change the flags and
    // need not install anything again.
    assembling::CopyPaste::Set_PastingPredicate([] { return g_pasting; });
    assembling::Manipulation::Set_UndoPredicate([] { return g_undoRequested; });
    a_watcher.Register();
    a_watcher.Enable(true);
    return CRhinoUtilityPlugIn::OnLoadPlugIn();
  }
  void OnUnloadPlugIn() override {
    // Stops the events first and then removes the predicates, which are code of this plug-in and
    // must not be called once it is unloaded.
    a_watcher.Enable(false);
    a_watcher.UnRegister();
    assembling::CopyPaste::Set_PastingPredicate(nullptr);
    assembling::Manipulation::Set_UndoPredicate(nullptr);
  }

  int WriteDocument(CRhinoDoc&, ON_BinaryArchive& p_archive,
                    const CRhinoFileWriteOptions&) override {
    try {
      io::WriteBinaryArchive l_out(p_archive);
      trace(L"write records " + std::to_wstring(assembling::registeredLinkCount()));
      // Relies on the Write() calls of the user data having registered the ends before. idOf()
      // turns each owner into the identifier that findObject() looks up after opening.
      assembling::writeRegisteredLinks(l_out, idOf);
      return 1;
    } catch (...) {
      return 0;
    }
  }
  int ReadDocument(CRhinoDoc&, ON_BinaryArchive& p_archive, const CRhinoFileReadOptions&) override {
    try {
      io::ReadBinaryArchive l_in(p_archive);
      // Only stores the records as pending; the ends are linked in OnEndOpenDocument.
      assembling::readPendingLinks(l_in);
      trace(L"read records " + std::to_wstring(assembling::pendingLinks().size()));
      return 1;
    } catch (...) {
      return 0;
    }
  }

 private:
  std::unique_ptr<assembling::ConcreteObjectLinkClassId<ProbeEnd>> a_classId;
  LinkWatcher a_watcher;
};

LinkProbePlugIn g_plugIn;

ON_UUID commandId(unsigned char p_n) {
  ON_UUID l_id = {0x3C7E51A0, 0x44B2, 0x4F19, {0x8D, 0x6A, 0x10, 0x22, 0x7F, 0x00, 0x01, 0x00}};
  // The last byte tells the commands apart: LP_Nodes ends in 01 01 and LP_Link in 01 02. The 01
  // before it keeps them apart from the ids of the plug-in and its data, which have 00 there.
  l_id.Data4[7] = p_n;
  return l_id;
}

class ProbeCommand : public CRhinoCommand {
 public:
  // p_id has to differ for each command, since Rhino tells commands apart by their identifier.
  ProbeCommand(const wchar_t* p_name, unsigned char p_id) : a_name(p_name), a_id(commandId(p_id)) {}
  ON_UUID CommandUUID() override { return a_id; }
  const wchar_t* EnglishCommandName() override { return a_name; }

 protected:
  // The next number, or false.
  static bool number(const wchar_t* p_prompt, int& p_value, bool p_acceptNothing = false) {
    CRhinoGetNumber l_get;
    l_get.SetCommandPrompt(p_prompt);
    l_get.AcceptNothing(p_acceptNothing);
    // Enter without a number, where accepted, gives another result than number and so returns
    // false; that is how the list of LP_Select ends. p_value is left unchanged then.
    if (l_get.GetNumber() != CRhinoGet::number) return false;
    // Cuts off decimals, so 2.7 becomes 2.
    p_value = static_cast<int>(l_get.Number());
    return true;
  }
  static CRhinoObject* node(CRhinoDoc& p_doc, int p_index) {
    // Collected again on each call, because numbers shift when nodes come or go. Pointers found
    // earlier should not be paired with new numbers.
    std::vector<CRhinoObject*> const l_nodes = nodes(p_doc);
    if (p_index < 0 || p_index >= static_cast<int>(l_nodes.size())) {
      RhinoApp().Print(L"no node %d\n", p_index);
      return nullptr;
    }
    return l_nodes[static_cast<std::size_t>(p_index)];
  }

 private:
  const wchar_t* a_name;
  ON_UUID a_id;
};

class NodesCommand : public ProbeCommand {
 public:
  NodesCommand() : ProbeCommand(L"LP_Nodes", 1) {}
  CRhinoCommand::result RunCommand(const CRhinoCommandContext& p_context) override {
    int l_count = 0, l_ends = 0;
    if (!number(L"Nodes", l_count) || !number(L"Ends", l_ends)) return cancel;
    // Numbered after the nodes already there.
    int const l_first = static_cast<int>(nodes(p_context.m_doc).size());
    for (int l_i = 0; l_i < l_count; ++l_i) {
      CRhinoObject* l_object = p_context.m_doc.AddPointObject(ON_3dPoint(l_first + l_i, 0, 0));
      if (!l_object) return failure;
      auto* l_data = new LinkProbeData;
      // Set by hand: OnAddObject has already run inside AddPointObject(), when the object carried
      // no data yet.
      l_data->a_ownerId = l_object->ModelObjectId();
      for (int l_e = 0; l_e < l_ends; ++l_e) {
        auto* l_end = new ProbeEnd;
        // With three nodes present, the first new node is 3 and its end 1 gets 301. The tag keeps
        // this value even if the node is later counted under another number.
        l_end->a_tag = 100 * (l_first + l_i) + l_e;
        l_end->attachTo(l_data);
      }
      if (!l_object->AttachGeometryUserData(l_data)) {
        // The object takes over the data only when attaching succeeds. After a failure it still
        // belongs to this command and is deleted with its ends.
        delete l_data;
        return failure;
      }
    }
    return success;
  }
} g_nodes;

class LinkCommand : public ProbeCommand {
 public:
  LinkCommand() : ProbeCommand(L"LP_Link", 2) {}
  CRhinoCommand::result RunCommand(const CRhinoCommandContext& p_context) override {
    int l_a = 0, l_i = 0, l_b = 0, l_j = 0;
    if (!number(L"Node", l_a) || !number(L"End", l_i) || !number(L"Node", l_b) ||
        !number(L"End", l_j))
      return cancel;
    CRhinoObject* l_first = node(p_context.m_doc, l_a);
    CRhinoObject* l_second = node(p_context.m_doc, l_b);
    if (!l_first || !l_second) return failure;
    // getLink() asserts that the index exists, and link() refuses an end that is already linked,
    // so in these cases the existing links stay as they are.
    dataOf(l_first)->getLink(l_i)->link(dataOf(l_second)->getLink(l_j));
    return success;
  }
} g_link;

class SelectCommand : public ProbeCommand {
 public:
  SelectCommand() : ProbeCommand(L"LP_Select", 3) {}
  CRhinoCommand::result RunCommand(const CRhinoCommandContext& p_context) override {
    // Clears the selection first, so that exactly the listed nodes are selected in the end. With
    // an unknown number the command fails, and the nodes named before it stay selected.
    p_context.m_doc.UnselectAll();
    int l_index = 0;
    while (number(L"Node", l_index, true)) {
      CRhinoObject* l_object = node(p_context.m_doc, l_index);
      if (!l_object) return failure;
      l_object->Select(true);
    }
    return success;
  }
} g_select;

class DetachCommand : public ProbeCommand {
 public:
  DetachCommand() : ProbeCommand(L"LP_Detach", 4) {}
  CRhinoCommand::result RunCommand(const CRhinoCommandContext& p_context) override {
    int l_index = 0;
    if (!number(L"Node", l_index)) return cancel;
    CRhinoObject* l_object = node(p_context.m_doc, l_index);
    // The object itself stays in the document but no longer counts as a node, so the numbers of
    // the nodes after it drop by one.
    return l_object && l_object->DeleteGeometryUserData(g_dataId) ? success : failure;
  }
} g_detach;

// Deletes a node inside the probe's own command: nothing is recorded, its ends stay linked.
class DeleteCommand : public ProbeCommand {
 public:
  DeleteCommand() : ProbeCommand(L"LP_Delete", 8) {}
  CRhinoCommand::result RunCommand(const CRhinoCommandContext& p_context) override {
    int l_index = 0;
    if (!number(L"Node", l_index)) return cancel;
    CRhinoObject* l_object = node(p_context.m_doc, l_index);
    return l_object && p_context.m_doc.DeleteObject(CRhinoObjRef(l_object)) ? success : failure;
  }
} g_delete;

class ShowCommand : public ProbeCommand {
 public:
  ShowCommand() : ProbeCommand(L"LP_Show", 5) {}
  CRhinoCommand::result RunCommand(const CRhinoCommandContext& p_context) override {
    std::vector<CRhinoObject*> const l_nodes = nodes(p_context.m_doc);
    std::map<assembling::Assemblable const*, std::size_t> l_index;
    // Filled completely before the first line is printed, because an end of node 0 may lead to a
    // later node. The keys are Assemblable pointers, the same form in which an opposite end names
    // its owner.
    for (std::size_t l_i = 0; l_i < l_nodes.size(); ++l_i) l_index[dataOf(l_nodes[l_i])] = l_i;
    for (std::size_t l_i = 0; l_i < l_nodes.size(); ++l_i) {
      std::wstring l_line = L"node " + std::to_wstring(l_i) + L":";
      for (assembling::ObjectLink* l_link : dataOf(l_nodes[l_i])->links()) {
        l_line += L" " + std::to_wstring(l_link->getIndex()) + L"[" +
                  std::to_wstring(static_cast<ProbeEnd*>(l_link)->a_tag) + L"]->";
        if (!l_link->isLinked()) {
          l_line += L"free";
          continue;
        }
        assembling::ObjectLink* l_opposite = l_link->get_opposite();
        // Uses the owner's address only as a key to look up. An owner that is not on a listed node
        // prints as gone, and its index is not asked for.
        auto l_it = l_index.find(l_opposite->get_assemblable());
        l_line += l_it == l_index.end() ? std::wstring(L"gone")
                                        : std::to_wstring(l_it->second) + L"." +
                                              std::to_wstring(l_opposite->getIndex());
      }
      RhinoApp().Print(L"%ls\n", l_line.c_str());
    }
    return success;
  }
} g_show;

class StateCommand : public ProbeCommand {
 public:
  StateCommand() : ProbeCommand(L"LP_State", 6) {}
  CRhinoCommand::result RunCommand(const CRhinoCommandContext&) override {
    RhinoApp().Print(L"manipulated %d registered %d pending %d clones %d\n",
                     static_cast<int>(assembling::manipulatedCount()),
                     static_cast<int>(assembling::registeredLinkCount()),
                     static_cast<int>(assembling::pendingLinks().size()),
                     static_cast<int>(assembling::cloneIndexSize()));
    return success;
  }
} g_state;

class TraceCommand : public ProbeCommand {
 public:
  TraceCommand() : ProbeCommand(L"LP_Trace", 7) {}
  CRhinoCommand::result RunCommand(const CRhinoCommandContext&) override {
    int l_on = 0;
    if (!number(L"On", l_on)) return cancel;
    // Takes effect in the middle of the command: LP_Trace 1 prints its own end line but no begin
    // line, and LP_Trace 0 the other way round. Any number other than 0 switches the trace on.
    g_trace = l_on != 0;
    return success;
  }
} g_traceCommand;

}  // namespace

// The identifier is the text form of g_plugInId, and the two have to be changed together.
PF_PLUGIN_EXPORTS(L"LinkProbe", L"3C7E51A0-44B2-4F19-8D6A-10227F000001", "1.0",
                  L"Tubewright test team")
