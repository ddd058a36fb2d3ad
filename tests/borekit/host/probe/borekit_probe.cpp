// A plug-in that stores nominal sizes in a model the way the piping plug-in does: user data of
// point objects holding keys and port circles, a document record holding a table of keys, and
// a watcher that opens the read record before a whole model is read and the write record
// before a whole model is saved, and releases them afterwards.
//
// Commands (numbers are DN values, _Enter ends the list):
//   BK_Keys N... _Enter     a point with user data holding those keys
//   BK_Circles N... _Enter  a point with user data holding one circle per DN
//   BK_Table N... _Enter    the document's table of keys
//   BK_List                 prints "object I keys DN/NPS... circles DN/NPS..." per live object
//                           and "table DN/NPS..."
// Prints while writing: "write key DN BYTES" / "write circle DN BYTES" per key or circle (the
// bytes of its chunk), "write table" before the table. At the end of a whole-model open:
// "read keys DN...", "read missing DN/NPS", "read changed DN CATALOG -> MODEL" and the lines of
// the read message.
#include <platform/rhino.h>

#include "common/io/BinaryArchive.h"
#include "hostkit/Doc.h"
#include "nominalSize/Circle.h"
#include "nominalSize/Key.h"
#include "nominalSize/io/Binary.h"
#include "nominalSize/io/UsedKeys.h"

#include <exception>
#include <string>
#include <vector>

namespace {

typedef io::UsedCatalogData<nominalSize::Key> Used;

constexpr ON_UUID g_plugInId = {
    0x4C8A1E20, 0x6B2D, 0x4F3E, {0x91, 0xA4, 0x5B, 0x6C, 0x7D, 0x8E, 0x9F, 0x01}};
constexpr ON_UUID g_dataId = {
    0x4C8A1E20, 0x6B2D, 0x4F3E, {0x91, 0xA4, 0x5B, 0x6C, 0x7D, 0x8E, 0x9F, 0x02}};

ON_UUID commandId(unsigned char p_n) {
  ON_UUID l_id = {0x4C8A1E20, 0x6B2D, 0x4F3E, {0x91, 0xA4, 0x5B, 0x6C, 0x7D, 0x8E, 0xA0, 0x00}};
  l_id.Data4[7] = p_n;
  return l_id;
}

std::wstring keyText(nominalSize::Key const& p_key) {
  if (!p_key) return L"none";
  return std::to_wstring(p_key.get_DN().get_val()) + L"/" +
         std::to_wstring(p_key.get_NPS().get_val());
}

void printKeyWrite(const char* p_what, nominalSize::Key const& p_key, std::uint64_t p_bytes) {
  RhinoApp().Print("write %s %d %d\n", p_what, static_cast<int>(p_key.get_DN().get_val()),
                   static_cast<int>(p_bytes));
}

void writeKeys(io::WriteBinaryArchive& p_out, std::vector<nominalSize::Key> const& p_keys) {
  p_out.write(static_cast<int>(p_keys.size()));
  for (nominalSize::Key const& l_key : p_keys) {
    const std::uint64_t l_start = p_out.archive().CurrentPosition();
    p_out.write(l_key);
    printKeyWrite("key", l_key, p_out.archive().CurrentPosition() - l_start);
  }
}

std::vector<nominalSize::Key> readKeys(io::ReadBinaryArchive& p_in) {
  int l_count = 0;
  p_in.read(l_count);
  std::vector<nominalSize::Key> l_keys(static_cast<std::size_t>(std::max(l_count, 0)));
  for (nominalSize::Key& l_key : l_keys) io::Access::Read(p_in, l_key);
  return l_keys;
}

// Keys and port circles of one object.
class ProbeSizesData : public ON_UserData {
  ON_OBJECT_DECLARE(ProbeSizesData);

