#pragma once
// The save of the active catalog at the end of a catalog command.

namespace commands {

// Writes the active catalog's files (nothing without one). A file that cannot be written is
// named in an alert and the command ends with a failure; the catalog in memory stays as it is.
void saveCatalogOrFail();

}  // namespace commands
