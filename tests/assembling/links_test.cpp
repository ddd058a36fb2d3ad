// Link ends, their owners and class ids.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <platform/on/archive.h>

#include "common/core/TW_error.h"
#include "common/io/Chunk.h"
#include "shellDouble.h"
#include "tests/support/Assertion.h"

namespace linktest {

// Checks how link ends behave when linked, copied, cloned, written, read and allocated, with the
// small owner classes Element and Label. Some state outlives a test: this object, whose class ids
// must be registered before ends can be read back, and the static attach callbacks, which a test
// that changes them has to restore or clear. Archive tests take their bytes from written() or
// dataOf(), which put the marker 99 after the data, so reading 99 shows that the reader stopped
// exactly at the end. Misuse is checked by comparing the text of the failed assertion.
LinkClasses g_classes;

using twtest::assertionOf;

namespace {

using Bytes = std::vector<unsigned char>;

class AssemblingLinks : public ::testing::Test {
 protected:
  // Made anew for each test of this fixture and destroyed after it. No test body names it.
  ShellDouble a_shell;
};

// Three owners with one end each: a and b are linked, then c tries to take b's end. The refusal
// must leave the first pair pointing at each other and c's end free, so a caller that catches
// LinkError still has its old links.
TEST_F(AssemblingLinks, LinkingToALinkedEndIsRefusedAndChangesNothing) {
  Element l_a, l_b, l_c;
  CircleLink* l_ea = l_a.addCircle(50);
  CircleLink* l_eb = l_b.addCircle(50);
  CircleLink* l_ec = l_c.addCircle(50);
  l_ea->link(l_eb);
  try {
    // The taken end is the argument here, which raises LinkError. If the taken end is the one
    // link() is called on, an assertion fails instead, as the end of MisuseRaisesTheAssertions
    // shows.
    l_ec->link(l_eb);
    FAIL() << "no LinkError";
  } catch (assembling::ObjectLink::LinkError const& l_e) {
    EXPECT_EQ(1, l_e.a_reason);
  }
  EXPECT_EQ(l_eb, l_ea->get_opposite());
  EXPECT_EQ(l_ea, l_eb->get_opposite());
  EXPECT_FALSE(l_ec->isLinked());
}

// One call on one side clears both sides. The return value still names the former partner, which
// get_opposite() no longer gives.
TEST_F(AssemblingLinks, UnlinkReturnsTheFormerOppositeAndFreesBoth) {
  Element l_a, l_b;
  CircleLink* l_ea = l_a.addCircle(1);
  CircleLink* l_eb = l_b.addCircle(1);
  l_ea->link(l_eb);
  EXPECT_EQ(l_eb, l_ea->unlink());
  EXPECT_FALSE(l_ea->isLinked());
  EXPECT_FALSE(l_eb->isLinked());
  EXPECT_EQ(nullptr, l_ea->get_opposite());
}

TEST_F(AssemblingLinks, MisuseRaisesTheAssertions) {
  Element l_a, l_b;
  CircleLink* l_ea = l_a.addCircle(1);
  CircleLink* l_eb = l_b.addCircle(1);
  // These two ends are never attached, so they have no owner; l_ea and l_eb have one. That
  // difference decides which assertion a call meets first.
  CircleLink l_free;
  CircleLink l_other;
  struct Row {
    char const* name;
    std::function<void()> call;
    std::wstring expression;
  };
  // Each expected string is the source text of the asserted condition, so renaming a variable in
  // such a condition breaks its row. The rows share their ends and need l_ea to stay unlinked
  // throughout. The qualified call in the first row picks the base getter, which asserts when
  // there is no owner; the typed getter of a concrete end returns null in that case.
  std::vector<Row> const l_rows = {
      {"owner of a free end", [&] { l_free.ObjectLink::get_assemblable(); }, L"a_assemblable"},
      {"index of a free end", [&] { l_free.getIndex(); }, L"a_assemblable"},
      {"link from a free end", [&] { l_free.link(&l_other); }, L"a_assemblable"},
      {"unlink a free end", [&] { l_free.unlink(); }, L"a_assemblable"},
      {"null owner", [&] { l_free.set_assemblable(nullptr); }, L"p"},
      {"link to itself", [&] { l_ea->link(l_ea); }, L"p_other != this"},
      {"link to null", [&] { l_ea->link(nullptr); }, L"p_other"},
      {"unlink an unlinked end", [&] { l_ea->unlink(); }, L"isLinked()"},
      {"index of a foreign end", [&] { l_a.indexOf(l_eb); }, L"l_it != l_last"},
      {"index past the end", [&] { l_a.getLink(1); }, L"l_it != a_links.end()"},
      {"negative index", [&] { l_a.getLink(-1); }, L"l_it != a_links.end()"},
      {"register an unlinked end", [&] { assembling::registerLinkToWrite(l_ea); },
       L"p_link->isLinked()"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    EXPECT_EQ(l_row.expression, assertionOf(l_row.call));
  }
  // Linked only after the table, because the rows for unlinking and registering an unlinked end
  // need l_ea free.
  l_ea->link(l_eb);
  EXPECT_EQ(L"a_opposite == 0", assertionOf([&] { l_ea->link(&l_other); }));
}

// An index counts all ends of the owner, whatever their class: l_c1 is the second circle but has
// index 2, because the label end sits between the two circles.
TEST_F(AssemblingLinks, IndexesAndClassFilters) {
  Element l_a;
  CircleLink* l_c0 = l_a.addCircle(1);
  ElementToLabel* l_label = l_a.addLabelEnd();
  CircleLink* l_c1 = l_a.addCircle(2);
  EXPECT_EQ(l_c0, l_a.getLink(0));
  EXPECT_EQ(2, l_c1->getIndex());
  EXPECT_EQ(1, l_a.indexOf(l_label));
  EXPECT_EQ((std::vector<assembling::ObjectLink*>{l_c0, l_label, l_c1}), l_a.a_attached);

  assembling::Assemblable::Links l_circles;
  // The filter is the address of a class id object, and the order of the owner's list is kept. A
  // null filter, used below, lets ends of both classes through.
  l_a.getLinks(l_circles, &g_classes.a_circle);
  EXPECT_EQ((assembling::Assemblable::Links{l_c0, l_c1}), l_circles);
  assembling::Assemblable::Links l_all;
  l_a.getLinks(l_all, nullptr);
  EXPECT_EQ((assembling::Assemblable::Links{l_c0, l_label, l_c1}), l_all);
  EXPECT_EQ(&g_classes.a_elementToLabel, l_label->classId());
  EXPECT_EQ(2, l_label->classId()->id());
}

TEST_F(AssemblingLinks, TypedAccessToOwnerAndOpposite) {
  Element l_element;
  Label l_label;
  ElementToLabel* l_end = l_element.addLabelEnd();
  LabelToElement* l_back = l_label.addElementEnd();
  EXPECT_EQ(l_back, l_label.a_link);
  EXPECT_EQ(nullptr, l_end->get_opposite());
  l_end->link(l_back);
  EXPECT_EQ(&l_element, l_end->get_assemblable());
  EXPECT_EQ(l_back, l_end->get_opposite());
  EXPECT_EQ(l_end, l_back->get_opposite());

  // An element's label end linked to another element's circle is of the wrong class.
  Element l_other;
  // The end must be freed first, since linking an end that is already linked fails an assertion.
  // link() itself then accepts the wrong partner; the mismatch shows up only when the typed
  // get_opposite() converts it.
  l_end->unlink();
  l_end->link(l_other.addCircle(1));
  EXPECT_EQ(L"l_return", assertionOf([&] { l_end->get_opposite(); }));
  // A fresh end without an owner: the typed getter answers null where
  // ObjectLink::get_assemblable() would assert.
  EXPECT_EQ(nullptr, LabelToElement().get_assemblable());
}

// An element placed after another base in its object, so that it does not start its object.
struct Leading {
  virtual ~Leading() = default;
  // The member and the virtual destructor give this base a size of its own, so the Element part of
  // a PlacedElement lies at another address than the whole object.
  double a_value = 0.;
};
class PlacedElement : public Leading, public Element {};

// Owners of three classes are asked for in mixed order, so each lookup follows one for a different
// class or object. An address offset remembered from a plain Element and applied to a
// PlacedElement, or the other way round, would give a wrong pointer here.
TEST_F(AssemblingLinks, EndsFindTheirOwnersWhateverClassWasMetBefore) {
  Element l_plain;
  PlacedElement l_placed;
  PlacedElement l_second;
  Label l_label;
  ElementToLabel* const l_first = l_plain.addLabelEnd();
  ElementToLabel* const l_placedEnd = l_placed.addLabelEnd();
  LabelToElement* const l_labelEnd = l_label.addElementEnd();
  ElementToLabel* const l_secondEnd = l_second.addLabelEnd();
  ElementToLabel* const l_last = l_plain.addLabelEnd();
  // The second round repeats the lookups once every class has been met, so the first end is asked
  // again right after the last one.
  for (int l_round = 0; l_round < 2; ++l_round) {
    EXPECT_EQ(&l_plain, l_first->get_assemblable());
    // The cast yields the address of the Element part, which is what the typed getter has to
    // return.
    EXPECT_EQ(static_cast<Element*>(&l_placed), l_placedEnd->get_assemblable());
    EXPECT_EQ(&l_label, l_labelEnd->get_assemblable());
    EXPECT_EQ(static_cast<Element*>(&l_second), l_secondEnd->get_assemblable());
    EXPECT_EQ(&l_plain, l_last->get_assemblable());
  }
  EXPECT_EQ((std::vector<assembling::ObjectLink*>{l_placedEnd}),
            static_cast<Element&>(l_placed).a_attached);

  // An end owned by an object of another class has no typed owner, also right after one of
  // that class was answered.
  ElementToLabel l_stray;
  // Gives the end a Label as owner, although its class expects an Element. The typed getter must
  // notice this and not reinterpret the pointer.
  l_stray.set_assemblable(&l_label);
  EXPECT_EQ(&l_label, l_labelEnd->get_assemblable());
  EXPECT_EQ(nullptr, l_stray.get_assemblable());
  // Asked twice so that the second answer follows a failed one. The check after it shows that a
  // null answer does not stick to ends whose owner is of the right class.
  EXPECT_EQ(nullptr, l_stray.get_assemblable());
  EXPECT_EQ(&l_plain, l_first->get_assemblable());
  LabelToElement l_other;
  // The same mismatch the other way round, with an owner whose Element part does not start the
  // object.
  l_other.set_assemblable(&l_placed);
  EXPECT_EQ(nullptr, l_other.get_assemblable());
  EXPECT_EQ(static_cast<Element*>(&l_placed), l_placedEnd->get_assemblable());
}

TEST_F(AssemblingLinks, AttachWithoutCallbackIsABadCall) {
  // The callback is a static member of the link class and so is shared by the whole test program.
  // It must be put back, or later tests that call addElementEnd() would throw. EXPECT_THROW does
  // not leave the function, so the restoring line is reached even when the check fails.
  auto l_saved = LabelToElement::a_AttachCallback;
  LabelToElement::a_AttachCallback = nullptr;
  Label l_label;
  EXPECT_THROW(l_label.addElementEnd(), std::bad_function_call);
  LabelToElement::a_AttachCallback = l_saved;
}

// The inner block ends the life of l_b together with its end. Without the unlinking, l_ea would
// keep a pointer to a destroyed end.
TEST_F(AssemblingLinks, DestroyingAnEndUnlinksItsOpposite) {
  Element l_a;
  CircleLink* l_ea = l_a.addCircle(1);
  {
    Element l_b;
    l_ea->link(l_b.addCircle(1));
  }
  EXPECT_FALSE(l_ea->isLinked());
}

TEST_F(AssemblingLinks, AssignmentDeletesAndUnlinksTheEndsHeldBefore) {
  Element l_a, l_b, l_source;
  CircleLink* l_old = l_a.addCircle(1);
  CircleLink* l_eb = l_b.addCircle(1);
  l_old->link(l_eb);
  l_source.addCircle(7);
  l_source.addLabelEnd();
  // Deletes the circle that l_a held, so l_old must not be used from here on. Its partner l_eb
  // lives on in l_b and has to be free afterwards.
  l_a = l_source;
  EXPECT_FALSE(l_eb->isLinked());
  ASSERT_EQ(2u, l_a.links().size());
  EXPECT_EQ(7., l_a.circle(0)->a_diameter);
  // The copied ends must name l_a as their owner and not l_source, from which they were copied.
  EXPECT_EQ(&l_a, l_a.getLink(1)->get_assemblable());
  Element& l_self = l_a;
  // Self-assignment: deleting the old ends before copying them would leave 0 ends here instead of
  // 2.
  l_a = l_self;
  EXPECT_EQ(2u, l_a.links().size());
}

// Only l_a is copied, so the partners on l_b have no copies that the new ends could be linked to.
// The copied ends stay free and do not take over the partners of the originals, which remain
// linked.
TEST_F(AssemblingLinks, ACopyWhoseOppositesAreNotCopiedIsFree) {
  Element l_a, l_b;
  l_a.addCircle(1)->link(l_b.addCircle(1));
  l_a.addCircle(2)->link(l_b.addCircle(2));
  Element l_copy(l_a);
  ASSERT_EQ(2u, l_copy.links().size());
  for (assembling::ObjectLink* l_link : l_copy.links()) {
    EXPECT_FALSE(l_link->isLinked());
    EXPECT_EQ(&l_copy, l_link->get_assemblable());
  }
  EXPECT_EQ(2., l_copy.circle(1)->a_diameter);
  EXPECT_TRUE(l_a.getLink(0)->isLinked());
}

// The ends, written as an owner's writer does.
Bytes written(assembling::Assemblable const& p) {
  pf::MemoryArchive l_archive;
  io::WriteBinaryArchive l_out(l_archive);
  p.writeLinks(l_out);
  // The marker follows the links directly. A reader that takes too few or too many bytes will not
  // find 99 next.
  l_out.write(99);
  return l_archive.bytes();
}

// The first circle is linked when written, yet it comes back free: the data of an end does not
// restore its link. Class, order and diameter do survive, with the label end keeping its place
// between the circles 25 and 80.
TEST_F(AssemblingLinks, EndsWrittenAndReadBackUnlinkedInOrder) {
  Element l_a, l_b;
  l_a.addCircle(25)->link(l_b.addCircle(25));
  l_a.addLabelEnd();
  l_a.addCircle(80);

  pf::MemoryArchive l_archive(written(l_a));
  io::ReadBinaryArchive l_in(l_archive);
  Element l_read;
  l_read.read(l_in);
  int l_marker = 0;
  l_in.read(l_marker);
  EXPECT_EQ(99, l_marker);
  ASSERT_EQ(3u, l_read.links().size());
  EXPECT_EQ(&g_classes.a_circle, l_read.getLink(0)->classId());
  EXPECT_EQ(&g_classes.a_elementToLabel, l_read.getLink(1)->classId());
  EXPECT_EQ(&g_classes.a_circle, l_read.getLink(2)->classId());
  EXPECT_EQ(25., l_read.circle(0)->a_diameter);
  EXPECT_EQ(80., l_read.circle(2)->a_diameter);
  for (assembling::ObjectLink* l_link : l_read.links()) EXPECT_FALSE(l_link->isLinked());
  // The list that Element keeps itself must match links() after reading too, just as it does after
  // adding ends one by one.
  EXPECT_EQ(l_read.links(), l_read.a_attached);
}

TEST_F(AssemblingLinks, ArchiveFormOfAnEnd) {
  Element l_a;
  l_a.addLabelEnd();
  pf::MemoryArchive l_archive(written(l_a));
  // A second view of the same archive, for reading the bare count. Both views share one position,
  // so l_in goes on right after the count.
  ON_BinaryArchive& l_host = l_archive;
  std::size_t l_count = 0;
  ASSERT_TRUE(l_host.ReadSize(&l_count));
  EXPECT_EQ(1u, l_count);
  io::ReadBinaryArchive l_in(l_archive);
  {
    // Each chunk is closed by its destructor, so the braces set the layout: the class id chunk has
    // to be closed before the data chunk is opened beside it, and the end's chunk before the
    // marker is read.
    io::ReadChunk l_end(l_in, io::Version(1, 0));
    {
      io::ReadChunk l_classId(l_in, io::Version(1, 0));
      int l_id = 0;
      l_in.read(l_id);
      EXPECT_EQ(2, l_id);
    }
    // A plain end's data: a chunk of version 1.0 holding the base's empty chunk of version 1.0.
    io::ReadChunk l_data(l_in, io::Version(1, 0));
    { io::ReadChunk l_base(l_in, io::Version(1, 0)); }
  }
  int l_marker = 0;
  l_in.read(l_marker);
  EXPECT_EQ(99, l_marker);
}

TEST_F(AssemblingLinks, AnEndWithFieldsWritesThePlainDataThenItsFieldsInItsOwnChunk) {
  Element l_a;
  l_a.addCircle(12.5);
  pf::MemoryArchive l_archive(written(l_a));
  ON_BinaryArchive& l_host = l_archive;
  std::size_t l_count = 0;
  ASSERT_TRUE(l_host.ReadSize(&l_count));
  io::ReadBinaryArchive l_in(l_archive);
  {
    io::ReadChunk l_end(l_in, io::Version(1, 0));
    { io::ReadChunk l_classId(l_in, io::Version(1, 0)); }
    // This chunk carries the version of the link class itself, while the chunks nested in it keep
    // 1.0. A class can therefore change its fields without touching the layout of the plain part.
    io::ReadChunk l_data(l_in, CircleLink::a_Version);
    {
      // The two chunks are nested and close in reverse order at the brace. The diameter 12.5 comes
      // after them, still inside l_data.
      io::ReadChunk l_plain(l_in, io::Version(1, 0));
      io::ReadChunk l_base(l_in, io::Version(1, 0));
    }
    double l_diameter = 0.;
    l_in.read(l_diameter);
    EXPECT_EQ(12.5, l_diameter);
  }
  int l_marker = 0;
  l_in.read(l_marker);
  EXPECT_EQ(99, l_marker);
}

// An end whose data has a version 1.2 and reads the older layouts: 1.1 without the count, 1.0
// refused.
struct VersionedEnd : assembling::LinkWithFields<VersionedEnd, Label, Label, 1, 2> {
  // The order must match readFields(): first the name, then the count.
  void writeFields(io::WriteBinaryArchive& p_out) const {
    p_out.write(a_name);
    p_out.write(a_count);
  }
  void readFields(io::ReadBinaryArchive& p_in, io::Version const& p_version) {
    // Versions above 1.2 are stopped before this call by the check against a_Version, so within
    // major version 1 only 1.0 is left to refuse here.
    TW_ASSERT(p_version.get_minor() >= 1);
    p_in.read(a_name);
    // Data of version 1.1 ends after the name, so a_count keeps its initial -1.
    if (p_version >= io::Version(1, 2)) p_in.read(a_count);
  }
  std::wstring a_name;
  int a_count = -1;
};

// The data chunk of an end of version p_version, with the fields p_fields writes.
Bytes dataOf(io::Version const& p_version,
             std::function<void(io::WriteBinaryArchive&)> const& p_fields) {
  pf::MemoryArchive l_archive;
  io::WriteBinaryArchive l_out(l_archive);
  {
    // Only the outer chunk gets p_version; the two inner ones stay at 1.0, so a refusal can come
    // only from the version of the class's own data.
    io::WriteChunk l_data(l_out, p_version);
    {
      io::WriteChunk l_plain(l_out, io::Version(1, 0));
      io::WriteChunk l_base(l_out, io::Version(1, 0));
    }
    // Called after the inner chunks are closed and while l_data is still open, which puts the
    // fields where the link class reads them.
    p_fields(l_out);
  }
  l_out.write(99);
  return l_archive.bytes();
}

TEST_F(AssemblingLinks, AnEndWithFieldsReadsItsVersionAndTheOlderOnesItKnows) {
  struct Row {
    char const* name;
    io::Version version;
    bool withCount;
    std::wstring assertion;
    int count;
  };
  // The last column tells how far reading got. Only the current row ends with the 7 that was
  // written; the refused rows keep -1, and both newer rows do so although a count is present in
  // their data, because the version is checked before the fields are read.
  for (Row const& l_row : {
           Row{"current", io::Version(1, 2), true, L"(no assertion)", 7},
           Row{"older", io::Version(1, 1), false, L"(no assertion)", -1},
           Row{"refused_older", io::Version(1, 0), false, L"p_version.get_minor() >= 1", -1},
           Row{"newer", io::Version(1, 3), true, L"l_chunk.get_version() <= a_Version", -1},
           Row{"newer_major", io::Version(2, 0), true, L"l_chunk.get_version() <= a_Version", -1},
       }) {
    SCOPED_TRACE(l_row.name);
    pf::MemoryArchive l_archive(dataOf(l_row.version, [&](io::WriteBinaryArchive& p_out) {
      p_out.write(std::wstring(L"DN 50"));
      if (l_row.withCount) p_out.write(7);
    }));
    io::ReadBinaryArchive l_in(l_archive);
    VersionedEnd l_end;
    // assertionOf() gives "(no assertion)" when the call completes, so accepted and refused
    // versions can share one comparison.
    EXPECT_EQ(l_row.assertion, assertionOf([&] { l_end.read(l_in); }));
    EXPECT_EQ(l_row.count, l_end.a_count);
    if (l_row.assertion == L"(no assertion)") {
      EXPECT_EQ(L"DN 50", l_end.a_name);
    }
    // The archive is after the end's chunk whether it was read or refused.
    int l_marker = 0;
    l_in.read(l_marker);
    EXPECT_EQ(99, l_marker);
  }
}

// CircleLink wants exactly its own version, where VersionedEnd takes a range. The 3.5 in the data
// must not arrive: the check comes first and a_diameter keeps its 1.
TEST_F(AssemblingLinks, AnEndOfOneLayoutRefusesAnotherVersion) {
  for (io::Version const& l_version : {io::Version(1, 1), io::Version(0, 9)}) {
    SCOPED_TRACE(std::to_string(l_version.get_major()) + "." +
                 std::to_string(l_version.get_minor()));
    pf::MemoryArchive l_archive(
        dataOf(l_version, [](io::WriteBinaryArchive& p_out) { p_out.write(3.5); }));
    io::ReadBinaryArchive l_in(l_archive);
    CircleLink l_end(1.);
    EXPECT_EQ(L"p_version == a_version", assertionOf([&] { l_end.read(l_in); }));
    EXPECT_EQ(1., l_end.a_diameter);
    int l_marker = 0;
    l_in.read(l_marker);
    EXPECT_EQ(99, l_marker);
  }
}

TEST_F(AssemblingLinks, ACloneHasTheFieldsButNeitherOwnerNorOpposite) {
  Element l_a, l_b;
  CircleLink* l_end = l_a.addCircle(40.);
  l_end->link(l_b.addCircle(40.));
  // The clone is a new object that belongs to no owner, so the test has to hold and delete it
  // itself.
  std::unique_ptr<assembling::ObjectLink> l_clone(l_end->clone());
  auto* l_circle = dynamic_cast<CircleLink*>(l_clone.get());
  ASSERT_NE(nullptr, l_circle);
  EXPECT_EQ(40., l_circle->a_diameter);
  EXPECT_FALSE(l_circle->isLinked());
  // getIndex() needs an owner, so this assertion proves that the clone was not attached to l_a.
  EXPECT_EQ(L"a_assemblable", assertionOf([&] { l_circle->getIndex(); }));
  EXPECT_EQ(l_end, l_a.getLink(0));
  EXPECT_TRUE(l_end->isLinked());
}

// Reading requires an owner without ends, and one existing circle is enough to fail the assertion.
// Ends are neither replaced nor appended to, so callers must read into an empty owner.
TEST_F(AssemblingLinks, ReadingIntoAnOwnerWithEndsIsRefused) {
  Element l_a;
  l_a.addCircle(1);
  Bytes const l_bytes = written(l_a);
  {
    pf::MemoryArchive l_archive(l_bytes);
    io::ReadBinaryArchive l_in(l_archive);
    Element l_full;
    l_full.addCircle(2);
    EXPECT_EQ(L"a_links.empty()", assertionOf([&] { l_full.read(l_in); }));
  }
}

// A link class whose id lives only as long as one test.
using LabelToLabel = assembling::ConcreteObjectLink<Label, Label>;

TEST_F(AssemblingLinks, ReadingAnUnregisteredClassFails) {
  Bytes l_bytes;
  {
    // Id 9 is registered only while this object lives. It is declared before l_label, so the label
    // and its end are destroyed first, while their class still exists. The bytes outlive the block
    // and then name an id that nobody holds.
    assembling::ConcreteObjectLinkClassId<LabelToLabel> l_temporary(9);
    // Does nothing, but has to be set: attaching through an empty callback throws
    // bad_function_call.
    LabelToLabel::a_AttachCallback = [](Label*, LabelToLabel*) {};
    Label l_label;
    (new LabelToLabel)->attachTo(&l_label);
    l_bytes = written(l_label);
  }
  EXPECT_EQ(nullptr, LabelToLabel::Get_ClassId());
  pf::MemoryArchive l_archive(l_bytes);
  io::ReadBinaryArchive l_in(l_archive);
  Label l_read;
  try {
    l_read.read(l_in);
    ADD_FAILURE() << "read an unknown class";
  } catch (
      instance::detail::indexed_lookup_failure<assembling::ObjectLinkClassId, int> const& l_e) {
    EXPECT_EQ(9, l_e.id());
  }
  // A failed lookup must not leave a half-read end in the owner.
  EXPECT_TRUE(l_read.links().empty());
  LabelToLabel::a_AttachCallback = nullptr;
}

// Id 3 already belongs to the circle class in g_classes. The constructor that throws must leave
// both registrations as they were: id 3 still leads to the circle class, and LabelToElement still
// has its own class id and not the rejected one.
TEST_F(AssemblingLinks, ASecondClassUnderATakenIdIsRefused) {
  try {
    assembling::ConcreteObjectLinkClassId<LabelToElement> l_twice(3);
    ADD_FAILURE() << "id 3 registered twice";
  } catch (instance::indexed_duplicate_key<assembling::ObjectLinkClassId, int> const& l_e) {
    EXPECT_EQ(3, l_e.id());
    EXPECT_EQ(L"3", l_e.text());
  }
  EXPECT_EQ(&g_classes.a_circle, assembling::ObjectLinkClassId::Get_Instance(3));
  EXPECT_EQ(&g_classes.a_labelToElement, LabelToElement::Get_ClassId());
}

// An end with p_size bytes of its own, each holding a mark of the end.
template <std::size_t p_size>
struct MarkedEnd : ElementToLabel {
  // Fills the whole array with one value, so a block handed out twice or overlapping a neighbour
  // shows up as a foreign byte in marked().
  explicit MarkedEnd(unsigned char p_mark) { std::memset(a_bytes, p_mark, p_size); }
  bool marked(unsigned char p_mark) const {
    for (unsigned char l_byte : a_bytes)
      if (l_byte != p_mark) return false;
    return true;
  }
  unsigned char a_bytes[p_size];
};

TEST(LinkMemory, EndsOfEverySizeKeepTheirBytesAndEmptyBlocksGoBack) {
  // Blocks may be held already when this test starts, so the later checks are made relative to
  // this count.
  std::size_t const l_before = assembling::ObjectLink::Get_HeldBlocks();
  // Small, middling and largest pooled ends, and one beyond the blocks; each several blocks'
  // worth, half deleted in between and made again.
  struct Ends {
    // The size is a template argument, so each size is a class of its own. These two functions
    // hide that class and let ends of different sizes be handled in one loop.
    std::function<assembling::ObjectLink*(unsigned char)> make;
    std::function<bool(assembling::ObjectLink const*, unsigned char)> marked;
  };
  // The size arrives as a type: integral_constant 100 gives MarkedEnd<100>. A plain number would
  // not do, since a function argument is not a constant expression.
  auto const l_kind = [](auto p_size) {
    using End = MarkedEnd<decltype(p_size)::value>;
    return Ends{[](unsigned char p_mark) { return new End(p_mark); },
                [](assembling::ObjectLink const* p, unsigned char p_mark) {
                  return static_cast<End const*>(p)->marked(p_mark);
                }};
  };
  std::vector<Ends> const l_kinds = {l_kind(std::integral_constant<std::size_t, 1>()),
                                     l_kind(std::integral_constant<std::size_t, 100>()),
                                     l_kind(std::integral_constant<std::size_t, 232>()),
                                     l_kind(std::integral_constant<std::size_t, 300>())};
  std::vector<std::pair<std::unique_ptr<assembling::ObjectLink>, std::size_t>> l_ends;
  // Multiplying by 7 and cutting to a byte gives neighbours different marks. Index 40 gives 280,
  // cut to 24, and a mark comes back only after 256 indexes.
  auto const l_mark = [](std::size_t p_index) { return static_cast<unsigned char>(p_index * 7); };
  // The kinds take turns, so each of the four sizes gets 2000 ends.
  for (std::size_t l_i = 0; l_i < 8000; ++l_i)
    l_ends.emplace_back(l_kinds[l_i % 4].make(l_mark(l_i)), l_i);
  // Three of the four sizes are pooled, and each needs at least one block; the size of 300 bytes
  // adds none.
  EXPECT_GE(assembling::ObjectLink::Get_HeldBlocks(), l_before + 3);
  // Even indexes belong to kinds 0 and 2, so the ends of 1 and 232 bytes are freed and made again,
  // while those of 100 and 300 bytes stay in place and must keep their marks meanwhile.
  for (std::size_t l_i = 0; l_i < l_ends.size(); l_i += 2) l_ends[l_i].first.reset();
  for (std::size_t l_i = 0; l_i < l_ends.size(); l_i += 2)
    l_ends[l_i].first.reset(l_kinds[l_i % 4].make(l_mark(l_i + 1)));
  // Remade ends carry the mark of the next index, the others that of their own. The added term is
  // 1 for even and 0 for odd indexes, so ends 4 and 5 are both checked against l_mark(5), which is
  // 35.
  for (std::size_t l_i = 0; l_i < l_ends.size(); ++l_i)
    ASSERT_TRUE(l_kinds[l_i % 4].marked(l_ends[l_i].first.get(), l_mark(l_i + (l_i + 1) % 2)))
        << "end " << l_i;
  l_ends.clear();
  // At most one empty block is kept per size.
  EXPECT_LE(assembling::ObjectLink::Get_HeldBlocks(), l_before + 3);
}

}  // namespace
}  // namespace linktest
