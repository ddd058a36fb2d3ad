// Objects still to change, link records, pasted identifiers and copied ends.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <platform/on/archive.h>

#include "common/core/TW_error.h"
#include "common/io/Chunk.h"
#include "shellDouble.h"
#include "tests/support/Assertion.h"

namespace linktest {

using twtest::assertionOf;

namespace {

using Bytes = std::vector<unsigned char>;
using assembling::Assemblable;

// Checks the lists kept beside linked elements: objects still to change after an edit, pairs
// registered for writing, records read back and pending, identifiers given to pasted objects, and
// copied ends waiting for their opposites. Tests build linked elements, push them through one of
// these lists and compare counts, records or links. Pairs go from registerAll through writeRecords
// into bytes, readRecords turns those into pending records, and restorePendingLinks uses them up.
// The lists live outside the fixture; a_shell supplies the identifiers and the lookup, so elements
// are named before their pairs are written or restored.
class AssemblingBookkeeping : public ::testing::Test {
 protected:
  // A chain e0 - e1 - ... of elements, each linked to the next by a pair of circles.
  std::vector<std::unique_ptr<Element>> chain(unsigned p_count) {
    std::vector<std::unique_ptr<Element>> l_chain;
    for (unsigned l_i = 0; l_i < p_count; ++l_i) {
      l_chain.push_back(std::make_unique<Element>("e" + std::to_string(l_i)));
      a_shell.name(l_chain.back().get(), l_i + 1);
      // The newer element first gets its end towards the previous one, so end 0 of e1 leads to e0
      // and end 1, added on the next pass, to e2. e0 has no previous element, so its end 0 leads
      // to e1. The expected indexes in the tests rest on this.
      if (l_i > 0) l_chain[l_i - 1]->addCircle(l_i)->link(l_chain[l_i]->addCircle(l_i));
    }
    return l_chain;
  }

  // Writes the registered pairs, then a marker.
  Bytes writeRecords() {
    pf::MemoryArchive l_archive;
    io::WriteBinaryArchive l_out(l_archive);
    assembling::writeRegisteredLinks(l_out, a_shell.idFunction());
    // readRecords finds 99 only if reading the records stops exactly where writing them stopped.
    l_out.write(99);
    return l_archive.bytes();
  }
  void readRecords(Bytes const& p_bytes) {
    pf::MemoryArchive l_archive(p_bytes);
    io::ReadBinaryArchive l_in(l_archive);
    assembling::readPendingLinks(l_in);
    int l_marker = 0;
    l_in.read(l_marker);
    EXPECT_EQ(99, l_marker);
  }
  // Registers every linked end of the objects, in order, as their writers do.
  static void registerAll(std::vector<Assemblable*> const& p_objects) {
    // Both ends of a pair may pass here. One record is kept, from the end that comes first, so the
    // order of the objects decides which side is a_first.
    for (Assemblable* l_object : p_objects)
      for (assembling::ObjectLink* l_link : l_object->links())
        if (l_link->isLinked()) assembling::registerLinkToWrite(l_link);
  }

