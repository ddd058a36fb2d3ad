// The commands of the plug-in: every one is known to the host under its English name and GUID
// as soon as the library is loaded, before any plug-in callback; the records the posted model
// update keeps; the isometric label templates.
#include <platform/rhino.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <string>

#include <boost/weak_ptr.hpp>

#include "commands/Iso3D.h"
#include "commands/UpdateFromCatalogs.h"
#include "hostkit/Doc.h"
#include "hostkit/ScriptCommand.h"
#include "usedCatalogData/Kinds.h"

namespace tubewright_test {
namespace {

// The name is wide text because the host's command names are; the id stays narrow so that it can
// go to SCOPED_TRACE and ON_UuidFromString as it is.
struct CommandRow {
  wchar_t const* name;
  char const* id;
};

// One row for each TW_ command, 33 in all. A new command needs its row here and the count at the
// end of the test raised with it.
CommandRow const g_commands[] = {
    {L"TW_About", "401BFA06-BB25-4289-8960-5F4F455EEEAE"},
    {L"TW_AddComponent", "CF085C93-D767-4B7A-9F4E-264163B867F0"},
    {L"TW_Avoidance", "42795CEE-2509-4437-AA42-92E7616E0019"},
    {L"TW_CC_CreateDressedItem", "AE45742E-B92D-476F-AF04-D2775C88EB16"},
    {L"TW_CC_CreateItem", "089851D5-EBA9-4C24-B805-A0F2EEB707FD"},
    {L"TW_CC_DeleteItem", "977345CA-A0B8-4E24-9843-7F0089775727"},
    {L"TW_CC_ExportMissingShapes", "F813E668-0B0F-4FEE-B7C0-F3DC7A7B80A6"},
    {L"TW_CC_RenameItem", "AF1FAB67-E183-4E19-834A-3CC3797F4350"},
    {L"TW_CC_Save", "1BEAA21B-20D2-4A0D-AF9D-D06D879B96D9"},
    {L"TW_CC_SetStereotypes", "F78CFB66-DD52-4CE8-A55B-757D3710B4BB"},
    {L"TW_ChangeElbows", "C03C27AE-7F6F-4C5A-959E-76369E9E2D93"},
    {L"TW_Connect", "BE10F18D-C96C-421C-9227-F9D5695FF054"},
    {L"TW_CreatePipeline", "C7081A5C-0EF5-48CF-8651-A6B5E863A2EC"},
    {L"TW_Cut", "400F7AD3-38AF-43E9-B5FA-36E95AFF8E01"},
    {L"TW_Disconnect", "57C88E77-FD71-4791-9C28-00BC416FF7B6"},
    {L"TW_DrawAxes", "203AE712-73DB-4633-BA5A-790EA1AC0371"},
    {L"TW_ExplodeDressedComponent", "792AFFAD-EC8C-4BFE-8EB0-49FA24335301"},
    {L"TW_Iso3D", "BE6FE501-6BD3-48D6-9F93-71D8EB695EAA"},
    {L"TW_Mirror", "B06B9907-1C01-4080-945B-C46C776D3E8A"},
    {L"TW_RebuildComponents", "202F2A32-5891-492B-9475-8DD06F332DD5"},
    {L"TW_RebuildPipes", "03ED8036-6692-421D-916E-EF75A0696E42"},
    {L"TW_RemoveComponent", "EE3CCB1C-CAA6-4FA3-9A29-D5DB83C2017B"},
    {L"TW_Replace", "A86119F5-DBF9-4211-99F3-8226523AAA95"},
    {L"TW_ReplaceDiameters", "FFFD85FB-6376-43E6-A995-C8ED6F3C9332"},
    {L"TW_Rotate", "A7553A5B-B07B-4488-A01C-4381E07735A2"},
    {L"TW_RunPostedCommands", "F9F8AB42-4B3A-4DA0-B772-AB5FF6FAEA42"},
    {L"TW_SelectFreeEnds", "1C3DE998-056B-4525-8A23-064399A080D7"},
    {L"TW_SelectWholePipeline", "86CBE025-D83D-4F21-BA06-536C7E0D32F8"},
    {L"TW_Slide", "B96C5D5D-F856-442D-8E49-01BD3B0E799F"},
    {L"TW_Stretch", "EDBC2A90-D7EE-4E29-AA46-93E354B5567D"},
    {L"TW_TurnAround", "29F04741-77B0-4070-A542-60B2717F61DE"},
    {L"TW_UpdateFromCatalogs", "6D11F9DF-62B7-40B7-9816-C30F452DB8C5"},
    {L"TW_Util_FixComponentsNames", "59CEBFF7-A82B-4A56-83D0-6F12F042A0B4"},
};

// No host runs here: the library's static objects alone registered the commands.
TEST(Commands, EveryCommandIsKnownByNameAndGuidBeforeTheLoadCallback) {
  for (CommandRow const& l_row : g_commands) {
    SCOPED_TRACE(l_row.id);
    CRhinoCommand* const l_command = pf::findCommand(l_row.name);
    // The next lines read through the pointer, so a missing command ends the test here and the
    // rows after it are not checked.
    ASSERT_NE(l_command, nullptr);
    EXPECT_EQ(std::wstring(l_command->EnglishCommandName()), l_row.name);
    EXPECT_EQ(l_command->CommandUUID(), ON_UuidFromString(l_row.id));
  }
  // The loop above finds a command that is missing or changed; this second pass finds one that is
  // registered but has no row in the table.
  std::vector<CRhinoCommand*> const l_all = pf::registeredCommands();
  // Calling rfind from position 0 can match only at the very start of the name, so this is a
  // prefix test. Commands under another prefix are left out of the count.
  EXPECT_EQ(std::count_if(l_all.begin(), l_all.end(),
                          [](CRhinoCommand* p) {
                            return std::wstring(p->EnglishCommandName()).rfind(L"TW_", 0) == 0;
                          }),
            33);
}

// The records kept for the posted model update go with the document they were read for, whichever
// document is active.
TEST(UpdateFromCatalogsRecords, KeptForTheirOwnDocument) {
  typedef tw::usedCatalogData::UsedSizes UsedSizes;
  // Two documents, with the other one active, show that the record is tied to the document passed
  // to postModelUpdate and not to the active one.
  CRhinoDoc l_read;
  CRhinoDoc l_active;
  pf::setActiveDocument(&l_active);
  UsedSizes::ReadData_().reset(new UsedSizes::ReadData);
  // A weak pointer watches the record without keeping it alive, so expired() tells exactly when
  // the last owner has let go.
  boost::weak_ptr<UsedSizes::ReadData> const l_record = UsedSizes::ReadData_();
  hostkit::Doc l_doc(l_read);
  commands::UpdateFromCatalogs::postModelUpdate(l_doc);
  // Drops the static owner. From here the record lives only if postModelUpdate took a share of it;
  // otherwise the first expired() check below would fail.
  UsedSizes::ReadData_().reset();
  EXPECT_TRUE(hostkit::ScriptCommand::Has_RequiredCommand());
  // Releasing for the active document must leave the record alone, as it was posted for the other
  // serial number.
  commands::UpdateFromCatalogs::releaseFor(l_active.RuntimeSerialNumber());
  EXPECT_FALSE(l_record.expired());
  commands::UpdateFromCatalogs::releaseFor(l_read.RuntimeSerialNumber());
  EXPECT_TRUE(l_record.expired());
  // The posted command and the active document are static state. Both are reset here, the latter
  // because it points to a local of this test.
  hostkit::ScriptCommand::Clear_RequiredCommands();
  pf::setActiveDocument(nullptr);
}

// The first percent sign becomes %1% and later ones are dropped, so "50% at %" gives "50%1% at ".
// A text without one gets %1% at its end. Each result thus has exactly one place for the value,
// which boost::wformat needs: by default it throws when given more arguments than the format
// takes.
TEST(Iso3D, LabelTemplateToFormat) {
  struct Row {
    wchar_t const* text;
    wchar_t const* format;
  } const l_rows[] = {
      {L"X % /CO", L"X %1% /CO"},
      {L"50% at %", L"50%1% at "},
      {L"Elev", L"Elev%1%"},
      {L"", L"%1%"},
      {L"%%", L"%1%"},
  };
  for (Row const& l_row : l_rows) {
    // Narrows the text character by character for the trace, which is enough for the plain ASCII
    // rows above.
    SCOPED_TRACE(std::string(l_row.text, l_row.text + std::wcslen(l_row.text)));
    EXPECT_EQ(commands::labelTemplateToFormat(l_row.text), l_row.format);
  }
}

TEST(Iso3D, FormatsFollowTheTemplatesWhenUpdated) {
  EXPECT_EQ((boost::wformat(commands::Iso3D::labelFormat(0)) % L"1250").str(), L"X 1250 /CO");
  EXPECT_EQ((boost::wformat(commands::Iso3D::labelFormat(2)) % L"7").str(), L"Z 7 /OH");
  // Changing the template alone has no effect: labelFormat still gives the earlier format until
  // updateLabelFormats rebuilds it, as the two checks around that call show.
  commands::Iso3D::a_LabelTemplates[1] = L"North % mm";
  EXPECT_EQ((boost::wformat(commands::Iso3D::labelFormat(1)) % L"3").str(), L"Y 3 /Axe");
  commands::Iso3D::updateLabelFormats();
  EXPECT_EQ((boost::wformat(commands::Iso3D::labelFormat(1)) % L"3").str(), L"North 3 mm");
  // Puts the static template back and rebuilds the formats, so that the change does not outlive
  // the test.
  commands::Iso3D::a_LabelTemplates[1] = L"Y % /Axe";
  commands::Iso3D::updateLabelFormats();
}

}  // namespace
}  // namespace tubewright_test
