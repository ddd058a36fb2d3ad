#pragma once
// The drawing settings of the pipeline picker, one value each for the whole process while the
// plug-in is loaded, and their load and save among the creating command's settings. The snap
// mode (SnapMode.h) and the draw mode (PipelineDrawMode.h) are kept beside them.

#include <string>

#include "deducedVariable/DeducedVariable.h"

namespace hostkit {
class ProfileContext;
}

namespace tw {
namespace pipeline {

// The axis along which the drawn axis is offset from the picked points: 0 X, 1 Y, 2 Z (X at
// load).
int& offsetAxis();
// Whether the offset goes the negative way (no at load).
bool& offsetNegate();
// The gap added to the pipe's outer radius (0 at load, model units).
double& offsetGap();

// The snaps a typed text allows: "A" all four, "B" bypass, "C" continuation, "F" free points,
// "T" tapping; any other character (lower-case letters among them) adds nothing.
unsigned char snapModeOf(std::wstring const& p_text);
// The designer's snaps: typed at the prompt "Enter allowed snaps : (F)ree point,
// (C)ontinuation, (T)apping, (B)ypass, (A)ll" in a run from a script (no text keeps the mode),
// else through the snap-mode dialog.
void chooseSnaps(bool p_scripted);

// The "OffsetParameters" prompt over the offset settings: "Axis" (X, Y, Z), "Negate" (Off,
// On), "Gap" (any number), "Disable". Enter keeps the offset; Escape or "Disable" remove it.
// Whether the offset is still on.
bool editOffsetParameters();

// The command's cells that the picker's options change.
struct CommandCells {
  deducedVariable::s<bool>* a_freeAngles;
  deducedVariable::s<bool>* a_keepAxisLine;
};

// Reads, each on its own (a missing entry leaves its setting): "free angles" (missing: true),
// "draw mode", "snap mode" (its low byte), "keep axis line" (not 0 is true), "offset axis",
// "offset negate", "offset shift".
void loadSettings(hostkit::ProfileContext const& p_context, CommandCells const& p_cells);
// Writes them in that order: "keep axis line" as 0 or 1.
void saveSettings(hostkit::ProfileContext const& p_context, CommandCells const& p_cells);

}  // namespace pipeline
}  // namespace tw