  ShellDouble a_shell;
};

TEST_F(AssemblingBookkeeping, EditsOfLinkedObjects) {
  struct Row {
    char const* name;
    unsigned count;
    std::vector<unsigned> manipulated;
    std::vector<unsigned> pending;
  };
  // Recording an object makes everything connected to it pending, not just its neighbours, and
  // takes the object itself off. With {2, 0, 1} the first call leaves e0 and e1 pending, the
  // second e1, the third nothing. An object once recorded does not come back, so {0, 0} leaves
  // just e1.
  std::vector<Row> const l_rows = {
      {"both of a pair", 2, {0, 1}, {}},
      {"one of a pair", 2, {0}, {1}},
      {"the end of a chain", 3, {0}, {1, 2}},
      {"the middle of a chain", 3, {1}, {0, 2}},
      {"a whole chain in any order", 3, {2, 0, 1}, {}},
      {"twice the same object", 2, {0, 0}, {1}},
      {"a free object", 1, {0}, {}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    auto l_chain = chain(l_row.count);
    for (unsigned l_i : l_row.manipulated) assembling::recordManipulated(l_chain[l_i].get());
    EXPECT_EQ(l_row.pending.size(), assembling::manipulatedCount());
    for (unsigned l_i : l_row.pending)
      EXPECT_TRUE(assembling::isManipulationPending(l_chain[l_i].get())) << l_i;
    assembling::clearManipulated();
    EXPECT_EQ(0u, assembling::manipulatedCount());
  }
}

TEST_F(AssemblingBookkeeping, NothingIsRecordedWhileRecordingIsOff) {
  auto l_chain = chain(2);
  assembling::Manipulation::Set_Recording(false);
  assembling::recordManipulated(l_chain[0].get());
  EXPECT_EQ(0u, assembling::manipulatedCount());
  assembling::Manipulation::Set_Recording(true);
  assembling::recordManipulated(l_chain[0].get());
  EXPECT_EQ(1u, assembling::manipulatedCount());
}

TEST_F(AssemblingBookkeeping, CollectLinkedFollowsEveryLinkedEnd) {
  auto l_chain = chain(3);
  Label l_label;
  // The walk has to pass through e1 and e2 and cross to another type of object to reach the label.
  l_chain[2]->addLabelEnd()->link(l_label.addElementEnd());
  Element l_alone;
  std::set<Assemblable*> l_set;
  assembling::collectLinked(l_chain[0].get(), l_set);
  EXPECT_EQ(
      (std::set<Assemblable*>{l_chain[0].get(), l_chain[1].get(), l_chain[2].get(), &l_label}),
      l_set);
}

TEST_F(AssemblingBookkeeping, ADestroyedObjectLeavesTheObjectsToChange) {
  auto l_chain = chain(2);
  assembling::recordManipulated(l_chain[0].get());
  // e1 is the one object pending; left on the list after its destruction, it could never be
  // changed.
  l_chain[1].reset();
  EXPECT_EQ(0u, assembling::manipulatedCount());
}

TEST_F(AssemblingBookkeeping, APairWrittenFromBothSidesGivesOneRecordInRegistrationOrder) {
  auto l_chain = chain(3);
  // e2 registers its end 0, then e1 its end 0 towards e0. The other two linked ends belong to
  // pairs already registered and add nothing, so 4 ends give 2 records.
  registerAll({l_chain[2].get(), l_chain[1].get(), l_chain[0].get()});
  EXPECT_EQ(2u, assembling::registeredLinkCount());
  Bytes const l_bytes = writeRecords();
  EXPECT_EQ(0u, assembling::registeredLinkCount());

  readRecords(l_bytes);
  auto const& l_records = assembling::pendingLinks();
  ASSERT_EQ(2u, l_records.size());
  // e2's end comes first (registered first), then e1's pair with e0.
  EXPECT_EQ(uuid(3), l_records[0].a_first);
  EXPECT_EQ(0, l_records[0].a_firstIndex);
  EXPECT_EQ(uuid(2), l_records[0].a_second);
  EXPECT_EQ(1, l_records[0].a_secondIndex);
  EXPECT_EQ(uuid(2), l_records[1].a_first);
  EXPECT_EQ(0, l_records[1].a_firstIndex);
  EXPECT_EQ(uuid(1), l_records[1].a_second);
  EXPECT_EQ(0, l_records[1].a_secondIndex);

  // A second write right after holds no record.
  assembling::clearPendingLinks();
  readRecords(writeRecords());
  EXPECT_TRUE(assembling::pendingLinks().empty());
}

// The places the ends held in one save's registrations mean nothing in the next one.
TEST_F(AssemblingBookkeeping, ASaveInTheOtherOrderAfterAnotherRegistersEveryPairAgain) {
  auto l_chain = chain(6);
  std::vector<Assemblable*> l_objects;
  for (auto const& l_element : l_chain) l_objects.push_back(l_element.get());
  registerAll(l_objects);
  writeRecords();
  // The first pass goes from e0 up, this one from e5 down. A pair taken as already registered
  // because of places left from the first save would be missing from the 5.
  registerAll({l_objects.rbegin(), l_objects.rend()});
  EXPECT_EQ(5u, assembling::registeredLinkCount());
  readRecords(writeRecords());
  auto const& l_records = assembling::pendingLinks();
  ASSERT_EQ(5u, l_records.size());
  for (unsigned l_r = 0; l_r < 5; ++l_r) {
    SCOPED_TRACE(l_r);
    EXPECT_EQ(uuid(6 - l_r), l_records[l_r].a_first);
    EXPECT_EQ(uuid(5 - l_r), l_records[l_r].a_second);
  }
}

TEST_F(AssemblingBookkeeping, RecordChunkLayout) {
  auto l_chain = chain(2);
  registerAll({l_chain[0].get()});
  pf::MemoryArchive l_archive(writeRecords());
  io::ReadBinaryArchive l_in(l_archive);
  // Reads the raw values through the host's own calls instead of readPendingLinks, so a change of
  // layout shows even if writer and reader change together.
  ON_BinaryArchive& l_host = l_archive;
  {
    // The layout is a chunk of version 1.0 with the number of records, then for each an
    // identifier, an end index, the opposite identifier and its end index. The block closes the
    // chunk before the marker is read.
    io::ReadChunk l_chunk(l_in, io::Version(1, 0));
    std::size_t l_count = 0;
    ASSERT_TRUE(l_host.ReadSize(&l_count));
    EXPECT_EQ(1u, l_count);
    ON_UUID l_id;
    int l_index = -1;
    ASSERT_TRUE(l_host.ReadUuid(l_id));
    EXPECT_EQ(uuid(1), l_id);
    ASSERT_TRUE(l_host.ReadInt(&l_index));
    EXPECT_EQ(0, l_index);
    ASSERT_TRUE(l_host.ReadUuid(l_id));
    EXPECT_EQ(uuid(2), l_id);
    ASSERT_TRUE(l_host.ReadInt(&l_index));
    EXPECT_EQ(0, l_index);
  }
  int l_marker = 0;
  l_in.read(l_marker);
  EXPECT_EQ(99, l_marker);
}

TEST_F(AssemblingBookkeeping, PairsUnlinkedOrDestroyedSinceRegistrationAreLeftOut) {
  auto l_chain = chain(4);
  registerAll({l_chain[0].get(), l_chain[1].get(), l_chain[2].get()});
  EXPECT_EQ(3u, assembling::registeredLinkCount());
  l_chain[0]->getLink(0)->unlink();
  l_chain[3].reset();
  // Destroying e3 drops its pair at once, while the unlinked pair of e0 and e1 is still counted
  // and is left out only when the records are written. So the count is 2, though just the pair of
  // e1 and e2 is still linked.
  EXPECT_EQ(2u, assembling::registeredLinkCount());
  // The end freed by the destruction links and registers again.
  Element l_new;
  a_shell.name(&l_new, 9);
  // e2's end 1 lost its opposite with e3. It must no longer pass for registered, or the new pair
  // would not be written.
  l_chain[2]->getLink(1)->link(l_new.addCircle(5));
  registerAll({&l_new});
  readRecords(writeRecords());
  auto const& l_records = assembling::pendingLinks();
  ASSERT_EQ(2u, l_records.size());
  EXPECT_EQ(uuid(2), l_records[0].a_first);
  EXPECT_EQ(uuid(3), l_records[0].a_second);
  EXPECT_EQ(uuid(9), l_records[1].a_first);
  EXPECT_EQ(uuid(3), l_records[1].a_second);
  EXPECT_EQ(1, l_records[1].a_secondIndex);
}

// Hundreds of pairs registered out of chain order, then some owners destroyed and some
// unregistered: each pair still counted once, by the owner that came first.
TEST_F(AssemblingBookkeeping, ManyPairsKeepTheirRecordsThroughDestructionsAndUnregistrations) {
  unsigned const l_count = 400;
  auto l_chain = chain(l_count);
  std::vector<unsigned> l_order;
  // 7 and 400 share no factor, so this visits each element once: 0, 7, 14 up to 399, then 6, 13
  // and so on.
  for (unsigned l_k = 0; l_k < l_count; ++l_k) l_order.push_back(l_k * 7 % l_count);
  std::vector<Assemblable*> l_objects;
  for (unsigned l_i : l_order) l_objects.push_back(l_chain[l_i].get());
  registerAll(l_objects);
  EXPECT_EQ(l_count - 1, assembling::registeredLinkCount());

  auto const l_gone = [](unsigned p_i) { return p_i % 5 == 3; };
  auto const l_unregistered = [](unsigned p_i) { return p_i % 11 == 4; };
  for (unsigned l_i = 0; l_i < l_count; ++l_i)
    if (l_gone(l_i)) l_chain[l_i].reset();
  for (unsigned l_i = 0; l_i < l_count; ++l_i)
    if (l_chain[l_i] && l_unregistered(l_i)) assembling::unregisterLinksOf(l_chain[l_i].get());

  // Per owner in registration order, its ends (towards i - 1, then i + 1) of pairs not seen.
  std::vector<assembling::LinkRecord> l_expected;
  std::vector<bool> l_seen(l_count);  // pair (i, i + 1) by i
  for (unsigned l_i : l_order)
    for (unsigned l_j : {l_i - 1, l_i + 1}) {
      // For element 0, l_i - 1 wraps round to the largest unsigned value; for element 399, l_i + 1
      // is 400. Both lie past the chain and are skipped.
      if (l_j >= l_count || l_seen[std::min(l_i, l_j)]) continue;
      // Marked before the checks below: the first to come owns the pair even if it is destroyed or
      // unregistered later, and the other side does not take it over.
      l_seen[std::min(l_i, l_j)] = true;
      // Destroying either end removes a pair, but unregistering counts only for its owner.
      // Elements 4 and 26 are both unregistered: 5 comes before 4 in the order (places 115 and
      // 172), so pair 4-5 stays, while 26 comes before 25 (118 and 175), so pair 25-26 goes.
      if (l_gone(l_i) || l_gone(l_j) || l_unregistered(l_i)) continue;
      // Element 0 has a single end, index 0, towards element 1. Elsewhere index 0 leads to the
      // lower neighbour and 1 to the higher: from 5 to 6 gives 1, from 6 to 5 gives 0.
      auto const l_index = [](unsigned p_of, unsigned p_to) {
        return p_to > p_of && p_of > 0 ? 1 : 0;
      };
      l_expected.push_back({uuid(l_i + 1), l_index(l_i, l_j), uuid(l_j + 1), l_index(l_j, l_i)});
    }
  EXPECT_EQ(l_expected.size(), assembling::registeredLinkCount());
  readRecords(writeRecords());
  auto const& l_records = assembling::pendingLinks();
  ASSERT_EQ(l_expected.size(), l_records.size());
  for (std::size_t l_r = 0; l_r < l_records.size(); ++l_r) {
    SCOPED_TRACE(l_r);
    EXPECT_EQ(l_expected[l_r].a_first, l_records[l_r].a_first);
    EXPECT_EQ(l_expected[l_r].a_firstIndex, l_records[l_r].a_firstIndex);
    EXPECT_EQ(l_expected[l_r].a_second, l_records[l_r].a_second);
    EXPECT_EQ(l_expected[l_r].a_secondIndex, l_records[l_r].a_secondIndex);
  }
}

TEST_F(AssemblingBookkeeping, UnregisteringForgetsOnlyThePairsOfThatOwner) {
  auto l_chain = chain(3);
  registerAll({l_chain[0].get(), l_chain[1].get()});
  // e1 owns just the pair with e2. The pair with e0 was registered by e0 and stays, although e1 is
  // one of its ends.
  assembling::unregisterLinksOf(l_chain[1].get());
  EXPECT_EQ(1u, assembling::registeredLinkCount());
  // e1 registers its pair with e2 again when it is written again.
  registerAll({l_chain[1].get()});
  EXPECT_EQ(2u, assembling::registeredLinkCount());
}

TEST_F(AssemblingBookkeeping, AFailedWriteKeepsTheRegisteredPairs) {
  auto l_chain = chain(3);
  registerAll({l_chain[0].get(), l_chain[1].get()});
  // Lets the first to the sixth archive call fail in turn. Two records make a count and eight
  // values inside the chunk, so these calls all fall before the writing is done.
  for (std::uint64_t l_call = 1; l_call <= 6; ++l_call) {
    SCOPED_TRACE(l_call);
    pf::MemoryArchive l_archive(pf::FaultPlan::FailCall(l_call));
    io::WriteBinaryArchive l_out(l_archive);
    bool l_failed = false;
    try {
      assembling::writeRegisteredLinks(l_out, a_shell.idFunction());
    } catch (io::WriteError const&) {
      l_failed = true;
    } catch (TW_error::TW_Exception const&) {
      l_failed = true;  // the chunk itself refused
    }
    EXPECT_TRUE(l_failed);
    // Registrations may be dropped only after the whole write has succeeded; the next pass also
    // needs them complete.
    EXPECT_EQ(2u, assembling::registeredLinkCount());
  }
}

TEST_F(AssemblingBookkeeping, SavedAndReopenedPairsAreLinkedAgain) {
  // The bytes outlive the first objects, which go with the block below, so the links checked at
  // the end can come only from the records.
  Bytes l_bytes;
  {
    auto l_chain = chain(3);
    registerAll({l_chain[0].get(), l_chain[1].get(), l_chain[2].get()});
    l_bytes = writeRecords();
  }
  // The objects read back: the same identifiers, ends unlinked.
  Element l_e0, l_e1, l_e2;
  // Ends are added in the order chain(3) gives them, because a record finds an end by its index:
  // e0's end 0 goes with e1's end 0, and e1's end 1 with e2's end 0.
  l_e0.addCircle(1);
  l_e1.addCircle(1);
  l_e1.addCircle(2);
  l_e2.addCircle(2);
  a_shell.name(&l_e0, 1);
  a_shell.name(&l_e1, 2);
  a_shell.name(&l_e2, 3);
  readRecords(l_bytes);
  EXPECT_TRUE(assembling::restorePendingLinks(a_shell.lookup()));
  EXPECT_EQ(l_e1.getLink(0), l_e0.getLink(0)->get_opposite());
  EXPECT_EQ(l_e2.getLink(0), l_e1.getLink(1)->get_opposite());
  EXPECT_TRUE(assembling::pendingLinks().empty());
}

// Appends records to the pending ones through a written chunk.
void pend(std::vector<assembling::LinkRecord> const& p_records) {
  pf::MemoryArchive l_archive;
  {
    io::WriteBinaryArchive l_out(l_archive);
    io::WriteChunk l_chunk(l_out, io::Version(1, 0));
    // Follows the layout of writeRegisteredLinks, but lets a test name identifiers and indexes
    // that no object has.
    l_out.write(p_records.size());
    for (auto const& l_record : p_records) {
      l_archive.WriteUuid(l_record.a_first);
      l_out.write(l_record.a_firstIndex);
      l_archive.WriteUuid(l_record.a_second);
      l_out.write(l_record.a_secondIndex);
    }
  }
  pf::MemoryArchive l_in(l_archive.bytes());
  io::ReadBinaryArchive l_reader(l_in);
  assembling::readPendingLinks(l_reader);
}

TEST_F(AssemblingBookkeeping, RestoringAfterAnOpen) {
  // Objects 1 and 2 with two circles each, object 3 with one.
  Element l_e1, l_e2, l_e3;
  l_e1.addCircle(1);
  l_e1.addCircle(1);
  l_e2.addCircle(1);
  l_e2.addCircle(1);
  l_e3.addCircle(1);
  a_shell.name(&l_e1, 1);
  a_shell.name(&l_e2, 2);
  a_shell.name(&l_e3, 3);
  struct Row {
    char const* name;
    std::vector<assembling::LinkRecord> records;
    bool result;
    std::vector<std::pair<int, int>> linked;  // end of e1 -> end of e2
  };
  // A missing object or a taken end makes the result false without stopping the other records. In
  // the second row no object has identifier 9, yet 1.1 and 2.1 are joined; in the third, the
  // second record finds 1.0 taken and the first link stays.
  std::vector<Row> const l_rows = {
      {"all found", {{uuid(1), 0, uuid(2), 1}, {uuid(1), 1, uuid(2), 0}}, true, {{0, 1}, {1, 0}}},
      {"an object missing", {{uuid(1), 0, uuid(9), 0}, {uuid(1), 1, uuid(2), 1}}, false, {{1, 1}}},
      {"an end already linked",
       {{uuid(1), 0, uuid(2), 0}, {uuid(1), 0, uuid(2), 1}},
       false,
       {{0, 0}}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    pend(l_row.records);
    EXPECT_EQ(l_row.result, assembling::restorePendingLinks(a_shell.lookup()));
    EXPECT_TRUE(assembling::pendingLinks().empty());
    for (auto const& l_pair : l_row.linked)
      EXPECT_EQ(l_e2.getLink(l_pair.second), l_e1.getLink(l_pair.first)->get_opposite());
    // The rows share these elements, so their ends must be free again before the next one.
    for (Element* l_e : {&l_e1, &l_e2})
      for (assembling::ObjectLink* l_link : l_e->links())
        if (l_link->isLinked()) l_link->unlink();
    EXPECT_FALSE(l_e3.getLink(0)->isLinked());
  }
}

TEST_F(AssemblingBookkeeping, AnAssertionAfterAnOpenEndsTheRestorationAndEmptiesThePendingRecords) {
  Element l_e1, l_e2;
  l_e1.addCircle(1);
  l_e2.addCircle(1);
  l_e2.addCircle(1);
  a_shell.name(&l_e1, 1);
  a_shell.name(&l_e2, 2);
  // e1 has only end 0, so index 5 raises the assertion. The second record is never tried, although
  // both its ends exist and are free.
  pend({{uuid(1), 5, uuid(2), 0}, {uuid(1), 0, uuid(2), 1}});
  try {
    assembling::restorePendingLinks(a_shell.lookup());
    ADD_FAILURE() << "no assertion";
  } catch (TW_error::TW_Exception const& l_e) {
    EXPECT_EQ(L"CopyPaste::IsPasting()", l_e.expression());
    EXPECT_NE(std::wstring::npos, l_e.file().find(L"src/IO"));
  }
  EXPECT_FALSE(l_e1.getLink(0)->isLinked());
  EXPECT_TRUE(assembling::pendingLinks().empty());
}

TEST_F(AssemblingBookkeeping, PastedRecordsAreTranslatedAndPairsOutsideThePasteAreSkipped) {
  // Copied: objects 1, 2 and 3, linked 1-2 and 2-3; pasted: only 1 and 2, as 11 and 12.
  Element l_p1, l_p2;
  l_p1.addCircle(1);
  l_p2.addCircle(1);
  l_p2.addCircle(2);
  // Only 11 and 12 are known to the lookup, so a record whose identifiers 1 and 2 were not
  // translated would find no object.
  a_shell.name(&l_p1, 11);
  a_shell.name(&l_p2, 12);
  a_shell.a_pasting = true;
  assembling::addDuplicatedId({uuid(1), uuid(11)});
  assembling::addDuplicatedId({uuid(2), uuid(12)});
  assembling::addDuplicatedId({uuid(1), uuid(99)});  // the first pair stays
  // The first record needs object 3, which has no pasted counterpart. The second becomes 11.0 to
  // 12.0 and is linked. The third names end 7, which l_p1 does not have; while pasting, this
  // raises nothing.
  pend({{uuid(2), 1, uuid(3), 0}, {uuid(1), 0, uuid(2), 0}, {uuid(1), 7, uuid(2), 1}});
  EXPECT_FALSE(assembling::restorePendingLinks(a_shell.lookup()));
  EXPECT_EQ(l_p2.getLink(0), l_p1.getLink(0)->get_opposite());
  EXPECT_FALSE(l_p2.getLink(1)->isLinked());
  EXPECT_TRUE(assembling::pendingLinks().empty());
}

TEST_F(AssemblingBookkeeping, ManyRecordsAreRestoredInTheirOrder) {
  // 100 elements of two circles, e1 - e2 - ... - e100 as 99 records, with faults put in among
  // them: an end that an earlier record links (a few records before and many before), an
  // unknown object and, at record 70, an index outside its object (an assertion: after an open
  // it ends the restoration there, the later pairs stay unlinked; while pasting the pair fails
  // and the rest goes on).
  struct Row {
    char const* name;
    bool pasting;
  };
  for (Row const l_row : {Row{"an open", false}, Row{"a paste", true}}) {
    SCOPED_TRACE(l_row.name);
    unsigned const l_offset = l_row.pasting ? 1000 : 0;  // the pasted objects' identifiers
    std::vector<std::unique_ptr<Element>> l_elements;
    for (unsigned l_i = 1; l_i <= 100; ++l_i) {
      l_elements.push_back(std::make_unique<Element>());
      l_elements.back()->addCircle(1);
      l_elements.back()->addCircle(1);
      a_shell.name(l_elements.back().get(), l_offset + l_i);
      if (l_row.pasting) assembling::addDuplicatedId({uuid(l_i), uuid(l_offset + l_i)});
    }
    a_shell.a_pasting = l_row.pasting;
    std::vector<assembling::LinkRecord> l_records;
    for (unsigned l_i = 1; l_i < 100; ++l_i) {
      // Each fault goes in when the list reaches that size, so it lands at exactly that position.
      // Record 7 wants 5.1, already linked by record 4; record 33 wants 3.0, already linked by
      // record 1.
      if (l_records.size() == 7) l_records.push_back({uuid(5), 1, uuid(100), 1});
      if (l_records.size() == 33) l_records.push_back({uuid(1), 0, uuid(3), 0});
      if (l_records.size() == 45) l_records.push_back({uuid(999), 0, uuid(100), 1});
      if (l_records.size() == 70) l_records.push_back({uuid(30), 7, uuid(1), 0});
      l_records.push_back({uuid(l_i), 1, uuid(l_i + 1), 0});
    }
    pend(l_records);
    // What the restoration gave: "false" when it returned false, else the assertion raised.
    std::wstring l_outcome = L"true";
    try {
      if (!assembling::restorePendingLinks(a_shell.lookup())) l_outcome = L"false";
    } catch (TW_error::TW_Exception const& l_e) {
      l_outcome = l_e.expression();
    }
    EXPECT_TRUE(assembling::pendingLinks().empty());
    EXPECT_EQ(l_row.pasting ? L"false" : L"CopyPaste::IsPasting()", l_outcome);
    // The chain's pairs up to the assertion are linked, and all of them while pasting.
    unsigned const l_linkedPairs = l_row.pasting ? 99 : 67;
    for (unsigned l_i = 1; l_i < 100; ++l_i) {
      assembling::ObjectLink* const l_end = l_elements[l_i - 1]->getLink(1);
      if (l_i <= l_linkedPairs)
        EXPECT_EQ(l_elements[l_i]->getLink(0), l_end->get_opposite()) << "pair " << l_i;
      else
        EXPECT_FALSE(l_end->isLinked()) << "pair " << l_i;
    }
    // The ends that only the faults name stay free.
    EXPECT_FALSE(l_elements[0]->getLink(0)->isLinked());
    // Faults 7 and 45 name this end, faults 33 and 70 the first element's end 0. A failed pair
    // must not leave one side linked.
    EXPECT_FALSE(l_elements[99]->getLink(1)->isLinked());
    a_shell.a_pasting = false;
    assembling::clearDuplicatedIds();
  }
}

TEST_F(AssemblingBookkeeping, DuplicatedIdentifiers) {
  assembling::addDuplicatedId({uuid(1), uuid(2)});
  assembling::addDuplicatedId({uuid(1), uuid(3)});
  ON_UUID l_id = uuid(1);
  // Replaces the identifier in place, by the first duplicate given for it.
  assembling::duplicateOf(l_id);
  EXPECT_EQ(uuid(2), l_id);
  ON_UUID l_unknown = uuid(4);
  EXPECT_EQ(L"l_it != a_Ids.end()", assertionOf([&] { assembling::duplicateOf(l_unknown); }));
  assembling::clearDuplicatedIds();
  EXPECT_EQ(L"l_it != a_Ids.end()", assertionOf([&] { assembling::duplicateOf(l_id); }));
}

TEST_F(AssemblingBookkeeping, PendingRecordsOfAnotherVersionOrTruncatedAreRefused) {
  pf::MemoryArchive l_archive;
  {
    io::WriteBinaryArchive l_out(l_archive);
    // Only the second number differs from the 1.0 used for writing, and that is enough for a
    // refusal. The count of 0 leaves no record that could fail instead.
    io::WriteChunk l_chunk(l_out, io::Version(1, 1));
    l_out.write(std::size_t(0));
  }
  {
    pf::MemoryArchive l_in(l_archive.bytes());
    io::ReadBinaryArchive l_reader(l_in);
    EXPECT_EQ(L"p_version == a_version",
              assertionOf([&] { assembling::readPendingLinks(l_reader); }));
  }
  auto l_chain = chain(2);
  registerAll({l_chain[0].get()});
  Bytes l_bytes = writeRecords();
  // Takes off more than the marker, so the cut reaches into the chunk. Either a value or the chunk
  // itself may fail to read, and both errors are accepted.
  l_bytes.resize(l_bytes.size() - 30);
  pf::MemoryArchive l_in(l_bytes);
  io::ReadBinaryArchive l_reader(l_in);
  bool l_failed = false;
  try {
    assembling::readPendingLinks(l_reader);
  } catch (io::ReadError const&) {
    l_failed = true;
  } catch (io::ReadChunkError const&) {
    l_failed = true;
  }
  EXPECT_TRUE(l_failed);
  EXPECT_TRUE(assembling::pendingLinks().empty());
}

TEST_F(AssemblingBookkeeping, CopiesOfBothEndsOfAPairAreLinkedWhicheverComesFirst) {
  for (bool l_firstFirst : {true, false}) {
    SCOPED_TRACE(l_firstFirst);
    auto l_chain = chain(2);
    std::unique_ptr<Element> l_copyA, l_copyB;
    if (l_firstFirst) {
      // The first copy finds no copy of its opposite and waits in the clone index. The second
      // finds the waiting end, links to it and takes it out, so the index is empty afterwards
      // whichever came first.
      l_copyA = std::make_unique<Element>(*l_chain[0]);
      l_copyB = std::make_unique<Element>(*l_chain[1]);
    } else {
      l_copyB = std::make_unique<Element>(*l_chain[1]);
      l_copyA = std::make_unique<Element>(*l_chain[0]);
    }
    EXPECT_EQ(l_copyB->getLink(0), l_copyA->getLink(0)->get_opposite());
    EXPECT_EQ(l_chain[1]->getLink(0), l_chain[0]->getLink(0)->get_opposite());
    EXPECT_EQ(0u, assembling::cloneIndexSize());
  }
}

TEST_F(AssemblingBookkeeping, ACopyOfOneEndStaysFreeAndLeavesTheIndexWhenDestroyed) {
  auto l_chain = chain(2);
  {
    Element l_copy(*l_chain[0]);
    EXPECT_FALSE(l_copy.getLink(0)->isLinked());
    EXPECT_EQ(1u, assembling::cloneIndexSize());
    // Copying the same end again replaces its pair.
    Element l_second(*l_chain[0]);
    EXPECT_EQ(1u, assembling::cloneIndexSize());
    Element l_opposite(*l_chain[1]);
    // The opposite's copy meets the latest waiting copy, l_second; l_copy lost its place to it and
    // stays free.
    EXPECT_EQ(l_opposite.getLink(0), l_second.getLink(0)->get_opposite());
    EXPECT_FALSE(l_copy.getLink(0)->isLinked());
  }
  Element l_again(*l_chain[0]);
  EXPECT_EQ(1u, assembling::cloneIndexSize());
  l_chain[0].reset();  // the source end leaves the index too
  EXPECT_EQ(0u, assembling::cloneIndexSize());
}

TEST_F(AssemblingBookkeeping, CopiesMadeWhileARefusedCommandIsUndoneAreNotRelinked) {
  auto l_chain = chain(2);
  Element l_before(*l_chain[0]);
  EXPECT_EQ(1u, assembling::cloneIndexSize());
  // From here on, copying e1 does not link to the waiting l_before but empties the index.
  a_shell.a_undoRequested = true;
  Element l_copyB(*l_chain[1]);
  EXPECT_EQ(0u, assembling::cloneIndexSize());
  EXPECT_FALSE(l_copyB.getLink(0)->isLinked());
  EXPECT_FALSE(l_before.getLink(0)->isLinked());
}

}  // namespace
}  // namespace linktest
