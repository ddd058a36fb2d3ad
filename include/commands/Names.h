/*
 * Holds one wide string per command as an inline constexpr array, so all sources that include the
 * header share a single definition; the nested namespace lets a constant carry the same name as
 * its command class, as commands::names::Slide does beside commands::Slide.
 */
#pragma once
// The English names the commands are registered under: "TW_" and the command's name. The menu,
// the messages that name a command and the commands themselves read these constants.

namespace commands {
namespace names {

inline constexpr wchar_t About[] = L"TW_About";
inline constexpr wchar_t AddComponent[] = L"TW_AddComponent";
inline constexpr wchar_t Avoidance[] = L"TW_Avoidance";
inline constexpr wchar_t CC_CreateDressedItem[] = L"TW_CC_CreateDressedItem";
inline constexpr wchar_t CC_CreateItem[] = L"TW_CC_CreateItem";
// The command is cancelled with an alert as soon as a placed component, even a locked one, uses
// one of the chosen items.
inline constexpr wchar_t CC_DeleteItem[] = L"TW_CC_DeleteItem";
// Posted after a failed shape export; its list of failed records lives in memory only, so
// unloading the plug-in loses it.
inline constexpr wchar_t CC_ExportMissingShapes[] = L"TW_CC_ExportMissingShapes";
inline constexpr wchar_t CC_RenameItem[] = L"TW_CC_RenameItem";
inline constexpr wchar_t CC_Save[] = L"TW_CC_Save";
inline constexpr wchar_t CC_SetStereotypes[] = L"TW_CC_SetStereotypes";
inline constexpr wchar_t ChangeElbows[] = L"TW_ChangeElbows";
inline constexpr wchar_t Connect[] = L"TW_Connect";
inline constexpr wchar_t CreatePipeline[] = L"TW_CreatePipeline";
inline constexpr wchar_t Cut[] = L"TW_Cut";
inline constexpr wchar_t Disconnect[] = L"TW_Disconnect";
inline constexpr wchar_t DrawAxes[] = L"TW_DrawAxes";
inline constexpr wchar_t ExplodeDressedComponent[] = L"TW_ExplodeDressedComponent";
// The axis label templates are kept in this command's settings.
inline constexpr wchar_t Iso3D[] = L"TW_Iso3D";
inline constexpr wchar_t Mirror[] = L"TW_Mirror";
inline constexpr wchar_t RebuildComponents[] = L"TW_RebuildComponents";
inline constexpr wchar_t RebuildPipes[] = L"TW_RebuildPipes";
inline constexpr wchar_t RemoveComponent[] = L"TW_RemoveComponent";
inline constexpr wchar_t Replace[] = L"TW_Replace";
inline constexpr wchar_t ReplaceDiameters[] = L"TW_ReplaceDiameters";
inline constexpr wchar_t Rotate[] = L"TW_Rotate";
inline constexpr wchar_t RunPostedCommands[] = L"TW_RunPostedCommands";
inline constexpr wchar_t SelectFreeEnds[] = L"TW_SelectFreeEnds";
inline constexpr wchar_t SelectWholePipeline[] = L"TW_SelectWholePipeline";
inline constexpr wchar_t Slide[] = L"TW_Slide";
inline constexpr wchar_t Stretch[] = L"TW_Stretch";
inline constexpr wchar_t TurnAround[] = L"TW_TurnAround";
// Posted after a model open, it depends on the read records kept from that open, which are
// released when that document closes.
inline constexpr wchar_t UpdateFromCatalogs[] = L"TW_UpdateFromCatalogs";
inline constexpr wchar_t Util_FixComponentsNames[] = L"TW_Util_FixComponentsNames";

}  // namespace names
}  // namespace commands
