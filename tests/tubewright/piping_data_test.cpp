// The piping data model without a host: user data, links and connection circles in model
// chunks (current and older layouts, refused records), copies, transforms, assemblies, the
// element queries, the computed attributes and the iterators.
#include <platform/rhino.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <boost/filesystem/operations.hpp>
#include "ConnectionCircle.h"
#include "ElbowUD.h"
#include "LabelUD.h"
#include "ManipulationEventWatcher.h"
#include "ObjectLinks.h"
#include "PipeUD.h"
#include "PipingObjectIterator.h"
#include "assembling/Links.h"
#include "assembling/ObjectLinkClassId.h"
#include "attribute/sdk/Attribute.h"
#include "attribute/sdk/Population.h"
#include "attribute/sdk/Quantities.h"
#include "attribute/sdk/TypedValue.h"
#include "attribute/sdk/io/Attribute.h"
#include "common/instance/exceptions.h"
#include "common/io/Chunk.h"
#include "elbow/Config.h"
#include "elbow/CurvatureClass.h"
#include "fixture.h"
#include "hostkit/Doc.h"
#include "info/ElbowInfo.h"
#include "info/PipeInfo.h"
#include "nominalSize/io/Binary.h"
#include "nominalSize/io/Key.h"
#include "pipe/io/Pipe.h"
#include "tests/support/ArchiveRoundTrip.h"
#include "tests/support/Assertion.h"
#include "tracekit/File.h"

namespace tubewright_test {
namespace {

using tw::ConnectionCircle;
using tw::ElbowUD;
using tw::PipeUD;
using tw::PipingElementUD;
// Drives pipes and elbows as user data on the objects of a document the fixture owns, with no host
// running. SetUp loads the sample classes and registers the link class ids; addPipe, addElement
// and addElbow then build elements whose first links are their connection circles, and cc picks
// one by index. Records are tested by writing to memory with bytesOf and reading into a fresh
// object with readInto, while parts and the Writer callbacks compose older or refused layouts. The
// later tests join circles and then query, copy, transform, label or walk the result.
typedef PipingElementUD::Circles Circles;
typedef std::function<void(io::WriteBinaryArchive&)> Writer;

// The normal points out of the element: a pipe along x has -x at its start and +x at its end.
nominalSize::Circle port(ON_3dPoint const& p_centre, ON_3dVector const& p_normal,
                         nominalSize::Key const& p_key) {
  return nominalSize::Circle(ON_Plane(p_centre, p_normal), p_key);
}

class PipingDataTest : public StandardsTest {
 protected:
  // The pipe classes come first because the elbow classes build on them: the id used in addElbow
  // ends in ASME/Sch40. The link class ids must be registered before records that hold links are
  // read.
  void SetUp() override {
    StandardsTest::SetUp();
    pipingStandard::pipe::io::loadPipeClassesFile(sampleFolder() / "pipe" / "pipe-classes.xml");
    tw::elbow::Config::Load((sampleFolder() / "elbow" / "elbow-classes.xml").wstring());
    tw::registerLinkClassIds();
    pf::setActiveDocument(&a_host);
    // An empty trace opens the trace file, so its size can be taken as the point from which trace
    // reads.
    traceFile() << L"";
    boost::system::error_code l_error;
    // With an error code the call does not throw: on failure it returns the largest value, which
    // trace cuts down to the end of the text, giving an empty trace.
    a_traceStart = boost::filesystem::file_size(logging::trace::File::FilePath(), l_error);
  }
  // Clears static state that would otherwise reach the next test of the same process. The link
  // class ids have to go because the next SetUp registers them again, which throws while they are
  // there.
  void TearDown() override {
    pf::setActiveDocument(nullptr);
    tw::releaseLinkClassIds();
    info::PipeData::a_PendingPipes.clear();
    pipingStandard::elbow::Class::Registry::Clear_Instances();
    tw::elbow::pendingCurvedPipeAttributes().clear();
    pipingStandard::pipe::io::pendingAttributes().clear();
    tw::ManipulationEventWatcher::a_UndoRequested = false;
    StandardsTest::TearDown();
  }

