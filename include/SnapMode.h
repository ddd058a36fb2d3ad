#pragma once
// The snaps that the pipeline pickers allow, one byte for the whole process while the plug-in
// is loaded (all four at load); the creating command keeps it among its settings.

namespace tw {

enum SnapModeBit : unsigned char {
  SNAP_FREE_POINTS = 1,   // F: points off every snap tool
  SNAP_CONTINUATION = 2,  // C: start from and end on free connection circles
  SNAP_TAPPING = 4,       // T: start with and end on a tapping
  SNAP_BYPASS = 8,        // B: bypass between two preselected pipes
};

// The process-wide byte, 0x0F at load.
unsigned char& snapMode();

// The "Snap mode" dialog over the byte: OK stores the four boxes in their bits (the other bits
// are kept); Cancel leaves the byte as it was.
void chooseSnapMode();

}  // namespace tw
