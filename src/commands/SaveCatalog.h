#pragma once
// The save of the active catalog at the end of a catalog command.

namespace tw {
namespace component {
namespace io {
class Transaction;
}
}  // namespace component
}  // namespace tw

namespace commands {

// Stages the active catalog's files (nothing without one) in the command's transaction and
// commits it with the shape files staged before. A file that cannot be written is named in the
// save failure message and the command ends with a failure; everything the transaction staged
// is undone, in memory too.
void saveCatalogOrFail(tw::component::io::Transaction& p_transaction);
// The same in a transaction of its own.
void saveCatalogOrFail();

}  // namespace commands
