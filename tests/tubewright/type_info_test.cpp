// Piping type information in models: the current records written and read back, the name
// counters, the used-pipes table, pending pipes, and older records read or refused.
#include <functional>

#include "common/core/TW_error.h"
#include "common/instance/exceptions.h"
#include "common/io/Chunk.h"
#include "common/io/UsedCatalogData.h"
#include "component/Component.h"
#include "elbow/Config.h"
#include "elbow/CurvatureClass.h"
#include "fixture.h"
#include "info/ComponentInfo.h"
#include "info/ElbowInfo.h"
#include "info/PipeInfo.h"
#include "nominalSize/io/Binary.h"
#include "pipe/io/Pipe.h"
#include "tests/support/ArchiveRoundTrip.h"

namespace tubewright_test {
namespace {

using info::PipingTypeInfo;
using pipingStandard::elbow::CurvatureClass;
// Writes the fields of a record; the helpers below put the chunks and the type code around them.
typedef std::function<void(io::WriteBinaryArchive&)> Writer;

// Ids under which the sample elbow classes are registered; the first sets the radius by a factor
// of the nominal size, the second by a table.
std::wstring const g_lr = L"CurvatureFactor:1.5xDN:ASME/Sch40";
std::wstring const g_tabulated = L"TabulatedCurvature:ASME-B16.9:LR:ASME/Sch40";

// The counters, registries and pending lists are static and shared by all tests, so they are set
// to a known state before each test and emptied after it.
class TypeInfoTest : public StandardsTest {
 protected:
  void SetUp() override {
    StandardsTest::SetUp();
    // The elbow class ids end in a pipe class such as ASME/Sch40, so the pipe classes are loaded
    // first.
    pipingStandard::pipe::io::loadPipeClassesFile(sampleFolder() / "pipe" / "pipe-classes.xml");
    tw::elbow::Config::Load((sampleFolder() / "elbow" / "elbow-classes.xml").wstring());
    // From 0 the first name given out ends in 1, which the tests of names depend on.
    info::ElbowInfo::a_Counter = info::PipeInfo::a_Counter = info::ComponentInfo::a_Counter = 0;
    info::ComponentInfo::a_MissingState = 0;
  }
  void TearDown() override {
    info::PipeData::a_PendingPipes.clear();
    pipingStandard::elbow::Class::Registry::Clear_Instances();
    tw::elbow::pendingCurvedPipeAttributes().clear();
    pipingStandard::pipe::io::pendingAttributes().clear();
    StandardsTest::TearDown();
  }
  // Gives null if the registered class is of another kind than CurvatureClass.
  static CurvatureClass* curvature(std::wstring const& p_id) {
    return dynamic_cast<CurvatureClass*>(
        pipingStandard::elbow::Class::Registry::Get_Instance(p_id));
  }
  // Returns the pipe held by the class itself, not a copy, so comparing pointers shows that a read
  // found the same object. The cast is needed because get() gives a const pipe and PipeData is
  // built here from a non-const one.
  static pipingStandard::pipe::Pipe* pipe(std::wstring const& p_class, unsigned p_dn) {
    return const_cast<pipingStandard::pipe::Pipe*>(&pipeClass(p_class)->get(dn(p_dn)));
  }
  // An info record of the type code whose typed part the writer gives.
  static twtest::Bytes record(int p_code, Writer const& p_typed) {
    // The chunk object lives until the lambda ends, so the code and the typed part both lie inside
    // it. The codes used here are 1 for a pipe, 2 for an elbow and 3 for a component; 4 is
    // unknown.
    return twtest::written([&](io::WriteBinaryArchive& p_out) {
      io::WriteChunk const l_chunk(p_out, io::Version(1, 0));
      p_out.write(p_code);
      p_typed(p_out);
    });
  }
  // p_nds gives the nominal sizes that elbow records are read with, as older ones hold a radius
  // but no size. The caller owns the result.
  static std::unique_ptr<PipingTypeInfo> read(twtest::Bytes const& p_bytes,
                                              info::Keys const& p_nds = {}) {
    std::unique_ptr<PipingTypeInfo> l_info;
    twtest::readBack(p_bytes, [&](io::ReadBinaryArchive& p_in) {
      l_info.reset(PipingTypeInfo::Read(p_in, p_nds));
    });
    return l_info;
  }
  // The cast to a reference throws on an info of another type. The result refers into the info, so
  // the info must outlive it.
  static info::ElbowData const& elbow(std::unique_ptr<PipingTypeInfo> const& p) {
    return dynamic_cast<info::ElbowInfo&>(*p).get_data();
  }
  // An older elbow record: the typed part's chunk of the version around the writer's fields.
  static twtest::Bytes oldElbow(io::Version const& p_version, Writer const& p_fields) {
    // Two chunks are nested: record() writes the outer one at 1.0, and only the inner one carries
    // the version under test.
    return record(2, [&](io::WriteBinaryArchive& p_out) {
      io::WriteChunk const l_chunk(p_out, p_version);
      p_fields(p_out);
    });
  }
  // Versions 1.0, 1.2 and 1.3 have these two points after the radius or factor; the 1.4 record has
  // a single number in their place.
  static void points(io::WriteBinaryArchive& p_out) {
    p_out.archive().WritePoint(ON_3dPoint(1, 2, 3));
    p_out.archive().WritePoint(ON_3dPoint(4, 5, 6));
  }
  // 42.5 is the tangent length the tests expect back. The base part follows as an empty chunk of
  // its own.
  static void tail(io::WriteBinaryArchive& p_out) {
    p_out.write(42.5);
    io::WriteChunk const l_base(p_out, io::Version(1, 0));
  }
};

TEST_F(TypeInfoTest, CurrentRecordsReadBack) {
  // Creating an info takes the next name, so the counter goes from 0 to 1 here.
  info::ElbowInfo const l_elbow(info::ElbowData(curvature(g_lr)->curvedPipe(dn(50)), 76.0));
  EXPECT_EQ(l_elbow.a_name, ON_wString(L"Elbow1"));
  twtest::Bytes const l_bytes =
      twtest::written([&](io::WriteBinaryArchive& p_out) { l_elbow.Write(p_out); });
  // The info that is read takes a new name from the counter, Elbow2, instead of repeating Elbow1.
  std::unique_ptr<PipingTypeInfo> const l_read = read(l_bytes, {dn(50)});
  EXPECT_EQ(l_read->a_code, 2);
  EXPECT_EQ(l_read->a_name, ON_wString(L"Elbow2"));
  EXPECT_EQ(elbow(l_read).a_curvedPipe, curvature(g_lr)->curvedPipe(dn(50)));
  EXPECT_EQ(elbow(l_read).a_tangentLength, 76.0);

  info::PipeInfo const l_pipe(info::PipeData(pipe(L"EN10220/S1", 100)));
  // No nominal sizes are passed, since a pipe record identifies its pipe without them.
  std::unique_ptr<PipingTypeInfo> const l_pipeRead =
      read(twtest::written([&](io::WriteBinaryArchive& p_out) { l_pipe.Write(p_out); }));
  EXPECT_EQ(l_pipeRead->a_code, 1);
  EXPECT_EQ(dynamic_cast<info::PipeInfo&>(*l_pipeRead).get_data().a_pipe, pipe(L"EN10220/S1", 100));
  EXPECT_EQ(l_pipeRead->a_name, ON_wString(L"Pipe2"));
  // addNamePrefix() changes its argument in place, so it works on a copy.
  ON_wString l_name = l_pipeRead->a_name;
  PipingTypeInfo::addNamePrefix(l_name);
  EXPECT_EQ(l_name, ON_wString(L"C_Pipe2"));

  // No pipe or no component cannot be written.
  info::PipeInfo const l_none;
  EXPECT_THROW(twtest::written([&](io::WriteBinaryArchive& p_out) { l_none.Write(p_out); }),
               io::UCDkeyError);
  info::ComponentInfo const l_noComponent;
  EXPECT_THROW(twtest::written([&](io::WriteBinaryArchive& p_out) { l_noComponent.Write(p_out); }),
               io::UCDkeyError);
  // An unknown type code.
  EXPECT_THROW(read(record(4, [](io::WriteBinaryArchive&) {})), TW_error::TW_Exception);
}

TEST_F(TypeInfoTest, OlderElbowRecords) {
  struct Row {
    char const* name;
    io::Version version;
    Writer fields;
    // The only nominal size offered to the read, so a radius is matched against the classes at
    // this size.
    unsigned dn;
    std::wstring classId;  // empty: the read is refused
  } const l_rows[] = {
      {"1.0, radius of one class", io::Version(1, 0),
       [](io::WriteBinaryArchive& p) {
         // At DN100 a radius of 152.4 mm belongs to the tabulated class alone. The 1.5xDN class
         // would have 150 mm, so the small difference decides.
         p.write(152.4);
         points(p);
         tail(p);
       },
       100, g_tabulated},
      {"1.3, radius of one class", io::Version(1, 3),
       [](io::WriteBinaryArchive& p) {
         p.write(114.3);
         points(p);
         tail(p);
       },
       80, g_tabulated},
      {"1.4, class id", io::Version(1, 4),
       [](io::WriteBinaryArchive& p) {
         // From here the class is named by its id, so no radius has to be matched.
         p.write(g_lr);
         p.write(1.0);
         tail(p);
       },
       50, g_lr},
      {"1.0, radius of two classes", io::Version(1, 0),
       [](io::WriteBinaryArchive& p) {
         // Two classes have 150 mm at DN100, so the radius does not settle the class and the read
         // is refused.
         p.write(150.0);
         points(p);
         tail(p);
       },
       100, L""},
      {"1.0, radius of no class", io::Version(1, 0),
       [](io::WriteBinaryArchive& p) {
         p.write(123.0);
         points(p);
         tail(p);
       },
       100, L""},
      {"1.1, refused", io::Version(1, 1),
       [](io::WriteBinaryArchive& p) {
         // Written as a plausible record, yet the read must refuse version 1.1.
         p.write(std::string("R15"));
         p.write(1.5);
       },
       50, L""},
      {"1.6, newer", io::Version(1, 6), [](io::WriteBinaryArchive&) {}, 50, L""},
      {"2.0, newer", io::Version(2, 0), [](io::WriteBinaryArchive&) {}, 50, L""},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    twtest::Bytes const l_bytes = oldElbow(l_row.version, l_row.fields);
    if (l_row.classId.empty()) {
      try {
        read(l_bytes, {dn(l_row.dn)});
        // Reached only when the read did not throw.
        ADD_FAILURE() << "read";
      } catch (TW_error::TW_Exception const&) {
      } catch (info::ElbowData::NoCurvatureClass const& l_error) {
        // Only the row with 123 mm can meet this text, so a refused row that threw
        // NoCurvatureClass for another reason would fail here. The other refusals have to be a
        // TW_Exception.
        EXPECT_EQ(l_error.a_text, L"radius 123 mm for DN100");
      }
      // Nothing was read, so the checks below do not apply.
      continue;
    }
    std::unique_ptr<PipingTypeInfo> const l_info = read(l_bytes, {dn(l_row.dn)});
    EXPECT_EQ(elbow(l_info).a_curvedPipe, curvature(l_row.classId)->curvedPipe(dn(l_row.dn)));
    EXPECT_EQ(elbow(l_info).a_tangentLength, 42.5);
    // An older record keeps its old data next to the curved pipe it found, until upgrade() drops
    // it.
    ASSERT_TRUE(elbow(l_info).a_old);
    info::ElbowData l_data;
    // Copying works here because the curved pipe is already known; without one it throws, as the
    // next test shows. The upgrade runs on the copy, so the info still has the pipe to compare
    // with.
    l_data = elbow(l_info);
    l_data.upgrade(dn(l_row.dn));
    EXPECT_FALSE(l_data.a_old);
    EXPECT_EQ(l_data.a_curvedPipe, elbow(l_info).a_curvedPipe);
  }
}

TEST_F(TypeInfoTest, AFactorRecordWaitsForTheUpgrade) {
  twtest::Bytes const l_bytes = oldElbow(io::Version(1, 2), [](io::WriteBinaryArchive& p) {
    // The factor is applied to the nominal size: 1.524 times 100 gives 152.4 mm, the radius of the
    // tabulated class at DN100.
    p.write(nominalSize::CurvatureFactor(L"X", 1.524));
    points(p);
    tail(p);
  });
  std::unique_ptr<PipingTypeInfo> const l_info = read(l_bytes, {dn(100)});
  // The read keeps the factor and leaves the curved pipe unset, even though a size was passed in.
  EXPECT_FALSE(elbow(l_info).a_curvedPipe);
  info::ElbowData& l_data = dynamic_cast<info::ElbowInfo&>(*l_info).get_data();
  // Data without a curved pipe cannot be copied, so upgrade() has to come before any copy.
  EXPECT_THROW(info::ElbowData l_copy(l_data), TW_error::TW_Exception);
  // Turns the factor into a radius, finds the class that has it, and clears the old data.
  l_data.upgrade(dn(100));
  EXPECT_EQ(l_data.a_curvedPipe, curvature(g_tabulated)->curvedPipe(dn(100)));
  EXPECT_FALSE(l_data.a_old);
}

TEST_F(TypeInfoTest, OlderElbowData) {
  // Data of version 1.0 inside a current info: class id, radius (mm), tangent length.
  auto const l_bytes = [](std::wstring const& p_id, double p_radius) {
    return record(2, [&](io::WriteBinaryArchive& p_out) {
      // The info and its data have separate versions: an info of 1.5 may hold data of 1.0. The
      // base chunk is put in braces so that it closes before the data chunk opens; otherwise the
      // data would be nested inside it.
      io::WriteChunk const l_info(p_out, io::Version(1, 5));
      { io::WriteChunk const l_base(p_out, io::Version(1, 0)); }
      io::WriteChunk const l_data(p_out, io::Version(1, 0));
      p_out.write(p_id);
      p_out.write(p_radius);
      p_out.write(10.0);
    });
  };
  // The id finds the class, and the radius of 95.25 mm is the one the class has at DN65.
  std::unique_ptr<PipingTypeInfo> const l_missing = read(l_bytes(g_tabulated, 95.25), {dn(65)});
  EXPECT_EQ(elbow(l_missing).a_curvedPipe, curvature(g_tabulated)->curvedPipe(dn(65)));
  EXPECT_NEAR(mm(elbow(l_missing).a_curvedPipe->a_radius), 95.25, 1e-9);
  EXPECT_EQ(elbow(l_missing).a_tangentLength, 10.0);
  // Here the radius selects the class: 50.8 mm at DN50 leads to the SR table, not to LR.
  std::unique_ptr<PipingTypeInfo> const l_byRadius = read(l_bytes(L"", 50.8), {dn(50)});
  EXPECT_EQ(elbow(l_byRadius).a_curvedPipe,
            curvature(L"TabulatedCurvature:ASME-B16.9:SR:ASME/Sch40")->curvedPipe(dn(50)));
  // An id that is not registered fails with the registry's own lookup error and not with
  // TW_Exception.
  typedef instance::detail::indexed_lookup_failure<pipingStandard::elbow::Class, std::wstring>
      NotFound;
  EXPECT_THROW(read(l_bytes(L"Unknown", 50.8), {dn(50)}), NotFound);
  // Two sizes are offered. Although 75 mm is 1.5 times 50 and so suits the first, the read is
  // refused.
  EXPECT_THROW(read(l_bytes(g_lr, 75.0), {dn(50), dn(80)}), TW_error::TW_Exception);
}

TEST_F(TypeInfoTest, OlderPipeRecordsAndPendingPipes) {
  // Older pipe data holds the class id and the nominal size, which are looked up in the loaded
  // classes.
  auto const l_oldData = [](std::wstring const& p_id, unsigned p_dn) {
    return record(1, [&](io::WriteBinaryArchive& p_out) {
      io::WriteChunk const l_info(p_out, io::Version(1, 1));
      { io::WriteChunk const l_base(p_out, io::Version(1, 0)); }
      io::WriteChunk const l_data(p_out, io::Version(1, 0));
      p_out.write(p_id);
      p_out.write(p_dn);
    });
  };
  auto const l_pipeOf = [](std::unique_ptr<PipingTypeInfo> const& p) {
    return dynamic_cast<info::PipeInfo&>(*p).get_data().a_pipe;
  };
  std::unique_ptr<PipingTypeInfo> const l_known = read(l_oldData(L"ASME/Sch40", 50));
  EXPECT_EQ(l_pipeOf(l_known), pipe(L"ASME/Sch40", 50));
  // A class that is not loaded does not stop the read: the pipe stays null and the data waits in
  // a_PendingPipes.
  std::unique_ptr<PipingTypeInfo> const l_unknown = read(l_oldData(L"Gone", 50));
  EXPECT_FALSE(l_pipeOf(l_unknown));
  // While the pipe is pending, the class cannot be asked for.
  EXPECT_THROW(dynamic_cast<info::PipeInfo&>(*l_unknown).get_data().get_class(),
               TW_error::TW_Exception);
  // Returns false because the default class had to stand in for Gone. The pipe is set in the
  // waiting info itself, so l_unknown must still be alive here.
  EXPECT_FALSE(info::PipeData::ResolvePendingPipes());
  EXPECT_EQ(l_pipeOf(l_unknown)->a_class, pipingStandard::pipe::Class::Default());
  EXPECT_TRUE(info::PipeData::a_PendingPipes.empty());

  // A known class without the size: NotFound, and nothing stays pending.
  pipeClass(L"ASME/Sch40")->erase(dn(80));
  // The missing size does not show at the read, only when pending pipes are resolved. The info is
  // held in a variable so that it still exists then.
  std::unique_ptr<PipingTypeInfo> const l_noSize = read(l_oldData(L"ASME/Sch40", 80));
  EXPECT_THROW(info::PipeData::ResolvePendingPipes(), pipingStandard::pipe::Class::NotFound);
  EXPECT_TRUE(info::PipeData::a_PendingPipes.empty());
  // With nothing pending there is nothing to replace, so the result is true; this also shows that
  // the failure above left no entry behind.
  EXPECT_TRUE(info::PipeData::ResolvePendingPipes());

  // An info of version 1.0 has no pipe; newer versions are refused.
  std::unique_ptr<PipingTypeInfo> const l_noPipe = read(record(1, [](io::WriteBinaryArchive& p) {
    // Version 1.0 consists of the base chunk alone. It may stay open to the end, because locals
    // are destroyed in reverse order and it closes before the chunk around it.
    io::WriteChunk const l_info(p, io::Version(1, 0));
    io::WriteChunk const l_base(p, io::Version(1, 0));
  }));
  EXPECT_FALSE(l_pipeOf(l_noPipe));
  EXPECT_THROW(
      read(record(
          1, [](io::WriteBinaryArchive& p) { io::WriteChunk const l_info(p, io::Version(1, 2)); })),
      TW_error::TW_Exception);
  EXPECT_THROW(read(record(1,
                           [](io::WriteBinaryArchive& p) {
                             // The info version is accepted, so the refusal has to come from the
                             // data chunk at 1.2.
                             io::WriteChunk const l_info(p, io::Version(1, 1));
                             { io::WriteChunk const l_base(p, io::Version(1, 0)); }
                             io::WriteChunk const l_data(p, io::Version(1, 2));
                           })),
               TW_error::TW_Exception);
}

TEST_F(TypeInfoTest, OlderComponentRecords) {
  // Like oldElbow() but with type code 3; the writer also supplies the base chunk where the
  // version has one.
  auto const l_info = [](io::Version const& p_version, Writer const& p_fields) {
    return record(3, [&](io::WriteBinaryArchive& p_out) {
      io::WriteChunk const l_chunk(p_out, p_version);
      p_fields(p_out);
    });
  };
  std::unique_ptr<PipingTypeInfo> const l_empty =
      read(l_info(io::Version(1, 0), [](io::WriteBinaryArchive& p) {
        // At 1.0 there is only the base part, so the read succeeds without a component.
        io::WriteChunk const l_base(p, io::Version(1, 0));
      }));
  EXPECT_FALSE(dynamic_cast<info::ComponentInfo&>(*l_empty).get_data().a_component);
  EXPECT_THROW(read(l_info(io::Version(1, 1),
                           [](io::WriteBinaryArchive& p) {
                             { io::WriteChunk const l_base(p, io::Version(1, 0)); }
                             p.write(std::string("x"));
                           })),
               TW_error::TW_Exception);
  EXPECT_THROW(read(l_info(io::Version(1, 2),
                           [](io::WriteBinaryArchive& p) {
                             // Version 1.2 has two strings and no base chunk before them. It is
                             // refused even when complete.
                             p.write(std::string("x"));
                             p.write(std::string("y"));
                           })),
               TW_error::TW_Exception);
  // A truncated older record marks the model's components as missing.
  EXPECT_THROW(read(l_info(io::Version(1, 2), [](io::WriteBinaryArchive&) {})), io::ReadError);
  EXPECT_EQ(info::ComponentInfo::a_MissingState, 1);
  // Set back so that the 1.3 record below has to raise the state itself.
  info::ComponentInfo::a_MissingState = 0;

  std::unique_ptr<PipingTypeInfo> const l_old =
      read(l_info(io::Version(1, 3), [](io::WriteBinaryArchive& p) {
        { io::WriteChunk const l_base(p, io::Version(1, 0)); }
        // A 1.3 record can be read, but its component is known only by two texts. They are kept as
        // the pair in a_old, in the order written here, and a_component stays null.
        io::WriteChunk const l_data(p, io::Version(1, 0));
        p.write(std::wstring(L"Valves/Gate150 ND50"));
        p.write(std::wstring(L"gate builder"));
      }));
  info::ComponentData const& l_data = dynamic_cast<info::ComponentInfo&>(*l_old).get_data();
  EXPECT_FALSE(l_data.a_component);
  // Stops the test here if there is no old data, since the next lines dereference it.
  ASSERT_TRUE(l_data.a_old);
  EXPECT_EQ(l_data.a_old->first, L"Valves/Gate150 ND50");
  EXPECT_EQ(l_data.a_old->second, L"gate builder");
  EXPECT_EQ(info::ComponentInfo::a_MissingState, 1);
}

TEST_F(TypeInfoTest, CountersAndUsedPipes) {
  // Three different values, so that a counter stored in the wrong place would show in the names.
  info::ElbowInfo::a_Counter = 7;
  info::PipeInfo::a_Counter = 3;
  info::ComponentInfo::a_Counter = 11;
  twtest::Bytes const l_bytes = twtest::written([](io::WriteBinaryArchive& p_out) {
    // The counters are read back below in this same order.
    info::ElbowInfo::WriteCounter(p_out);
    info::PipeInfo::WriteCounter(p_out);
    info::ComponentInfo::WriteCounter(p_out);
  });
  // Zeroed so that the values can come only from the archive.
  info::ElbowInfo::a_Counter = info::PipeInfo::a_Counter = info::ComponentInfo::a_Counter = 0;
  twtest::readBack(l_bytes, [](io::ReadBinaryArchive& p_in) {
    info::ElbowInfo::ReadCounter(p_in);
    info::PipeInfo::ReadCounter(p_in);
    info::ComponentInfo::ReadCounter(p_in);
  });
  // NextName() counts up before it forms the name: the stored 7 gives Elbow8.
  EXPECT_EQ(info::ElbowInfo::NextName(), ON_wString(L"Elbow8"));
  EXPECT_EQ(info::PipeInfo::NextName(), ON_wString(L"Pipe4"));
  EXPECT_EQ(info::ComponentInfo::NextName(), ON_wString(L"Component12"));
  // Names across digit counts, up to the counter's wrap.
  struct NameRow {
    std::uint32_t counter;
    wchar_t const* pipe;
  };
  // The counter has 32 bits, so 4294967295 plus one wraps to 0 and gives Pipe0, while 4294967294
  // still gives the largest number.
  for (NameRow const& l_row :
       {NameRow{0, L"Pipe1"}, NameRow{9, L"Pipe10"}, NameRow{99, L"Pipe100"},
        NameRow{999999, L"Pipe1000000"}, NameRow{4294967294u, L"Pipe4294967295"},
        NameRow{4294967295u, L"Pipe0"}}) {
    SCOPED_TRACE(l_row.pipe);
    info::PipeInfo::a_Counter = info::ElbowInfo::a_Counter = l_row.counter;
    EXPECT_EQ(info::PipeInfo::NextName(), ON_wString(l_row.pipe));
    // Adding 4 skips the letters of "Pipe" and leaves the digits, so one column serves both kinds
    // of name.
    EXPECT_EQ(info::ElbowInfo::NextName(), ON_wString(L"Elbow") + ON_wString(l_row.pipe + 4));
  }
  // A counter chunk of version 1.2 is refused, even though it holds a number.
  twtest::Bytes const l_pipe12 = twtest::written([](io::WriteBinaryArchive& p_out) {
    io::WriteChunk const l_chunk(p_out, io::Version(1, 2));
    p_out.write(1);
  });
  EXPECT_THROW(
      twtest::readBack(l_pipe12,
                       [](io::ReadBinaryArchive& p_in) { info::PipeInfo::ReadCounter(p_in); }),
      TW_error::TW_Exception);

  // The table is written empty unless something was listed; reading adds what is missing.
  info::PipeData::a_UsedPipes[L"EN10220/S1"] = {dn(50), dn(100)};
  // Writing also empties the table, so a second write without new entries would store none.
  twtest::Bytes const l_table =
      twtest::written([](io::WriteBinaryArchive& p_out) { info::PipeData::WriteUsedPipes(p_out); });
  EXPECT_TRUE(info::PipeData::a_UsedPipes.empty());
  // Copied as a value, because clearing the classes destroys the pipe it comes from.
  nominalSize::PipeDiameter const l_diameter = pipe(L"EN10220/S1", 100)->a_diameter;
  // With the classes gone, the read has to create the class and both sizes from the table alone.
  clearClasses();
  twtest::readBack(l_table,
                   [](io::ReadBinaryArchive& p_in) { info::PipeData::ReadUsedPipes(p_in); });
  // Exactly the two listed sizes come back, not the whole class as it was loaded from the sample
  // file.
  EXPECT_EQ(pipeClass(L"EN10220/S1")->keys(), (std::list<nominalSize::Key>{dn(50), dn(100)}));
  EXPECT_DOUBLE_EQ(mm(pipe(L"EN10220/S1", 100)->a_diameter.outsideD()), mm(l_diameter.outsideD()));
}

}  // namespace
}  // namespace tubewright_test