 public:
  ProbeSizesData() {
    m_userdata_uuid = g_dataId;
    m_application_uuid = g_plugInId;
    m_userdata_copycount = 1;
  }
  bool Archive() const override { return true; }
  bool Write(ON_BinaryArchive& p_archive) const override {
    try {
      io::WriteBinaryArchive l_out(p_archive);
      writeKeys(l_out, a_keys);
      l_out.write(static_cast<int>(a_circles.size()));
      for (nominalSize::Circle const& l_circle : a_circles) {
        const std::uint64_t l_start = p_archive.CurrentPosition();
        l_out.write(l_circle);
        printKeyWrite("circle", l_circle.a_nd, p_archive.CurrentPosition() - l_start);
      }
      return true;
    } catch (std::exception const&) {
      return false;
    }
  }
  bool Read(ON_BinaryArchive& p_archive) override {
    try {
      io::ReadBinaryArchive l_in(p_archive);
      a_keys = readKeys(l_in);
      int l_count = 0;
      l_in.read(l_count);
      a_circles.assign(static_cast<std::size_t>(std::max(l_count, 0)), nominalSize::Circle());
      for (nominalSize::Circle& l_circle : a_circles) io::Access::Read(l_in, l_circle);
      return true;
    } catch (std::exception const&) {
      return false;
    }
  }

  std::vector<nominalSize::Key> a_keys;
  std::vector<nominalSize::Circle> a_circles;
};

ON_OBJECT_IMPLEMENT(ProbeSizesData, ON_UserData, "4C8A1E20-6B2D-4F3E-91A4-5B6C7D8E9F03");

std::vector<nominalSize::Key>& table() {
  static std::vector<nominalSize::Key> s_table;
  return s_table;
}

class BorekitProbePlugIn : public CRhinoUtilityPlugIn {
 public:
  const wchar_t* PlugInName() const override { return L"BorekitProbe"; }
  ON_UUID PlugInID() const override { return g_plugInId; }
  const wchar_t* PlugInVersion() const override { return L"1.0"; }

  int WriteDocument(CRhinoDoc&, ON_BinaryArchive& p_archive,
                    const CRhinoFileWriteOptions&) override {
    try {
      RhinoApp().Print("write table\n");
      io::WriteBinaryArchive l_out(p_archive);
      writeKeys(l_out, table());
      return 1;
    } catch (std::exception const&) {
      return 0;
    }
  }
  int ReadDocument(CRhinoDoc&, ON_BinaryArchive& p_archive,
                   const CRhinoFileReadOptions& p_options) override {
    try {
      io::ReadBinaryArchive l_in(p_archive);
      std::vector<nominalSize::Key> l_keys = readKeys(l_in);
      if (p_options.Mode() == CRhinoFileReadOptions::open_mode) table().clear();
      table().insert(table().end(), l_keys.begin(), l_keys.end());
      return 1;
    } catch (std::exception const&) {
      return 0;
    }
  }
} g_plugIn;

// The read and write records around whole-model opens and saves.
class UsedSizesWatcher : public CRhinoEventWatcher {
 public:
  UsedSizesWatcher() {
    Register();
    Enable(true);
  }
  void OnNewDocument(CRhinoDoc&) override { table().clear(); }
  void OnBeginOpenDocument(CRhinoDoc&, const wchar_t*, bool p_merge, bool) override {
    if (!p_merge) Used::ReadData_().reset(new Used::ReadData);
  }
  void OnEndOpenDocument(CRhinoDoc& p_doc, const wchar_t*, bool p_merge, bool) override {
    if (p_merge) return;
    const boost::shared_ptr<Used::ReadData> l_data = Used::ReadData_();
    Used::ReadData_().reset();
    if (!l_data) return;
    std::wstring l_read = L"read keys";
    for (auto const& l_entry : l_data->a_read) l_read += L" " + std::to_wstring(l_entry.first);
    RhinoApp().Print(L"%ls\n", l_read.c_str());
    for (auto const& l_entry : l_data->a_missing)
      RhinoApp().Print("read missing %d/%d\n", static_cast<int>(l_entry.second.a_DN.get_val()),
                       static_cast<int>(l_entry.second.a_NPS.get_val()));
    for (auto const& l_entry : l_data->a_different)
      RhinoApp().Print("read changed %d %d -> %d\n", static_cast<int>(l_entry.first),
                       static_cast<int>(l_entry.second.first.a_NPS.get_val()),
                       static_cast<int>(l_entry.second.second.a_NPS.get_val()));
    hostkit::Doc l_doc(p_doc);
    const boost::optional<std::wstring> l_message = Used::OnBeginReleaseRead(l_doc);
    if (l_message) RhinoApp().Print(L"%ls\n", l_message->c_str());
  }
  void OnBeginSaveDocument(CRhinoDoc&, const wchar_t*, bool p_selected) override {
    if (!p_selected) Used::WrittenData().reset(new Used::WrittenMap);
  }
  void OnEndSaveDocument(CRhinoDoc&, const wchar_t*, bool p_selected) override {
    if (!p_selected) Used::WrittenData().reset();
  }
} g_watcher;

// The registered keys of the DN numbers typed before Enter; none when a DN is unknown.
bool getKeys(std::vector<nominalSize::Key>& p_keys) {
  for (;;) {
    CRhinoGetNumber l_get;
    l_get.SetCommandPrompt(L"DN");
    l_get.AcceptNothing(true);
    const CRhinoGet::result l_result = l_get.GetNumber();
    if (l_result == CRhinoGet::nothing) return true;
    if (l_result != CRhinoGet::number) return false;
    try {
      p_keys.push_back(nominalSize::Key::Get_Instance(
          nominalSize::DN(static_cast<unsigned int>(l_get.Number()))));
    } catch (nominalSize::Key::UnknownKey const&) {
      RhinoApp().Print("unknown DN %g\n", l_get.Number());
      return false;
    }
  }
}

class SizesCommand : public CRhinoCommand {
 public:
  SizesCommand(const wchar_t* p_name, unsigned char p_id, bool p_circles)
      : a_name(p_name), a_id(commandId(p_id)), a_circles(p_circles) {}
  ON_UUID CommandUUID() override { return a_id; }
  const wchar_t* EnglishCommandName() override { return a_name; }
  CRhinoCommand::result RunCommand(const CRhinoCommandContext& p_context) override {
    std::vector<nominalSize::Key> l_keys;
    if (!getKeys(l_keys)) return failure;
    auto* l_data = new ProbeSizesData;
    if (a_circles) {
      ON_Plane l_plane = ON_xy_plane;
      for (nominalSize::Key const& l_key : l_keys) {
        l_data->a_circles.emplace_back(l_plane, l_key);
        l_plane.origin.x += 100.0;
      }
    } else {
      l_data->a_keys = l_keys;
    }
    auto* l_point = new CRhinoPointObject;
    l_point->SetPoint(ON_3dPoint(0, 0, 0));
    l_point->AttachGeometryUserData(l_data);
    if (!p_context.m_doc.AddObject(l_point)) {
      delete l_point;
      return failure;
    }
    return success;
  }

