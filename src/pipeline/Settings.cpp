/*
 * Keeps the offset options as function statics handed out by reference, so that the prompt, the
 * profile functions and other callers work on the same values. One prompt edits them and another
 * sets the snap mode. loadSettings and saveSettings carry them, with the draw mode, the snap mode
 * and two command cells, from and to named profile entries.
 */
#include "pipeline/Settings.h"

#include <vector>

#include <platform/rhino.h>

#include "PipelineDrawMode.h"
#include "SnapMode.h"
#include "common/core/TW_error.h"
#include "hostkit/ProfileContext.h"

namespace tw {
namespace pipeline {

int& offsetAxis() {
  // Index into the X, Y, Z list of editOffsetParameters, so 1 means Y.
  static int s_axis = 0;
  return s_axis;
}

bool& offsetNegate() {
  static bool s_negate = false;
  return s_negate;
}

double& offsetGap() {
  static double s_gap = 0;
  return s_gap;
}

namespace {

// The entry into the value when it is there.
template <class T>
bool loaded(hostkit::ProfileContext const& p_context, wchar_t const* p_entry, T& p_value) {
  // Loads into a temporary so that a missing entry leaves the caller's value as it was. Other
  // exceptions pass through.
  try {
    T l_value{};
    p_context.load(p_entry, l_value);
    p_value = l_value;
    return true;
  } catch (hostkit::MissingProfileEntry const&) {
    return false;
  }
}

}  // namespace

// Combines the bits of all letters, so order and repeats do not matter: "FT" gives free points and
// tapping. Only capitals count, and a text without a known letter gives 0.
unsigned char snapModeOf(std::wstring const& p_text) {
  unsigned char l_mode = 0;
  for (wchar_t const l_c : p_text) {
    switch (l_c) {
      case L'A':
        l_mode |= SNAP_FREE_POINTS | SNAP_CONTINUATION | SNAP_TAPPING | SNAP_BYPASS;
        break;
      case L'B':
        l_mode |= SNAP_BYPASS;
        break;
      case L'C':
        l_mode |= SNAP_CONTINUATION;
        break;
      case L'F':
        l_mode |= SNAP_FREE_POINTS;
        break;
      case L'T':
        l_mode |= SNAP_TAPPING;
        break;
      default:
        break;
    }
  }
  return l_mode;
}

void chooseSnaps(bool p_scripted) {
  if (!p_scripted) {
    chooseSnapMode();
    return;
  }
  ON_wString l_text;
  if (RhinoGetString(L"Enter allowed snaps : (F)ree point, (C)ontinuation, (T)apping, (B)ypass, "
                     L"(A)ll",
                     false, l_text) != CRhinoCommand::success)
    return;
  snapMode() = snapModeOf(static_cast<wchar_t const*>(l_text));
}

bool editOffsetParameters() {
  CRhinoGetOption l_get;
  l_get.SetCommandPrompt(L"OffsetParameters");
  l_get.AcceptNothing(true);
  std::vector<CRhinoCommandOptionValue> const l_axes = {CRhinoCommandOptionValue(L"X"),
                                                        CRhinoCommandOptionValue(L"Y"),
                                                        CRhinoCommandOptionValue(L"Z")};
  for (;;) {
    // Options are added anew on each round so that the list shows the axis just chosen; the
    // indices compared below belong to this round.
    l_get.ClearCommandOptions();
    int const l_axis =
        l_get.AddCommandOptionList(CRhinoCommandOptionName(L"Axis"), l_axes, offsetAxis());
    // The toggle and the number write straight into the shared settings, so a later cancel or
    // Disable does not take them back.
    l_get.AddCommandOptionToggle(CRhinoCommandOptionName(L"Negate"),
                                 CRhinoCommandOptionValue(L"Off"), CRhinoCommandOptionValue(L"On"),
                                 offsetNegate(), &offsetNegate());
    l_get.AddCommandOptionNumber(CRhinoCommandOptionName(L"Gap"), &offsetGap());
    int const l_disable = l_get.AddCommandOption(CRhinoCommandOptionName(L"Disable"));
    switch (l_get.GetOption()) {
      case CRhinoGet::cancel:
        return false;
      case CRhinoGet::nothing:
        return true;
      case CRhinoGet::option: {
        CRhinoCommandOption const* const l_option = l_get.Option();
        TW_ASSERT(l_option);
        if (l_option->m_option_index == l_axis)
          offsetAxis() = l_option->m_list_option_current;
        else if (l_option->m_option_index == l_disable)
          return false;
        break;
      }
      default:
        break;
    }
  }
}

void loadSettings(hostkit::ProfileContext const& p_context, CommandCells const& p_cells) {
  // Free angles become true when their entry is missing, whereas the other settings keep their
  // current value.
  bool l_free = true;
  loaded(p_context, L"free angles", l_free);
  p_cells.a_freeAngles->set(l_free);
  loaded(p_context, L"draw mode", drawMode());
  int l_snap = 0;
  // Stored as an int but held in one byte: the mask keeps the low eight bits, so 259 would become
  // 3.
  if (loaded(p_context, L"snap mode", l_snap))
    snapMode() = static_cast<unsigned char>(l_snap & 0xFF);
  int l_keep = 0;
  if (loaded(p_context, L"keep axis line", l_keep)) p_cells.a_keepAxisLine->set(l_keep != 0);
  loaded(p_context, L"offset axis", offsetAxis());
  loaded(p_context, L"offset negate", offsetNegate());
  loaded(p_context, L"offset shift", offsetGap());
}

// Entry names and stored types have to match those of loadSettings; the gap goes under "offset
// shift".
void saveSettings(hostkit::ProfileContext const& p_context, CommandCells const& p_cells) {
  p_context.save(L"free angles", p_cells.a_freeAngles->value());
  p_context.save(L"draw mode", drawMode());
  p_context.save(L"snap mode", static_cast<int>(snapMode()));
  p_context.save(L"keep axis line", p_cells.a_keepAxisLine->value() ? 1 : 0);
  p_context.save(L"offset axis", offsetAxis());
  p_context.save(L"offset negate", offsetNegate());
  p_context.save(L"offset shift", offsetGap());
}

}  // namespace pipeline
}  // namespace tw