  static pipingStandard::pipe::Pipe* pipe(std::wstring const& p_class, unsigned p_dn) {
    // Points at the pipe kept in the class, not at a copy, so the pointer is good only while the
    // class and its pipe exist.
    return const_cast<pipingStandard::pipe::Pipe*>(&pipeClass(p_class)->get(dn(p_dn)));
  }
  // A straight pipe of the class along the segment, on a point object.
  PipeUD* addPipe(ON_3dPoint const& p_from, ON_3dPoint const& p_to, unsigned p_dn = 50,
                  pipingStandard::pipe::Pipe* p_pipe = nullptr, int p_layer = 0) {
    ON_3dVector l_axis = p_to - p_from;
    // The two ends must differ, or there is no direction for the normals.
    l_axis.Unitize();
    info::PipeInfo const l_info(info::PipeData(p_pipe ? p_pipe : pipe(L"ASME/Sch40", p_dn)));
    return new PipeUD(a_doc, l_info, a_doc.addPoint(p_from),
                      {port(p_from, -l_axis, dn(p_dn)), port(p_to, l_axis, dn(p_dn))}, p_layer);
  }
  // An element of any circles, carried by pipe data.
  PipeUD* addElement(Circles const& p_circles, pipingStandard::pipe::Pipe* p_pipe) {
    // p_pipe may be null: the element then belongs to no pipe class, which the attribute test
    // uses.
    return new PipeUD(a_doc, info::PipeInfo(info::PipeData(p_pipe)),
                      a_doc.addPoint(ON_3dPoint(0, 0, 0)), p_circles, 0);
  }
  // A right elbow at the corner, from the x direction to the y direction.
  ElbowUD* addElbow(ON_3dPoint const& p_corner, unsigned p_dn = 50) {
    auto* const l_class = dynamic_cast<pipingStandard::elbow::CurvatureClass*>(
        pipingStandard::elbow::Class::Registry::Get_Instance(L"CurvatureFactor:1.5xDN:ASME/Sch40"));
    // 75 = 1.5 x 50 is the tangent length at the default DN 50.
    info::ElbowData const l_data(l_class->curvedPipe(dn(p_dn)), 75);
    // For the corner (1075, 0, 0) this port lies at (1000, 0, 0), where a pipe of 1000 from the
    // origin ends, so the two can be joined.
    ON_3dPoint const l_in = p_corner - ON_3dVector(75, 0, 0);
    ON_3dPoint const l_out = p_corner + ON_3dVector(0, 75, 0);
    return new ElbowUD(
        a_doc, info::ElbowInfo(l_data), a_doc.addPoint(p_corner),
        {port(l_in, ON_3dVector(-1, 0, 0), dn(p_dn)), port(l_out, ON_3dVector(0, 1, 0), dn(p_dn))},
        0);
  }
  static ConnectionCircle* cc(PipingElementUD* p, int p_index) {
    // Null when the link at this index is no circle: an element's label links follow its circles.
    return dynamic_cast<ConnectionCircle*>(p->getLink(p_index));
  }
  static twtest::Bytes bytesOf(ON_UserData const& p) {
    pf::MemoryArchive l_archive;
    EXPECT_TRUE(p.Write(l_archive));
    return l_archive.bytes();
  }
  static bool readInto(ON_UserData& p, twtest::Bytes const& p_bytes) {
    pf::MemoryArchive l_archive(p_bytes);
    return p.Read(l_archive);
  }
  // The user-data chunk of p, then its type information (or what p_info writes in its place),
  // as separate records.
  static void parts(PipingElementUD const& p, io::WriteBinaryArchive& p_out,
                    Writer const& p_info = {}) {
    {
      // The inner block closes this chunk before the type information begins, so the two records
      // follow each other instead of nesting.
      io::WriteChunk const l_chunk(p_out, io::Version(1, 0));
      p_out.archive().WriteUuid(p.get_ownerId());
      p.writeLinks(p_out);
    }
    if (p_info) return p_info(p_out);
    std::unique_ptr<info::PipingTypeInfo> const l_info(p.newInfo());
    l_info->Write(p_out);
  }
  // What the trace file received since the test began (alerts are traced). The first trace of
  // a process fixes the file: a later test of the same process sees none (ctest runs each test
  // in its own process).
  bool traced() const { return logging::trace::File::FilePath().parent_path() == folder(); }
  std::string trace() const {
    std::ifstream l_in(logging::trace::File::FilePath().string());
    std::string const l_all{std::istreambuf_iterator<char>(l_in), {}};
    // The start is cut to the length of the text, since substr throws when the start lies past the
    // end.
    return l_all.substr(std::min(l_all.size(), a_traceStart));
  }

