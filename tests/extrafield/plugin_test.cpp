// The plug-in as the host loads it: exports, plug-in object, commands, the attribute types and
// the built-in attributes it adds to the global population a plug-in loaded before made.
#include <dlfcn.h>

#include <cstdlib>
#include <cwctype>

#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/Population.h"
#include "attribute/sdk/Type.h"
#include "fixture.h"

#include <platform/testing/snapshot.h>

namespace plugin_test {

using namespace extrafield_test;
using attribute::sdk::Attribute;
using attribute::sdk::GlobalPopulation;

namespace {

// "Mmm dd yyyy  hh:mm:ss" (the day may start with a blank).
bool buildText(std::string const& p_text) {
  // The form holds one class letter for each position: A an upper-case letter, a a lower-case one,
  // 9 a digit, # a blank or a digit; other characters stand for themselves. "Jan  5 2020
  // 10:11:12" fits with its 21 characters.
  std::string const l_form = "Aaa #9 9999  99:99:99";
  // The lengths must agree before the loop, which runs over the form and indexes p_text with the
  // same position.
  if (p_text.size() != l_form.size()) return false;
  for (std::size_t l_i = 0; l_i < l_form.size(); ++l_i) {
    char const l_c = p_text[l_i];
    bool const l_digit = l_c >= '0' && l_c <= '9';
    bool const l_ok = l_form[l_i] == 'A'   ? (l_c >= 'A' && l_c <= 'Z')
                      : l_form[l_i] == 'a' ? (l_c >= 'a' && l_c <= 'z')
                      : l_form[l_i] == '9' ? l_digit
                      : l_form[l_i] == '#' ? (l_c == ' ' || l_digit)
                                           : l_c == l_form[l_i];
    if (!l_ok) return false;
  }
  return true;
}

struct ExtrafieldPlugInTest : ExtrafieldTest {
  // Gives the handle of the copy of Extrafield.so that is already in the process. RTLD_NOLOAD
  // makes dlopen return null instead of loading a library, which is why plugIn() is called first.
  static void* library() {
    plugIn();
    void* l_handle = dlopen(libraryPath("Extrafield.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    // Even with RTLD_NOLOAD a successful dlopen adds a reference, and dlclose gives it back. The
    // handle stays usable for dlsym because the library's earlier load still holds it.
    if (l_handle) dlclose(l_handle);
    return l_handle;
  }
  template <class T>
  static T symbol(char const* p_name) {
    // dlsym knows no types, so T must state the exact signature of the exported function; the
    // compiler cannot check it.
    return reinterpret_cast<T>(dlsym(library(), p_name));
  }
  static Attribute const* builtin(wchar_t const* p_name) {
    return GlobalPopulation::Get_Instance()->get_attribute(p_name, true);
  }
};

}  // namespace

TEST_F(ExtrafieldPlugInTest, ExportsDescribeThePlugIn) {
  using Wide = wchar_t const* (*)();
  EXPECT_EQ(symbol<int (*)()>("RhinoPlugInSdkVersion")(), 201103035);
  EXPECT_EQ(symbol<int (*)()>("RhinoPlugInSdkServiceRelease")(), 201406095);
  EXPECT_STREQ(symbol<Wide>("RhinoPlugInName")(), L"Extrafield");
  EXPECT_STREQ(symbol<Wide>("RhinoPlugInId")(), L"53F8190B-4E66-4823-95EF-05E8F3F80F56");
  // The fax text is compared with the phone text and not with a literal, so the two may change as
  // long as they change together.
  EXPECT_STREQ(symbol<Wide>("RhinoPlugInDeveloperFax")(),
               symbol<Wide>("RhinoPlugInDeveloperPhone")());
  // The contact texts only have to be there; rewording one does not break the test. The trace
  // names the export that came back empty.
  for (char const* l_name : {"RhinoPlugInDeveloperOrganization", "RhinoPlugInDeveloperAddress",
                             "RhinoPlugInDeveloperCountry", "RhinoPlugInDeveloperEmail",
                             "RhinoPlugInDeveloperWebsite", "RhinoPlugInUpdateURL"}) {
    SCOPED_TRACE(l_name);
    EXPECT_GT(std::wcslen(symbol<Wide>(l_name)()), 0u);
  }

  // The build text: "Mmm dd yyyy  hh:mm:ss", the same characters in both forms.
  std::string const l_version = symbol<char const* (*)()>("RhinoPlugInVersion")();
  EXPECT_TRUE(buildText(l_version)) << l_version;
  // The export gives narrow characters and the plug-in object wide ones. Widening them one by one
  // is enough, because a text that fits the build form is plain ASCII.
  EXPECT_EQ(std::wstring(plugIn().PlugInVersion()),
            std::wstring(l_version.begin(), l_version.end()));
  EXPECT_STREQ(plugIn().PlugInName(), L"Extrafield");
  EXPECT_EQ(plugIn().PlugInID(), ON_UuidFromString("53F8190B-4E66-4823-95EF-05E8F3F80F56"));
  EXPECT_EQ(plugIn().PlugInType(), CRhinoPlugIn::utility_plug_in);
}

TEST_F(ExtrafieldPlugInTest, TheSevenCommandsAreKnownByNameAndUuid) {
  struct Row {
    wchar_t const* name;
    char const* uuid;
    bool undo;
  };
  Row const l_rows[] = {
      {L"XF_GetValue", "F1815FBD-3C0E-4292-8EC5-BCEEDE89B29F", true},
      {L"XF_SetValue", "9BE70316-A4FD-4AC6-BD19-1E5A71F9B8EB", true},
      {L"XF_AddLabel", "B96F3E52-93B8-4E9B-BB83-BC0328897683", true},
      {L"XF_Label", "C13A5BF2-FDF3-4E46-AEF7-00A493C44740", true},
      {L"XF_LoadSpec", "469456BE-A588-41CD-BF5A-89B9E16D1307", false},
      {L"XF_Report", "578A8055-EC15-4E27-8CA0-783D0DEA67CE", true},
      {L"XF_SetValues", "C8CC885F-43BD-452C-99FC-AF407BA7A8B2", true},
  };
  // The registered commands include those of other plug-ins, so they are counted by owner. An
  // eighth command in Extrafield fails here, although the loop over the table would not notice it.
  std::size_t l_ours = 0;
  for (CRhinoCommand* l_command : pf::registeredCommands())
    if (l_command->PlugIn() == &plugIn()) ++l_ours;
  EXPECT_EQ(l_ours, 7u);
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(std::string(l_row.uuid));
    CRhinoCommand* const l_command = pf::findCommand(l_row.name);
    // ASSERT leaves the test at once, since the lines below dereference the pointer.
    ASSERT_NE(l_command, nullptr);
    EXPECT_EQ(l_command->CommandUUID(), ON_UuidFromString(l_row.uuid));
    EXPECT_EQ(l_command->PlugIn(), &plugIn());
    EXPECT_EQ(l_command->UndoEnabled(), l_row.undo);
  }
  // The dashed form of a script finds the command by its English name.
  pf::RunResult const l_run = run("_-XF_SetValues\n");
  // The count must hold before the first entry is read.
  ASSERT_EQ(l_run.commands.size(), 1u);
  EXPECT_EQ(l_run.commands[0].command, L"XF_SetValues");
}

TEST_F(ExtrafieldPlugInTest, BuiltinsJoinTheGlobalPopulationOfTheFirstPlugIn) {
  GlobalPopulation* const l_global = GlobalPopulation::Get_Instance();
  // The test plug-in's attribute and the built-ins share the one global population.
  EXPECT_NE(l_global->get_attribute(L"Zeta:note", true), nullptr);
  Attribute const* const l_id = builtin(L"rhino:object_ID");
  Attribute const* const l_layer = builtin(L"rhino:layer");
  ASSERT_NE(l_id, nullptr);
  ASSERT_NE(l_layer, nullptr);
  // Declaration indexes grow in the order in which attributes are made. Together with the next
  // check this fixes the order Zeta:note, rhino:object_ID, rhino:layer, so the first plug-in's
  // attribute precedes the built-ins.
  EXPECT_LT(l_id->get_declarationIndex(), l_layer->get_declarationIndex());
  EXPECT_LT(l_global->get_attribute(L"Zeta:note", true)->get_declarationIndex(),
            l_id->get_declarationIndex());
  // The types were made once, by the first plug-in: "string" is the native wide-string type.
  EXPECT_EQ(attribute::sdk::Type::Get_Instance(L"string"), l_id->get_type());
  EXPECT_EQ(attribute::sdk::CppType<std::wstring>::Get(), l_layer->get_type());
  for (Attribute const* l_attribute : {l_id, l_layer}) EXPECT_FALSE(l_attribute->is_writable());
}

TEST_F(ExtrafieldPlugInTest, BuiltinsAreReadOnlyAndReadAtEachRequest) {
  // Two objects that differ in UUID but share the current layer: their ids must come out different
  // and their layer names equal.
  CRhinoObject* const l_first = doc().AddPointObject(ON_3dPoint(0, 0, 0));
  CRhinoObject* const l_second = doc().AddPointObject(ON_3dPoint(1, 0, 0));
  Attribute const* const l_id = builtin(L"rhino:object_ID");
  Attribute const* const l_layer = builtin(L"rhino:layer");

  // The dashed text of a UUID has 36 characters; the last place is for the terminating zero.
  wchar_t l_text[37];
  ON_UuidToString(l_first->Attributes().m_uuid, l_text);
  EXPECT_EQ(l_id->valueString(l_first), l_text);
  EXPECT_NE(l_id->valueString(l_first), l_id->valueString(l_second));
  EXPECT_EQ(l_layer->valueString(l_first), L"Default");
  EXPECT_EQ(l_layer->valueString(l_first), l_layer->valueString(l_second));
  // Typed values order as texts.
  EXPECT_EQ(*l_id->typedValue(l_first) < *l_id->typedValue(l_second),
            l_id->valueString(l_first) < l_id->valueString(l_second));

  // Writes are refused and change nothing.
  pf::testing::DocumentSnapshot const l_before(doc());
  for (Attribute const* l_attribute : {l_id, l_layer}) {
    EXPECT_FALSE(l_attribute->setValue(l_first, L"changed"));
  }
  // The false results alone would not show that the object was left as it was, so the whole
  // document is compared with the snapshot taken before the writes.
  EXPECT_EQ(pf::testing::DocumentSnapshot(doc()), l_before);

  // Another layer: the next read follows.
  ON_Layer l_pipes;
  l_pipes.SetLayerName(L"Pipes");
  int const l_index = doc().m_layer_table.AddLayer(l_pipes);
  // A negative index means that the layer was not added, and it must not get into the object's
  // attributes.
  ASSERT_GE(l_index, 0);
  // The change is made on a copy and handed to the document, which carries it out; the object's
  // own attributes are not edited in place.
  CRhinoObjectAttributes l_attributes = l_first->Attributes();
  l_attributes.m_layer_index = l_index;
  ASSERT_TRUE(doc().ModifyObjectAttributes(CRhinoObjRef(l_first), l_attributes));
  // The object is looked up again by its UUID, which the change keeps, so the reads below see what
  // the document holds now.
  CRhinoObject const* const l_moved = doc().LookupObject(l_first->Attributes().m_uuid);
  EXPECT_EQ(l_layer->valueString(l_moved), L"Pipes");
  // The name is read up to its terminating zero (the host refuses empty layer names).
  ON_Layer l_renamed = doc().m_layer_table[l_index];
  // The length 6 is passed because a constructor that looks for the end would stop at the zero
  // after "Ri" and drop "ser". The layer keeps its index, so l_moved needs no change to show the
  // new name.
  l_renamed.m_name = ON_wString(L"Ri\0ser", 6);
  ASSERT_TRUE(doc().m_layer_table.ModifyLayer(l_renamed, l_index));
  EXPECT_EQ(l_layer->valueString(l_moved), L"Ri");
}

TEST_F(ExtrafieldPlugInTest, TheHostRunsAndUnloadsThePlugIn) {
  // twhost with the plug-in alone: load, a specification, a save, a reopen and a clean exit.
  std::string const l_model = path("run.3dm");
  // Starts at a value other than the expected 0, so the check below cannot pass unless runHost
  // stores the real exit code.
  int l_exit = -1;
  std::string const l_text =
      runHost("@answer file \"" + samplePath() + "\"\n_XF_LoadSpec\n-_Save \"" + l_model +
                  "\"\n-_Open \"" + l_model + "\"\n-_New\n",
              l_exit);
  EXPECT_EQ(l_exit, 0);
  // Each text is searched from the start of the output, so this shows that the steps took place
  // but not in which order.
  for (char const* l_line : {"plugin load Extrafield", "end XF_LoadSpec success", "write ",
                             "plugin unload Extrafield"}) {
    SCOPED_TRACE(l_line);
    EXPECT_NE(l_text.find(l_line), std::string::npos) << l_text;
  }
  // A host error can be printed while the exit code is still 0, so the output is searched for it
  // separately.
  EXPECT_EQ(l_text.find("host-error"), std::string::npos) << l_text;
}

}  // namespace plugin_test