 private:
  const wchar_t* a_name;
  ON_UUID a_id;
  bool a_circles;
};
SizesCommand g_keys(L"BK_Keys", 1, false);
SizesCommand g_circles(L"BK_Circles", 2, true);

class TableCommand : public CRhinoCommand {
 public:
  ON_UUID CommandUUID() override { return commandId(3); }
  const wchar_t* EnglishCommandName() override { return L"BK_Table"; }
  CRhinoCommand::result RunCommand(const CRhinoCommandContext&) override {
    std::vector<nominalSize::Key> l_keys;
    if (!getKeys(l_keys)) return failure;
    table() = l_keys;
    return success;
  }
} g_table;

class ListCommand : public CRhinoCommand {
 public:
  ON_UUID CommandUUID() override { return commandId(4); }
  const wchar_t* EnglishCommandName() override { return L"BK_List"; }
  CRhinoCommand::result RunCommand(const CRhinoCommandContext& p_context) override {
    CRhinoObjectIterator l_it(p_context.m_doc);
    int l_index = 0;
    for (CRhinoObject* l_object = l_it.First(); l_object; l_object = l_it.Next()) {
      auto* l_data = ProbeSizesData::Cast(l_object->GetGeometryUserData(g_dataId));
      if (!l_data) continue;
      std::wstring l_text = L"object " + std::to_wstring(++l_index) + L" keys";
      for (nominalSize::Key const& l_key : l_data->a_keys) l_text += L" " + keyText(l_key);
      l_text += L" circles";
      for (nominalSize::Circle const& l_circle : l_data->a_circles)
        l_text += L" " + keyText(l_circle.a_nd);
      RhinoApp().Print(L"%ls\n", l_text.c_str());
    }
    std::wstring l_text = L"table";
    for (nominalSize::Key const& l_key : table()) l_text += L" " + keyText(l_key);
    RhinoApp().Print(L"%ls\n", l_text.c_str());
    return success;
  }
} g_list;

}  // namespace

PF_PLUGIN_EXPORTS(L"BorekitProbe", L"4C8A1E20-6B2D-4F3E-91A4-5B6C7D8E9F01", "1.0",
                  L"Tubewright test team")