  CRhinoDoc a_host;
  // Works on a_host and so is declared after it: members are built in this order and destroyed in
  // the reverse one.
  hostkit::Doc a_doc{a_host};
  std::size_t a_traceStart = 0;
};

TEST_F(PipingDataTest, ElementChunkRoundTrip) {
  PipeUD* const l_pipe = addPipe(ON_3dPoint(0, 0, 0), ON_3dPoint(1000, 0, 0));
  cc(l_pipe, 1)->a_marked = true;
  PipeUD l_read;
  ASSERT_TRUE(readInto(l_read, bytesOf(*l_pipe)));
  PipingElementUD::CCs const l_ccs = l_read.get_ccs();
  ASSERT_EQ(l_ccs.size(), 2u);
  EXPECT_EQ(l_read.get_ownerId(), l_pipe->get_ownerId());
  EXPECT_EQ(l_ccs.back()->circle.center(), ON_3dPoint(1000, 0, 0));
  EXPECT_EQ(l_ccs.front()->circle.normal(), ON_3dVector(-1, 0, 0));
  EXPECT_EQ(l_ccs.front()->circle.a_nd, dn(50));
  EXPECT_FALSE(l_ccs.front()->a_marked);
  EXPECT_TRUE(l_ccs.back()->a_marked);
  // Circles first, then the two label links, rebuilt by the attach callbacks.
  EXPECT_EQ(l_read.links().size(), 4u);
  EXPECT_EQ(l_read.get_objectLabelLink(), l_read.getLink(2));
  EXPECT_EQ(l_read.get_pipelineLabelLink(), l_read.getLink(3));
  EXPECT_EQ(l_read.get_data().a_pipe, pipe(L"ASME/Sch40", 50));
  EXPECT_EQ(l_read.get_typeCode(), 1);
  EXPECT_EQ(l_read.get_name().Left(4), ON_wString(L"Pipe"));
}

// An element writes the record its info writes, and draws no name for it.
TEST_F(PipingDataTest, AnElementWritesTheRecordOfItsInfo) {
  struct Row {
    char const* name;
    PipingElementUD* element;
  };
  for (Row const& l_row : {Row{"pipe", addPipe(ON_3dPoint(0, 0, 0), ON_3dPoint(700, 0, 0), 80)},
                           Row{"elbow", addElbow(ON_3dPoint(0, 0, 0))}}) {
    SCOPED_TRACE(l_row.name);
    twtest::Bytes const l_parts = twtest::written([&](io::WriteBinaryArchive& p_out) {
      // Puts the element's current version around the records that parts composes by hand; the
      // bytes must match those of Write.
      io::WriteChunk const l_chunk(p_out, PipingElementUD::a_Version);
      parts(*l_row.element, p_out);
    });
    // Taken after parts has asked the element for an info and just before Write, so the comparison
    // covers Write alone.
    std::uint32_t const l_pipes = info::PipeInfo::a_Counter;
    std::uint32_t const l_elbows = info::ElbowInfo::a_Counter;
    EXPECT_EQ(l_parts, bytesOf(*l_row.element));
    EXPECT_EQ(l_pipes, info::PipeInfo::a_Counter);
    EXPECT_EQ(l_elbows, info::ElbowInfo::a_Counter);
  }
}

TEST_F(PipingDataTest, ElementChunkVersions) {
  PipeUD* const l_pipe = addPipe(ON_3dPoint(0, 0, 0), ON_3dPoint(500, 0, 0));
  struct Row {
    char const* name;
    io::Version version;
    Writer trailer;
    bool read;
  };
  Writer const l_none = [](io::WriteBinaryArchive&) {};
  Writer const l_empty = [](io::WriteBinaryArchive& p_out) { p_out.write(0); };
  Writer const l_three = [](io::WriteBinaryArchive& p_out) {
    p_out.write(3);
    for (int l_i = 0; l_i < 6; ++l_i) p_out.write(std::wstring(L"text ") + std::to_wstring(l_i));
  };
  // Of these layouts only 1.1 carries text pairs after the element's records, and the read has to
  // get past them. 1.3 is newer than the reader knows and is refused.
  for (Row const& l_row : {Row{"1.0", io::Version(1, 0), l_none, true},
                           Row{"1.1 with no pair", io::Version(1, 1), l_empty, true},
                           Row{"1.1 with three pairs", io::Version(1, 1), l_three, true},
                           Row{"1.2", io::Version(1, 2), l_none, true},
                           Row{"1.3", io::Version(1, 3), l_none, false}}) {
    SCOPED_TRACE(l_row.name);
    twtest::Bytes const l_bytes = twtest::written([&](io::WriteBinaryArchive& p_out) {
      io::WriteChunk const l_chunk(p_out, l_row.version);
      parts(*l_pipe, p_out);
      l_row.trailer(p_out);
    });
    PipeUD l_read;
    EXPECT_EQ(readInto(l_read, l_bytes), l_row.read);
    if (!l_row.read) continue;
    EXPECT_EQ(l_read.get_ccs().size(), 2u);
    EXPECT_EQ(l_read.length(), 500.0);
    EXPECT_EQ(l_read.get_data().a_pipe, pipe(L"ASME/Sch40", 50));
  }
  if (traced()) {
    // What was dropped, and why.
    EXPECT_NE(trace().find("\nAlert\nThe pipe data of an object could not be read and have been "
                           "dropped: Assertion failed in file 'src/PipingElementUD.cpp'"),
              std::string::npos)
        << trace();
  }
}

TEST_F(PipingDataTest, AnOldElbowIsUpgradedOnRead) {
  // Elbow data of version 1.4 (class id, curvature, tangent length, base part) keep their old
  // part when read alone; the element's read upgrades them.
  ElbowUD* const l_elbow = addElbow(ON_3dPoint(0, 0, 0));
  twtest::Bytes const l_bytes = twtest::written([&](io::WriteBinaryArchive& p_out) {
    io::WriteChunk const l_chunk(p_out, io::Version(1, 2));
    parts(*l_elbow, p_out, [](io::WriteBinaryArchive& p_info) {
      io::WriteChunk const l_info(p_info, io::Version(1, 0));
      // The type code stands before the typed data: 2 here, where a pipe has 1.
      p_info.write(2);
      io::WriteChunk const l_typed(p_info, io::Version(1, 4));
      p_info.write(std::wstring(L"CurvatureFactor:1.5xDN:ASME/Sch40"));
      p_info.write(1.0);
      // 42.5 differs from the 75 of addElbow, so the value checked below can only come from the
      // record.
      p_info.write(42.5);
      io::WriteChunk const l_base(p_info, io::Version(1, 0));
    });
  });
  ElbowUD l_read;
  ASSERT_TRUE(readInto(l_read, l_bytes));
  EXPECT_FALSE(l_read.get_data().a_old);
  // The old data name the class but no size; in this record only the circles carry DN 50.
  EXPECT_EQ(l_read.get_data().a_curvedPipe, l_elbow->get_data().a_curvedPipe);
  EXPECT_EQ(l_read.get_data().a_tangentLength, 42.5);
  EXPECT_EQ(l_read.get_ccs().size(), 2u);
}

TEST_F(PipingDataTest, AFailedElementWriteForgetsOnlyItsOwnPairs) {
  // Two joints: the first pipe's, registered by a good write, and the third pipe's, whose
  // write fails at every byte in turn (inside its records or when a chunk closes).
  PipeUD* const l_first = addPipe(ON_3dPoint(0, 0, 0), ON_3dPoint(1000, 0, 0));
  PipeUD* const l_second = addPipe(ON_3dPoint(1000, 0, 0), ON_3dPoint(2000, 0, 0));
  PipeUD* const l_third = addPipe(ON_3dPoint(0, 500, 0), ON_3dPoint(1000, 500, 0));
  PipeUD* const l_fourth = addPipe(ON_3dPoint(1000, 500, 0), ON_3dPoint(2000, 500, 0));
  cc(l_first, 1)->connect(cc(l_second, 0), a_doc);
  cc(l_third, 1)->connect(cc(l_fourth, 0), a_doc);
  assembling::clearRegisteredLinks();
  // A complete write gives the number of bytes to fail at. It also registers one pair, which is
  // cleared so that the loop starts from the first pipe's pair alone.
  std::size_t const l_size = bytesOf(*l_third).size();
  EXPECT_EQ(assembling::registeredLinkCount(), 1u);
  assembling::clearRegisteredLinks();
  bytesOf(*l_first);
  ASSERT_EQ(assembling::registeredLinkCount(), 1u);
  // The range stops before l_size, since a limit of all its bytes would let the write succeed.
  for (std::size_t l_at = 0; l_at < l_size; ++l_at) {
    SCOPED_TRACE("writes fail after byte " + std::to_string(l_at));
    pf::MemoryArchive l_failing(pf::FaultPlan::FailWritesAfter(l_at));
    EXPECT_FALSE(l_third->Write(l_failing));
    EXPECT_EQ(assembling::registeredLinkCount(), 1u);
  }
  // The first pipe's pair is the one left to write.
  std::vector<ON_UUID> l_written;
  twtest::written([&](io::WriteBinaryArchive& p_out) {
    assembling::writeRegisteredLinks(p_out, [&](assembling::Assemblable* p) {
      // The callback is asked for both ends of the pair, so the second pipe's id appears though
      // only the first pipe was written.
      l_written.push_back(dynamic_cast<tw::UserData*>(p)->get_ownerId());
      return l_written.back();
    });
  });
  EXPECT_EQ(l_written, (std::vector<ON_UUID>{l_first->get_ownerId(), l_second->get_ownerId()}));
}

// A user data whose records hold the given link records.
twtest::Bytes userDataChunk(io::Version const& p_version, int p_count, Writer const& p_links) {
  return twtest::written([&](io::WriteBinaryArchive& p_out) {
    io::WriteChunk const l_chunk(p_out, p_version);
    p_out.archive().WriteUuid(ON_nil_uuid);
    // The count is written as given and not checked against what p_links writes, so the caller has
    // to keep the two in step.
    p_out.archive().WriteSize(static_cast<std::size_t>(p_count));
    p_links(p_out);
  });
}

TEST_F(PipingDataTest, UserDataAndLinkRecords) {
  tw::ObjectLabelUD l_empty;
  twtest::Bytes const l_nothing = bytesOf(l_empty);
  // Owner id, a count of 0 and nothing else.
  EXPECT_EQ(l_nothing, userDataChunk(io::Version(1, 0), 0, [](io::WriteBinaryArchive&) {}));
  tw::ObjectLabelUD l_read;
  EXPECT_TRUE(readInto(l_read, l_nothing));
  EXPECT_TRUE(l_read.links().empty());

  // 1.0 is the layout written above, so 1.1 counts as newer and is refused, even though its
  // content is the same.
  tw::ObjectLabelUD l_newer;
  EXPECT_FALSE(
      readInto(l_newer, userDataChunk(io::Version(1, 1), 0, [](io::WriteBinaryArchive&) {})));
  // A link of class 6.
  twtest::Bytes const l_six =
      userDataChunk(io::Version(1, 0), 1, [](io::WriteBinaryArchive& p_out) {
        // A link record holds two parts in turn: a chunk with the class id, closed by the inner
        // block, and a chunk with the link's data. No class is registered under 6, so the reader
        // can not make the link and the whole user data fails.
        io::WriteChunk const l_record(p_out, io::Version(1, 0));
        {
          io::WriteChunk const l_id(p_out, io::Version(1, 0));
          p_out.write(6);
        }
        io::WriteChunk const l_data(p_out, io::Version(1, 0));
        io::WriteChunk const l_plain(p_out, io::Version(1, 0));
      });
  tw::ObjectLabelUD l_unknown;
  EXPECT_FALSE(readInto(l_unknown, l_six));
  if (traced()) {
    EXPECT_NE(trace().find("The piping data of an object could not be read and have been dropped: "
                           "Nothing is registered under the id '6'."),
              std::string::npos)
        << trace();
  }
}

TEST_F(PipingDataTest, CircleRecords) {
  nominalSize::Circle const l_circle = port(ON_3dPoint(1, 2, 3), ON_3dVector(0, 0, 1), dn(100));
  // The base chunk lies inside the link chunk, and both close on return, before the circle's own
  // fields are written.
  Writer const l_plain = [](io::WriteBinaryArchive& p_out) {
    io::WriteChunk const l_link(p_out, io::Version(1, 0));
    io::WriteChunk const l_base(p_out, io::Version(1, 0));
  };
  struct Row {
    char const* name;
    io::Version version;
    Writer fields;
    std::wstring assertion;
  };
  // 1.1 holds the circle with its size and the mark, and is read. 1.0 holds a plain host circle
  // without a size and ends in an assertion whose text is 0. The newer versions fail on the
  // version check before a field is read, so their writers can be empty.
  for (Row const& l_row : {Row{"1.1", io::Version(1, 1),
                               [&](io::WriteBinaryArchive& p_out) {
                                 p_out.write(l_circle);
                                 p_out.write(true);
                               },
                               L"(no assertion)"},
                           Row{"1.0 after its host circle", io::Version(1, 0),
                               [&](io::WriteBinaryArchive& p_out) {
                                 p_out.archive().WriteCircle(l_circle.onCircle());
                               },
                               L"0"},
                           Row{"1.2", io::Version(1, 2), [](io::WriteBinaryArchive&) {},
                               L"l_chunk.get_version() <= a_Version"},
                           Row{"2.0", io::Version(2, 0), [](io::WriteBinaryArchive&) {},
                               L"l_chunk.get_version() <= a_Version"}}) {
    SCOPED_TRACE(l_row.name);
    twtest::Bytes const l_bytes = twtest::written([&](io::WriteBinaryArchive& p_out) {
      io::WriteChunk const l_chunk(p_out, l_row.version);
      l_plain(p_out);
      l_row.fields(p_out);
    });
    ConnectionCircle l_cc;
    EXPECT_EQ(twtest::assertionOf([&] {
                twtest::readBack(l_bytes, [&](io::ReadBinaryArchive& p_in) { l_cc.read(p_in); });
              }),
              l_row.assertion);
    if (l_row.assertion == L"(no assertion)") {
      EXPECT_EQ(l_cc.circle.center(), ON_3dPoint(1, 2, 3));
      EXPECT_EQ(l_cc.circle.a_nd, dn(100));
      EXPECT_TRUE(l_cc.a_marked);
    }
  }
}

TEST_F(PipingDataTest, LinkClassIdsAreRegisteredOnce) {
  typedef instance::indexed_duplicate_key<assembling::ObjectLinkClassId, int> Duplicate;
  EXPECT_THROW(tw::registerLinkClassIds(), Duplicate);
  EXPECT_EQ(ConnectionCircle::Get_ClassId()->id(), 3);
  EXPECT_EQ(tw::PLlabelLink::Get_ClassId()->id(), 5);
}

TEST_F(PipingDataTest, ElementQueries) {
  PipeUD* const l_pipe = addPipe(ON_3dPoint(0, 0, 0), ON_3dPoint(1000, 0, 0));
  // Its entry port lies at (1000, 0, 0), on the end of the pipe; the two stay unlinked until
  // connect is called.
  ElbowUD* const l_elbow = addElbow(ON_3dPoint(1075, 0, 0));
  EXPECT_TRUE(l_pipe->isOfKind(10));
  EXPECT_FALSE(l_elbow->isOfKind(10));
  EXPECT_TRUE(l_elbow->isOfKind(PipingElementUD::ElbowKind));
  // A straight pipe's circles in list order; a tee's two run circles.
  auto const l_straight = tw::findAlignedOppositeCCs(l_pipe->get_ccs());
  EXPECT_EQ(l_straight.first, cc(l_pipe, 0));
  EXPECT_EQ(l_straight.second, cc(l_pipe, 1));
  // The branch comes first and points to -y; circles 1 and 2 share the line y = 50 and point
  // apart, so the run is found by geometry, not by position in the list.
  PipeUD* const l_tee = addElement({port(ON_3dPoint(0, 0, 0), ON_3dVector(0, -1, 0), dn(50)),
                                    port(ON_3dPoint(100, 50, 0), ON_3dVector(1, 0, 0), dn(50)),
                                    port(ON_3dPoint(-100, 50, 0), ON_3dVector(-1, 0, 0), dn(50))},
                                   pipe(L"ASME/Sch40", 50));
  auto const l_run = tw::findAlignedOppositeCCs(l_tee->get_ccs());
  EXPECT_EQ(l_run.first, cc(l_tee, 1));
  EXPECT_EQ(l_run.second, cc(l_tee, 2));
  // The other circle is defined only for an element with two of them, and only for a circle of its
  // own: one that is not the first must be the last.
  EXPECT_EQ(twtest::assertionOf([&] { l_tee->otherCC(cc(l_tee, 0)); }), L"a_ccs.size() == 2");
  EXPECT_EQ(twtest::assertionOf([&] { l_pipe->otherCC(cc(l_elbow, 0)); }), L"p == a_ccs.back()");
  EXPECT_EQ(l_pipe->otherCC(cc(l_pipe, 1)), cc(l_pipe, 0));
  // Same axis, same centre: not coaxial; further along: coaxial.
  ConnectionCircle const l_here(port(ON_3dPoint(1000, 0, 0), ON_3dVector(-1, 0, 0), dn(50)));
  ConnectionCircle const l_further(port(ON_3dPoint(2000, 0, 0), ON_3dVector(1, 0, 0), dn(50)));
  EXPECT_FALSE(cc(l_pipe, 1)->isCoaxialWith(l_here));
  EXPECT_TRUE(cc(l_pipe, 1)->isCoaxialWith(l_further));
  // The centre lines of the two ports meet at the corner the elbow was built from.
  EXPECT_NEAR(l_elbow->vertexPoint().DistanceTo(ON_3dPoint(1075, 0, 0)), 0.0, 1e-9);

  EXPECT_TRUE(l_pipe->hasFreeCC());
  cc(l_pipe, 1)->a_marked = true;
  // Connecting clears the mark set just before and reports the owner of the first circle as
  // changed.
  cc(l_pipe, 1)->connect(cc(l_elbow, 0), a_doc);
  EXPECT_FALSE(cc(l_pipe, 1)->a_marked);
  EXPECT_EQ(a_doc.get_changedObjects().back(), l_pipe->get_owner());
  // One entry for each circle, in their order, null where the circle is free.
  EXPECT_EQ(l_pipe->get_neighbourCCs(), (PipingElementUD::CCs{nullptr, cc(l_elbow, 0)}));
  // The elbow's circle 0 is already taken by the pipe, and a circle holds one link at a time.
  EXPECT_THROW(cc(l_tee, 0)->connect(cc(l_elbow, 0), a_doc), assembling::ObjectLink::LinkError);
  std::set<PipingElementUD*> l_network;
  l_pipe->collectNetwork(l_network);
  EXPECT_EQ(l_network, (std::set<PipingElementUD*>{l_pipe, l_elbow}));
  // A marked joint is not crossed.
  cc(l_pipe, 1)->a_marked = true;
  l_network.clear();
  l_pipe->collectNetwork(l_network);
  EXPECT_EQ(l_network, std::set<PipingElementUD*>{l_pipe});
  // Returns the circles that were linked, by index of the elbow's own circles, since afterwards
  // they can no longer be asked for.
  EXPECT_EQ(l_elbow->unlinkCCs(a_doc), (PipingElementUD::CCs{cc(l_pipe, 1), nullptr}));
  EXPECT_FALSE(cc(l_pipe, 1)->isLinked());
}

TEST_F(PipingDataTest, CopiesKeepLinksOnlyBetweenCopies) {
  PipeUD* const l_pipe = addPipe(ON_3dPoint(0, 0, 0), ON_3dPoint(1000, 0, 0));
  ElbowUD* const l_elbow = addElbow(ON_3dPoint(1075, 0, 0));
  cc(l_pipe, 1)->connect(cc(l_elbow, 0), a_doc);
  // The pipe alone: an unlinked circle of the same class.
  std::unique_ptr<CRhinoObject> const l_alone(
      static_cast<CRhinoObject*>(l_pipe->get_owner()->Duplicate()));
  PipeUD* const l_copy = PipeUD::Get(l_alone.get());
  ASSERT_TRUE(l_copy);
  EXPECT_FALSE(cc(l_copy, 1)->isLinked());
  EXPECT_EQ(l_copy->get_data().a_pipe, l_pipe->get_data().a_pipe);
  EXPECT_EQ(l_copy->get_name(), l_pipe->get_name());
  EXPECT_EQ(cc(l_copy, 1)->circle.center(), ON_3dPoint(1000, 0, 0));
  // Both objects of the pair in one operation: the copies are linked to each other.
  std::unique_ptr<CRhinoObject> const l_first(
      static_cast<CRhinoObject*>(l_pipe->get_owner()->Duplicate()));
  std::unique_ptr<CRhinoObject> const l_second(
      static_cast<CRhinoObject*>(l_elbow->get_owner()->Duplicate()));
  // Neither copy can be linked before its partner is made, so both duplicates must exist before
  // this check. The copy made alone earlier takes no part.
  EXPECT_EQ(cc(PipeUD::Get(l_first.get()), 1)->get_opposite(), cc(ElbowUD::Get(l_second.get()), 0));
  EXPECT_EQ(cc(l_pipe, 1)->get_opposite(), cc(l_elbow, 0));
  // Copy commands prefix the name.
  l_copy->onCopied();
  EXPECT_EQ(l_copy->get_name().Left(6), ON_wString(L"C_Pipe"));
}

TEST_F(PipingDataTest, TransformsAndUndoRequests) {
  PipeUD* const l_pipe = addPipe(ON_3dPoint(0, 0, 0), ON_3dPoint(1000, 0, 0));
  ON_Xform l_rotation;
  // A turn by 0.5 rad about the origin keeps lengths, so it asks for no undo.
  l_rotation.Rotation(0.5, ON_3dVector(0, 0, 1), ON_3dPoint(0, 0, 0));
  EXPECT_TRUE(l_pipe->Transform(l_rotation));
  EXPECT_FALSE(tw::ManipulationEventWatcher::a_UndoRequested);
  EXPECT_NEAR(cc(l_pipe, 1)->circle.center().DistanceTo(l_rotation * ON_3dPoint(1000, 0, 0)), 0,
              1e-9);
  // Scaling by 2 would change the pipe's dimensions: the call still succeeds, but it sets the
  // request to undo.
  EXPECT_TRUE(l_pipe->Transform(ON_Xform(2.0)));
  EXPECT_TRUE(tw::ManipulationEventWatcher::a_UndoRequested);
  tw::ManipulationEventWatcher::a_UndoRequested = false;
  // While units are converted, a scaling sets no request. The converting state is static and is
  // put back afterwards for the tests that follow.
  tw::UnitManager::Set_Converting(true);
  EXPECT_TRUE(l_pipe->Transform(ON_Xform(0.001)));
  tw::UnitManager::Set_Converting(false);
  tw::UnitManager::reset();
  EXPECT_FALSE(tw::ManipulationEventWatcher::a_UndoRequested);
}

TEST_F(PipingDataTest, AssembliesAreDuplicatedOnce) {
  PipeUD* const l_pipe = addPipe(ON_3dPoint(0, 0, 0), ON_3dPoint(1000, 0, 0));
  ElbowUD* const l_elbow = addElbow(ON_3dPoint(1075, 0, 0));
  PipeUD* const l_other = addPipe(ON_3dPoint(0, 500, 0), ON_3dPoint(100, 500, 0));
  cc(l_pipe, 1)->connect(cc(l_elbow, 0), a_doc);
  std::set<CRhinoObject*> l_objects;
  l_pipe->assemblyObjects(l_objects);
  EXPECT_EQ(l_objects, (std::set<CRhinoObject*>{l_pipe->get_owner(), l_elbow->get_owner()}));

  // Kept now, because duplicateOwner replaces the object; the old one still answers IsDeleted and
  // gives its id after the replacement.
  CRhinoObject* const l_oldPipe = l_pipe->get_owner();
  std::set<ON_UUID> l_done;
  // Started at the elbow, this duplicates the joined pipe too and returns the elbow's new circle.
  // l_done carries what has been handled to the next call, so one operation duplicates the
  // assembly once.
  ConnectionCircle* const l_end = cc(l_elbow, 0)->duplicateOwner(a_doc, &l_done);
  EXPECT_TRUE(l_oldPipe->IsDeleted());
  EXPECT_NE(l_end, cc(l_elbow, 0));
  PipingElementUD* const l_newPipe = l_end->get_opposite()->get_element();
  // The replacement has the id of the object it replaces, so a lookup by the old id finds it.
  EXPECT_EQ(l_newPipe, PipeUD::Get(a_doc.lookup(l_oldPipe->Attributes().m_uuid)));
  EXPECT_EQ(l_newPipe->get_owner(), a_doc.lookup(l_oldPipe->Attributes().m_uuid));
  // A second call in the same operation finds the duplicates.
  EXPECT_EQ(cc(l_pipe, 1)->duplicateOwner(a_doc, &l_done), l_end->get_opposite());
  EXPECT_EQ(cc(l_pipe, 0)->lookup(a_doc), cc(l_newPipe, 0));
  EXPECT_FALSE(l_other->get_owner()->IsDeleted());
}

TEST_F(PipingDataTest, AttributesOfPipesAndElbows) {
  // One declaration per process: the populations live until it ends. The sample declares
  // "schedule" for pipes.
  pipingStandard::pipe::io::pendingAttributes().emplace(
      L"tubewright:OD",
      attribute::sdk::io::Attribute(L"tubewright:OD", boost::none, boost::none, boost::none,
                                    boost::none, boost::none, boost::none));
  // Passed through the three calls to gather names declared twice; it holds a value only if there
  // are some.
  boost::optional<attribute::sdk::DuplicateAttribute> l_duplicates;
  PipingElementUD::DeclareAttributes(l_duplicates);
  PipeUD::DeclareAttributes(l_duplicates);
  ElbowUD::DeclareAttributes(l_duplicates);
  ASSERT_TRUE(l_duplicates);
  // The pipe declares tubewright:OD itself, so the pending one of the same name is reported;
  // schedule is not, as it is new.
  EXPECT_EQ(l_duplicates->names(),
            (attribute::sdk::DuplicateAttribute::Names{{L"Pipe", {L"tubewright:OD"}}}));
  attribute::sdk::Population const* const l_pipes = PipeUD::Get_Population();
  auto const value = [&](CRhinoObject const* p_object, wchar_t const* p_name) {
    return l_pipes->get_attribute(p_name, false)->valueString(p_object);
  };
  // The flag is true for an attribute from the file and false for the computed ones.
  EXPECT_TRUE(l_pipes->get_attribute(L"schedule", true));

  PipeUD* const l_tee = addElement({port(ON_3dPoint(0, 0, 0), ON_3dVector(0, -1, 0), dn(100)),
                                    port(ON_3dPoint(100, 50, 0), ON_3dVector(1, 0, 0), dn(50)),
                                    port(ON_3dPoint(-100, 50, 0), ON_3dVector(-1, 0, 0), dn(100))},
                                   pipe(L"ASME/Sch40", 50));
  std::wostringstream l_keys;
  // nominal_diameters keeps the order of the circles and the repeats: 100, 50, 100. sorted_DN
  // gives each size once, smallest first: 50 / 100.
  l_keys << dn(100) << L", " << dn(50) << L", " << dn(100) << L"|" << dn(50) << L" / " << dn(100);
  EXPECT_EQ(value(l_tee->get_owner(), L"tubewright:nominal_diameters") + L"|" +
                value(l_tee->get_owner(), L"tubewright:sorted_DN"),
            l_keys.str());
  EXPECT_EQ(value(l_tee->get_owner(), L"tubewright:circle_orientations"),
            L"(0,0,0)[0,-1,0](100,50,0)[1,0,0](-100,50,0)[-1,0,0]");

  PipeUD* const l_long = addPipe(ON_3dPoint(0, 0, 0), ON_3dPoint(2000, 0, 0));
  auto const l_length =
      std::dynamic_pointer_cast<attribute::sdk::C_TypedValue<attribute::sdk::Length>>(
          l_pipes->get_attribute(L"tubewright:length", false)->typedValue(l_long->get_owner()));
  ASSERT_TRUE(l_length);
  // The model's 2000 is in millimetres, the quantity in metres.
  EXPECT_NEAR(l_length->a_value.value(), 2.0, 1e-12);
  EXPECT_EQ(value(l_long->get_owner(), L"tubewright:pipe_class"), L"ASME/Sch40");
  PipeUD* const l_classless = addElement({port(ON_3dPoint(0, 0, 0), ON_3dVector(-1, 0, 0), dn(50)),
                                          port(ON_3dPoint(10, 0, 0), ON_3dVector(1, 0, 0), dn(50))},
                                         nullptr);
  // Without a pipe there is no diameter to give, and the read throws instead of returning an empty
  // text.
  EXPECT_THROW(value(l_classless->get_owner(), L"tubewright:OD"),
               attribute::sdk::Attribute::ValueReadError);

  ElbowUD* const l_elbow = addElbow(ON_3dPoint(0, 0, 0));
  attribute::sdk::Population const* const l_elbows = ElbowUD::Get_Population();
  auto const l_angle =
      std::dynamic_pointer_cast<attribute::sdk::C_TypedValue<attribute::sdk::Angle>>(
          l_elbows->get_attribute(L"tubewright:angle", false)->typedValue(l_elbow->get_owner()));
  ASSERT_TRUE(l_angle);
  EXPECT_NEAR(l_angle->a_value.value(), 90.0, 1e-9);
  EXPECT_EQ(
      l_elbows->get_attribute(L"tubewright:elbow_class", false)->valueString(l_elbow->get_owner()),
      L"CurvatureFactor:1.5xDN:ASME/Sch40");
  // An elbow belongs to the population of the piping elements, but not to that of the pipes.
  EXPECT_TRUE(PipingElementUD::Get_Population()->contains<1>(l_elbow->get_owner()));
  EXPECT_FALSE(l_pipes->contains<1>(l_elbow->get_owner()));
}

TEST_F(PipingDataTest, IteratorsWalkInDocumentOrder) {
  PipeUD* const l_pipe = addPipe(ON_3dPoint(0, 0, 0), ON_3dPoint(1000, 0, 0));
  // A point without piping data, which the walks have to skip.
  a_doc.addPoint(ON_3dPoint(5, 5, 5));
  ElbowUD* const l_elbow = addElbow(ON_3dPoint(1075, 0, 0));
  int const l_layer = a_doc.addLayer(L"Other");
  PipeUD* const l_other =
      addPipe(ON_3dPoint(0, 500, 0), ON_3dPoint(100, 500, 0), 50, nullptr, l_layer);
  auto const walk = [](auto&& p_it) {
    std::vector<PipingElementUD*> l_seen;
    // A new iterator already stands on its first accepted object, so the walk reads before it
    // calls next.
    for (; p_it.get_object(); p_it.next()) l_seen.push_back(p_it.get_ud());
    return l_seen;
  };
  EXPECT_EQ(walk(tw::PipingObjectIt<PipingElementUD>()),
            (std::vector<PipingElementUD*>{l_pipe, l_elbow, l_other}));
  EXPECT_EQ(walk(tw::PipingObjectIt<ElbowUD>()), (std::vector<PipingElementUD*>{l_elbow}));
  // The first argument is a set of filters, 0 for none; the second limits the walk to one layer.
  EXPECT_EQ(walk(tw::PipingObjectIt<PipeUD>(0, l_layer)), (std::vector<PipingElementUD*>{l_other}));
  l_pipe->select();
  // 1 keeps the selected objects, 2 below the visible ones, and 3 asks for both.
  EXPECT_EQ(walk(tw::PipingObjectIt<PipingElementUD>(1)), (std::vector<PipingElementUD*>{l_pipe}));
  // An object that is not visible, though neither hidden nor locked: the visible filter alone
  // leaves it out.
  ON_3dmObjectAttributes l_unseen = l_elbow->get_owner()->Attributes();
  l_unseen.SetVisible(false);
  ASSERT_TRUE(a_host.ModifyObjectAttributes(l_elbow->get_owner(), l_unseen));
  EXPECT_EQ(walk(tw::PipingObjectIt<PipingElementUD>(2)),
            (std::vector<PipingElementUD*>{l_pipe, l_other}));
  EXPECT_EQ(walk(tw::PipingObjectIt<PipingElementUD>(3)), (std::vector<PipingElementUD*>{l_pipe}));
  EXPECT_EQ(walk(tw::PipingObjectIt<PipingElementUD>()),
            (std::vector<PipingElementUD*>{l_pipe, l_elbow, l_other}));
  // A next on a fresh walk ends on the second accepted object.
  tw::PipingObjectIt<PipeUD> l_it;
  l_it.next();
  EXPECT_EQ(l_it.get_ud(), l_other);
  l_it.next();
  EXPECT_EQ(l_it.get_object(), nullptr);
  EXPECT_EQ(twtest::assertionOf([&] { l_it.get_ud(); }), L"a_impl->a_ud");
  pf::setActiveDocument(nullptr);
  EXPECT_EQ(tw::PipingObjectIt<PipingElementUD>().get_object(), nullptr);
}

TEST_F(PipingDataTest, ShorteningReservations) {
  PipeUD* const l_pipe = addPipe(ON_3dPoint(0, 0, 0), ON_3dPoint(1000, 0, 0));
  ElbowUD* const l_elbow = addElbow(ON_3dPoint(1075, 0, 0));
  std::map<PipeUD*, double> l_reserved;
  // A negative change shortens the pipe; the map adds up the amounts as positive lengths.
  EXPECT_TRUE(cc(l_pipe, 0)->reservePipeShortening(-400, l_reserved));
  EXPECT_EQ(l_reserved[l_pipe], 400.0);
  // Past its whole length only while its far end is free.
  cc(l_pipe, 1)->connect(cc(l_elbow, 0), a_doc);
  // 400 + 700 = 1100 exceeds the length of 1000 while the far end is joined; the refusal leaves
  // the sum at 400.
  EXPECT_FALSE(cc(l_pipe, 0)->reservePipeShortening(-700, l_reserved));
  EXPECT_EQ(l_reserved[l_pipe], 400.0);
  // 400 + 600 = 1000 uses the whole length, which is still allowed.
  EXPECT_TRUE(cc(l_pipe, 0)->reservePipeShortening(-600, l_reserved));
  EXPECT_EQ(l_reserved[l_pipe], 1000.0);
  cc(l_pipe, 1)->disconnect(a_doc);
  // With the far end free again, 1000 + 100 may go past the length.
  EXPECT_TRUE(cc(l_pipe, 0)->reservePipeShortening(-100, l_reserved));
  // An elbow is no pipe and has no length to give.
  EXPECT_FALSE(cc(l_elbow, 1)->reservePipeShortening(-10, l_reserved));
}

// The pipeline labels of the document: their dots' texts and points, and their element counts.
std::vector<std::string> labelsOf(CRhinoDoc& p_doc) {
  std::vector<std::string> l_labels;
  CRhinoObjectIterator l_it(p_doc);
  for (CRhinoObject* l_object = l_it.First(); l_object; l_object = l_it.Next()) {
    tw::PipelineLabelUD const* const l_label = tw::PipelineLabelUD::Get(l_object);
    if (!l_label) continue;
    auto const* const l_dot = dynamic_cast<CRhinoTextDot const*>(l_object);
    std::ostringstream l_text;
    l_text << ON_String(ON_wString(l_dot->TextString())).Array() << " at " << l_dot->Point().x
           << " with " << l_label->get_elementLinks().size();
    l_labels.push_back(l_text.str());
  }
  return l_labels;
}

TEST_F(PipingDataTest, SplitLabelsGiveEachRunItsOwn) {
  // Five elements in a row, joined at x = 100, 200, 300, 400.
  std::vector<PipeUD*> l_run;
  for (int l_i = 0; l_i < 5; ++l_i)
    l_run.push_back(addPipe(ON_3dPoint(100 * l_i, 0, 0), ON_3dPoint(100 * (l_i + 1), 0, 0)));
  for (int l_i = 0; l_i + 1 < 5; ++l_i) cc(l_run[l_i], 1)->connect(cc(l_run[l_i + 1], 0), a_doc);
  // The label takes both elements of the joint it is made at, so the loop below adds only the
  // elements from the third on.
  auto* const l_label = new tw::PipelineLabelUD(a_doc, cc(l_run[0], 1));
  for (int l_i = 2; l_i < 5; ++l_i) l_label->addElement(l_run[l_i]);
  EXPECT_EQ(labelsOf(a_host), std::vector<std::string>{"??? at 100 with 5"});
  EXPECT_EQ(l_run[3]->get_pipelineLabel(), l_label);
  // Cut between the third and the fourth.
  cc(l_run[2], 1)->disconnect(a_doc);
  l_label->split(a_doc);
  // Each on a joint of its run: at x 100 or 200 for the first, 400 for the second.
  std::vector<std::string> l_labels = labelsOf(a_host);
  std::sort(l_labels.begin(), l_labels.end());
  ASSERT_EQ(l_labels.size(), 2u);
  EXPECT_TRUE(l_labels[0] == "??? at 100 with 3" || l_labels[0] == "??? at 200 with 3")
      << l_labels[0];
  // Pipes four and five share only the joint at x = 400, so the second label has one possible
  // place.
  EXPECT_EQ(l_labels[1], "??? at 400 with 2");
  EXPECT_EQ(l_run[0]->get_pipelineLabel(), l_run[2]->get_pipelineLabel());
  EXPECT_NE(l_run[0]->get_pipelineLabel(), l_run[3]->get_pipelineLabel());
  // Taking one element off a run of two leaves no label.
  tw::PipelineLabelUD* const l_pair = l_run[3]->get_pipelineLabel();
  cc(l_run[3], 1)->disconnect(a_doc);
  // The link is detached from the element and handed to the caller, who takes it off the label and
  // only then deletes it, as removeElement still needs it.
  tw::PLlabelLink* const l_link = l_run[4]->unlinkPipelineLabel();
  l_pair->removeElement(l_link);
  delete l_link;
  // One element is left, too few for a label, so split removes the label itself and l_pair is not
  // used again.
  l_pair->split(a_doc);
  EXPECT_EQ(labelsOf(a_host).size(), 1u);
  EXPECT_EQ(l_run[3]->get_pipelineLabel(), nullptr);
  EXPECT_EQ(l_run[4]->get_pipelineLabel(), nullptr);
  // The label on a model's object is found only as pipeline label data under its id.
  CRhinoObject* const l_dot = l_run[0]->get_pipelineLabel()->get_owner();
  EXPECT_TRUE(tw::UserData::Get(l_dot));
  EXPECT_FALSE(tw::ObjectLabelUD::Get(l_dot));
}

}  // namespace
}  // namespace tubewright_test
