#pragma once
// Bookkeeping that keeps linked objects together through what the host does to them: edits
// that would tear linked objects apart, copies inside a model, saving and opening, copying to
// the clipboard and pasting. Process-wide state, used on the host's user-interface thread.
//
// Saving (or copying to the clipboard): the owners' writers register every linked end they
// write (registerLinkToWrite); the plug-in's document writer then writes one record per pair
// (writeRegisteredLinks): the object and index of the end registered first, then those of its
// opposite. Opening (or pasting): the ends are read unlinked, the document reader reads the
// records (readPendingLinks), and when the read is over restorePendingLinks links them again,
// translating pasted identifiers through the duplication map.

#include <cstddef>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include <platform/on/uuid.h>

#include "common/io/BinaryArchive.h"

namespace assembling {

class Assemblable;
class ObjectLink;

// --- Objects still to be changed by the running command ------------------------------------

// Inserts p and, recursively, every object reachable from it through linked ends into p_set.
void collectLinked(Assemblable* p, std::set<Assemblable*>& p_set);
// An object deleted, replaced or changed by the host. Nothing while recording is off; an object
// that was expected to change leaves the set; any other adds every object linked to it, itself
// excluded.
void recordManipulated(Assemblable* p);
void clearManipulated();
// The number of objects still expected to change: not zero at the end of a foreign command
// means the command tore linked objects apart.
std::size_t manipulatedCount();
bool isManipulationPending(Assemblable const* p);

// --- Link records ------------------------------------------------------------------------

// One pair read from a model: each end as its object's identifier and its index there.
struct LinkRecord {
  ON_UUID a_first = ON_nil_uuid;
  int a_firstIndex = -1;
  ON_UUID a_second = ON_nil_uuid;
  int a_secondIndex = -1;
};

// Registers the pair of a linked end for writing (assertion "p_link->isLinked()"); a pair is
// registered once, by the owner that registered it first, and its records come in
// registration order.
void registerLinkToWrite(ObjectLink* p_link);
// Writes the record chunk (version 1.0: a count, then per pair the object identifier and index
// of the registered end and of its opposite) and forgets the registered pairs. Pairs unlinked
// since their registration are left out. A failed write throws io::WriteError and keeps them.
void writeRegisteredLinks(io::WriteBinaryArchive& p_out,
                          std::function<ON_UUID(Assemblable*)> const& p_idOf);
void clearRegisteredLinks();
// Forgets the pairs that p registered (its write failed); the others stay.
void unregisterLinksOf(Assemblable const* p);
std::size_t registeredLinkCount();

// Appends the records of the next record chunk (exactly version 1.0) to the pending records;
// io::ReadError on a failed read (nothing appended then).
void readPendingLinks(io::ReadBinaryArchive& p_in);
// Links the pending records' ends, found by object (p_findObject gives null for an unknown
// identifier) and index; while pasting, the identifiers are first translated with duplicateOf.
// False when a pair could not be linked: an object or end missing, an end already linked, or,
// while pasting, an assertion failure. After an open, an assertion failure is raised again as
// "CopyPaste::IsPasting()" and ends the restoration. The pending records are emptied in every
// case.
bool restorePendingLinks(std::function<Assemblable*(ON_UUID const&)> const& p_findObject);
std::vector<LinkRecord> const& pendingLinks();
void clearPendingLinks();

// --- Identifiers of pasted objects ---------------------------------------------------------

// Maps the identifier an object had when it was copied to the identifier it was pasted as;
// the first pair recorded for an identifier stays.
void addDuplicatedId(std::pair<ON_UUID, ON_UUID> const& p_ids);
// Replaces p_id by the identifier it was pasted as; assertion "l_it != a_Ids.end()" when it
// was not pasted.
void duplicateOf(ON_UUID& p_id);
void clearDuplicatedIds();

// --- Index of copied ends ------------------------------------------------------------------

// The number of copied ends still waiting for the copy of their opposite.
std::size_t cloneIndexSize();
void clearCloneIndex();

// --- What the plug-in shell tells the library ------------------------------------------------

// The paste flag: true while the host's "Paste" command runs. The shell hands in a predicate
// over its own flag (none: never pasting).
class CopyPaste {
 public:
  static bool IsPasting();
  static void Set_PastingPredicate(std::function<bool()> p_predicate);
};

// The recording switch of recordManipulated (on by default) and the undo flag, raised while
// the shell undoes a command it refused (copies made then are not relinked).
class Manipulation {
 public:
  static bool Get_Recording();
  static void Set_Recording(bool p_on);
  static bool IsUndoRequested();
  static void Set_UndoPredicate(std::function<bool()> p_predicate);
};

}  // namespace assembling
