#pragma once
// The steps of the file changes a plug-in makes, announced to the host one by one so that a
// fault may be planted in them (the headless host's own machinery):
//
//   "@fault file-step N"  the Nth step of the next command fails: fileStep gives EIO, and the
//                         caller fails that step with the system's reason for it
//   "@fault file-kill N"  the process is killed (SIGKILL) at the Nth step of the next command,
//                         before the step is made
//
// A step is one file written (created, written and synced), renamed, copied or removed, or one
// folder made or removed. Steps count from 1 at the start of the next top-level command; the
// fault is disarmed when that command ends, reached or not.

namespace pf {

// Called before each step; 0 when the step may be made, otherwise the errno it fails with.
int fileStep();

}  // namespace pf
