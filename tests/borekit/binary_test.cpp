// Binary forms in model archives, and the sizes a model uses (read and write records), over
// memory archives.

#include <functional>
#include <vector>
#include "tests/support/ArchiveRoundTrip.h"

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include <platform/on/archive.h>
#include <platform/on/circle.h>

#include "common/core/TW_error.h"
#include "common/io/BinaryArchive.h"
#include "common/io/Chunk.h"
#include "fixture.h"
#include "nominalSize/io/Binary.h"
#include "nominalSize/io/UsedKeys.h"

using nominalSize::Circle;
using nominalSize::DN;
using nominalSize::Key;
using nominalSize::NPS;
namespace nio = nominalSize::io;
typedef io::UsedCatalogData<Key> Used;

namespace hostkit {
// The tests pass a document by reference and read nothing from it, so an empty definition is
// enough here.
class Doc {};
}  // namespace hostkit

using borekitTest::assertionOf;

namespace {

using twtest::Bytes;
using twtest::readBack;
using twtest::written;

// A chunk of the given version holding what p writes.
Bytes chunk(int p_major, int p_minor, std::function<void(ON_BinaryArchive&)> const& p) {
  return written([&](io::WriteBinaryArchive& p_out) {
    // The WriteChunk object lives until the lambda returns, so what p writes falls inside the
    // chunk.
    io::WriteChunk const l_chunk(p_out, io::Version(p_major, p_minor));
    p(p_out.archive());
  });
}

// Each test starts with four registered sizes, given as DN and NPS in eighths of an inch: 4 is NPS
// 1/2, 6 is 3/4, 16 is 2 and 24 is 3. A test enters a document read or a save by filling ReadData_
// or WrittenData itself.
class Binary : public borekitTest::Registry {
 protected:
  void SetUp() override {
    borekitTest::Registry::SetUp();
    borekitTest::registerSizes({{15, 4}, {20, 6}, {50, 16}, {80, 24}});
  }
  // Both pointers are shared state that outlives a test; left set, the next test would run as if
  // inside a read or a save.
  void TearDown() override {
    Used::ReadData_().reset();
    Used::WrittenData().reset();
    borekitTest::Registry::TearDown();
  }
  static Key key(unsigned p_dn) { return Key::Get_Instance(DN(p_dn)); }
};

// The length is stored as a bare double in metres, 8 bytes with no chunk around it, so the value
// comes back bit for bit and an exact comparison holds.
TEST_F(Binary, Length) {
  nominalSize::Length const l_length = 0.0254 * boost::units::si::meters;
  Bytes const l_bytes = written([&](io::WriteBinaryArchive& p) { p.write(l_length); });
  EXPECT_EQ(l_bytes.size(), 8u);
  readBack(l_bytes, [&](io::ReadBinaryArchive& p) {
    nominalSize::Length l_read;
    io::Access::Read(p, l_read);
    EXPECT_EQ(l_read.value(), 0.0254);
  });
}

TEST_F(Binary, KeyOutsideASaveCarriesTheDnAlone) {
  Bytes const l_bytes = written([&](io::WriteBinaryArchive& p) { p.write(key(50)); });
  readBack(l_bytes, [&](io::ReadBinaryArchive& p) {
    // Opening the chunk by hand pins the layout: version 2.0, the DN, then nothing, so a reader
    // finds no NPS to compare.
    io::ReadChunk const l_chunk(p, io::Version(2, 0));
    unsigned l_dn = 0;
    p.read(l_dn);
    EXPECT_EQ(l_dn, 50u);
    EXPECT_EQ(p.archive().BytesLeftInChunk(), 0u);
  });
  readBack(l_bytes, [&](io::ReadBinaryArchive& p) {
    Key l_read;
    io::Access::Read(p, l_read);
    EXPECT_EQ(l_read, key(50));
  });
  EXPECT_THROW(written([](io::WriteBinaryArchive& p) { p.write(Key()); }), io::UCDkeyError);
}

TEST_F(Binary, SaveWritesTheNpsOncePerSize) {
  // The presence of this map makes the writes part of a save; through it, later keys know that
  // their size has already gone out with its NPS.
  Used::WrittenData() = boost::make_shared<Used::WrittenMap>();
  Bytes const l_bytes = written([&](io::WriteBinaryArchive& p) {
    for (int l_i = 0; l_i < 3; ++l_i) p.write(key(50));
    p.write(key(15));
  });
  Used::WrittenData().reset();
  std::vector<std::uint64_t> l_sizes;
  readBack(l_bytes, [&](io::ReadBinaryArchive& p) {
    for (int l_i = 0; l_i < 4; ++l_i) {
      io::ReadChunk const l_chunk(p, io::Version(2, 0));
      l_sizes.push_back(p.archive().BytesLeftInChunk());
    }
  });
  // DN and NPS take 4 bytes each. The first DN 50 and the first DN 15 carry both (8), the two
  // repeats carry the DN alone (4).
  EXPECT_EQ(l_sizes, (std::vector<std::uint64_t>{8, 4, 4, 8}));
  // Read back through a document read: all resolve to the registered keys, nothing differs.
  Used::ReadData_() = boost::make_shared<Used::ReadData>();
  readBack(l_bytes, [&](io::ReadBinaryArchive& p) {
    for (unsigned l_dn : {50u, 50u, 50u, 15u}) {
      Key l_read;
      io::Access::Read(p, l_read);
      EXPECT_EQ(l_read, key(l_dn));
    }
  });
  // Four keys were read but only two distinct sizes, and a_read holds each size once.
  EXPECT_EQ(Used::ReadData_()->a_read.size(), 2u);
  EXPECT_TRUE(Used::ReadData_()->a_missing.empty());
  EXPECT_TRUE(Used::ReadData_()->a_different.empty());
}

// A model saved with its own definitions, read against the current catalog.
Bytes modelWith(std::initializer_list<std::pair<unsigned, unsigned>> p_sizes) {
  // Each pair becomes a 2.0 chunk of its own with DN then NPS, the 8-byte content a save gives a
  // size at its first use; the chunks simply follow one another.
  Bytes l_bytes;
  for (auto const& l_size : p_sizes) {
    Bytes const l_one = chunk(2, 0, [&](ON_BinaryArchive& p) {
      p.WriteInt(static_cast<int>(l_size.first));
      p.WriteInt(static_cast<int>(l_size.second));
    });
    l_bytes.insert(l_bytes.end(), l_one.begin(), l_one.end());
  }
  return l_bytes;
}

// p_count must not exceed the number of key chunks in p_bytes, since nothing else ends the loop.
// To have differences from the registry collected, the caller sets ReadData_ first.
std::list<Key> readModel(Bytes const& p_bytes, std::size_t p_count) {
  std::list<Key> l_keys;
  readBack(p_bytes, [&](io::ReadBinaryArchive& p) {
    for (std::size_t l_i = 0; l_i < p_count; ++l_i) {
      Key l_key;
      io::Access::Read(p, l_key);
      l_keys.push_back(l_key);
    }
  });
  return l_keys;
}

TEST_F(Binary, ChangedAndMissingSizes) {
  Used::ReadData_() = boost::make_shared<Used::ReadData>();
  // Against the registered sizes, DN 80 differs (25 against 24), DN 100 is unknown and DN 15
  // agrees, so each outcome of the comparison occurs once.
  std::list<Key> const l_keys = readModel(modelWith({{80, 25}, {100, 32}, {15, 4}}), 3);
  Used::ReadData const& l_data = *Used::ReadData_();
  ASSERT_EQ(l_data.a_different.size(), 1u);
  // The pair holds the catalog's definition first and the model's second.
  EXPECT_EQ(l_data.a_different.at(80).first, nio::Key(DN(80), NPS(24)));
  EXPECT_EQ(l_data.a_different.at(80).second, nio::Key(DN(80), NPS(25)));
  ASSERT_EQ(l_data.a_missing.size(), 1u);
  EXPECT_EQ(l_data.a_missing.at(100), nio::Key(DN(100), NPS(32)));
  // After the read the model's definitions win: the registry now gives DN 80 the NPS 3 1/8 and has
  // gained DN 100.
  EXPECT_EQ(key(80).get_NPS(), NPS(25));
  EXPECT_EQ(key(100).get_NPS(), NPS(32));
  EXPECT_EQ(l_keys.front(), key(80));
  // Matching, differing and missing sizes all count as read.
  EXPECT_EQ(l_data.a_read.size(), 3u);

  // The model is brought into line with the catalog.
  hostkit::Doc l_doc;
  std::set<ON_UUID> l_changed;
  // Passing the pair in its stored order, catalog then model, takes the registered NPS from 25
  // back to 24.
  Used::UpdateModel(l_data.a_different.at(80).first, l_data.a_different.at(80).second, l_doc,
                    l_changed);
  EXPECT_EQ(key(80).get_NPS(), NPS(24));
  EXPECT_TRUE(l_changed.empty());
  // DN 99 is not registered, so there is no model version to update and the assertion on it fires.
  EXPECT_EQ(assertionOf([&] {
              Used::UpdateModel(nio::Key(DN(99), NPS(30)), nio::Key(DN(99), NPS(30)), l_doc,
                                l_changed);
            }),
            L"l_modelVersion");
}

TEST_F(Binary, KeepOnlyReadAndSaveTheCatalog) {
  // Outside a document read there is no record of used sizes to go by, so the call asserts.
  EXPECT_EQ(assertionOf([] { Used::KeepOnlyRead(); }), L"ReadData_()");
  Used::ReadData_() = boost::make_shared<Used::ReadData>();
  // Held across KeepOnlyRead, which drops DN 20 and DN 80 from the registry because the model used
  // neither.
  Key const l_80 = key(80);
  readModel(modelWith({{15, 4}, {50, 16}}), 2);
  Used::KeepOnlyRead();
  EXPECT_EQ(Key::DNs(), (std::list<DN>{15, 50}));
  // A key held elsewhere stays usable.
  EXPECT_EQ(l_80.get_NPS(), NPS(24));
}

TEST_F(Binary, ImplausibleNpsIsRepaired) {
  Used::ReadData_() = boost::make_shared<Used::ReadData>();
  readModel(modelWith({{15, 51}}), 1);
  // 51 eighths is 6 3/8, far too large for DN 15. The repair puts in the value derived from the
  // DN, 15 * 8 / 25.4 = 4.7, rounded to 5 (NPS 5/8), and not the 4 that the catalog had.
  EXPECT_EQ(key(15).get_NPS(), NPS(5));
  hostkit::Doc l_doc;
  boost::optional<std::wstring> const l_message = Used::OnBeginReleaseRead(l_doc);
  ASSERT_TRUE(l_message);
  EXPECT_EQ(*l_message, L"Some NPS values have been fixed:\n\t - DN 15, NPS 6 3/8 -> NPS 5/8");
  // The first call handed over the list of repairs, so a second one has nothing to report.
  EXPECT_FALSE(Used::OnBeginReleaseRead(l_doc));
}

TEST_F(Binary, FileWrittenOutsideASaveReadsBack) {
  // Copied objects: keys without their definition, read by a document read (export-selected)
  // or outside one (paste).
  Bytes const l_bytes = written([&](io::WriteBinaryArchive& p) {
    p.write(key(50));
    p.write(key(50));
  });
  // With the size gone from the registry and only its DN in the bytes, the reader has to recreate
  // it, and both chunks must resolve to one key.
  Key::Remove_Instance(DN(50));
  Used::ReadData_() = boost::make_shared<Used::ReadData>();
  std::list<Key> const l_keys = readModel(l_bytes, 2);
  EXPECT_EQ(l_keys.front(), l_keys.back());
  EXPECT_EQ(l_keys.front().get_NPS(), nio::Key::DerivedNPS(DN(50)));
  // From here the read is outside a document read, as in a paste; the key recreated before is
  // still registered and is found again.
  Used::ReadData_().reset();
  EXPECT_EQ(readModel(l_bytes, 2).front(), l_keys.front());
}

TEST_F(Binary, OldAndNewerKeyChunks) {
  // A 1.0 chunk holds the DN alone. DN 40 is not among the fixture's sizes, so it is recreated
  // with 40 * 8 / 25.4 = 12.6, rounded to 13.
  Bytes const l_old = chunk(1, 0, [](ON_BinaryArchive& p) { p.WriteInt(40u); });
  Used::ReadData_() = boost::make_shared<Used::ReadData>();
  Key const l_key = readModel(l_old, 1).front();
  EXPECT_EQ(l_key.get_NPS(), NPS(13));
  // The chunk brought no definition, so the size is not entered in a_read.
  EXPECT_TRUE(Used::ReadData_()->a_read.empty());
  EXPECT_EQ(nio::Key::RecreatedKeys(), (std::set<Key>{l_key}));
  EXPECT_EQ(readModel(l_old, 1).front(), l_key);  // known now: not recreated again
  // The content is the same as in the old chunk; the major version alone makes the reader refuse
  // it.
  Bytes const l_newer = chunk(3, 0, [](ON_BinaryArchive& p) { p.WriteInt(40u); });
  EXPECT_EQ(assertionOf([&] { readModel(l_newer, 1); }), L"l_chunk.get_version() == Version()");
}

TEST_F(Binary, TruncatedKeyFails) {
  Bytes l_bytes = written([&](io::WriteBinaryArchive& p) { p.write(key(50)); });
  // Half of the bytes cannot hold the whole chunk, and the read has to end in an exception instead
  // of yielding a key.
  l_bytes.resize(l_bytes.size() / 2);
  pf::MemoryArchive l_archive(l_bytes);
  io::ReadBinaryArchive l_in(l_archive);
  Key l_key;
  EXPECT_THROW(io::Access::Read(l_in, l_key), io::ReadChunkError);
}

// Circles.

TEST_F(Binary, CircleRoundTrip) {
  Circle const l_circle(ON_Plane(ON_3dPoint(1, 2, 3), ON_3dVector(0, 1, 1)), key(20));
  Bytes const l_bytes = written([&](io::WriteBinaryArchive& p) { p.write(l_circle); });
  readBack(l_bytes, [&](io::ReadBinaryArchive& p) {
    Circle l_read;
    io::Access::Read(p, l_read);
    EXPECT_EQ(l_read.plane_(), l_circle.plane_());
    EXPECT_EQ(l_read.a_nd, key(20));
  });
  readBack(l_bytes, [&](io::ReadBinaryArchive& p) {
    io::ReadChunk const l_chunk(p);
    EXPECT_EQ(l_chunk.get_version(), io::Version(1, 3));
  });
}

TEST_F(Binary, OldCircleVersions) {
  ON_Plane const l_plane(ON_3dPoint(1, 2, 3), ON_3dVector(1, 0, 0));
  // Layout 1.0 stores a whole circle, 1.1 only its plane, and 1.2 moves the size into a nested
  // chunk with a wide string. All three name the size by the text ND20, which must resolve to the
  // registered DN 20. The 7.0 is not compared after reading.
  Bytes const l_v10 = chunk(1, 0, [&](ON_BinaryArchive& p) {
    p.WriteCircle(ON_Circle(l_plane, 7.0));
    p.WriteString(ON_String("ND20"));
    p.WriteDouble(7.0);
  });
  Bytes const l_v11 = chunk(1, 1, [&](ON_BinaryArchive& p) {
    p.WritePlane(l_plane);
    p.WriteString(ON_String("ND20"));
    p.WriteDouble(7.0);
  });
  Bytes const l_v12 = chunk(1, 2, [&](ON_BinaryArchive& p) {
    p.WritePlane(l_plane);
    p.BeginWrite3dmChunk(io::ChunkTypecode, 1, 0);
    p.WriteString(ON_wString(L"ND20"));
    p.WriteDouble(7.0);
    p.EndWrite3dmChunk();
  });
  for (Bytes const* l_bytes : {&l_v10, &l_v11, &l_v12}) {
    readBack(*l_bytes, [&](io::ReadBinaryArchive& p) {
      Circle l_read;
      io::Access::Read(p, l_read);
      EXPECT_EQ(l_read.plane_(), l_plane);
      EXPECT_EQ(l_read.a_nd, key(20));
    });
  }
  struct Row {
    int major, minor;
    std::wstring expression;
  };
  // Circles are written as 1.3, so 1.4 and 2.0 are too new. Version 0.9 passes that comparison and
  // is caught by the separate check of the major number.
  for (Row const& l_row : {Row{1, 4, L"l_chunk.get_version() <= a_Version"},
                           Row{2, 0, L"l_chunk.get_version() <= a_Version"},
                           Row{0, 9, L"p_version.get_major() == 1"}}) {
    SCOPED_TRACE(l_row.major * 10 + l_row.minor);
    Bytes const l_bytes =
        chunk(l_row.major, l_row.minor, [&](ON_BinaryArchive& p) { p.WritePlane(l_plane); });
    EXPECT_EQ(assertionOf([&] {
                pf::MemoryArchive l_archive(l_bytes);
                io::ReadBinaryArchive l_in(l_archive);
                Circle l_read;
                io::Access::Read(l_in, l_read);
              }),
              l_row.expression);
  }
}

TEST_F(Binary, OptionalCircle) {
  Circle const l_circle(ON_Plane::World_xy, key(15));
  // A flag precedes an optional circle: false stands alone and reads as a null pointer, true is
  // followed by the circle.
  Bytes const l_bytes = written([&](io::WriteBinaryArchive& p) {
    p.write(false);
    p.write(true);
    p.write(l_circle);
  });
  readBack(l_bytes, [&](io::ReadBinaryArchive& p) {
    boost::shared_ptr<Circle> l_absent;
    io::Access::Read(p, l_absent);
    EXPECT_FALSE(l_absent);
    boost::shared_ptr<Circle> l_present;
    io::Access::Read(p, l_present);
    ASSERT_TRUE(l_present);
    EXPECT_EQ(l_present->a_nd, key(15));
  });
}

TEST_F(Binary, PipeDiameterAndCurvatureFactor) {
  nominalSize::PipeDiameter const l_diameter(0.1143 * boost::units::si::meters,
                                             0.1023 * boost::units::si::meters,
                                             0.5 * boost::units::si::meters);
  nominalSize::CurvatureFactor const l_factor(L"R1.5", 1.5);
  Bytes const l_bytes = written([&](io::WriteBinaryArchive& p) {
    p.write(l_diameter);
    p.write(l_factor);
  });
  readBack(l_bytes, [&](io::ReadBinaryArchive& p) {
    nominalSize::PipeDiameter l_read;
    io::Access::Read(p, l_read);
    EXPECT_EQ(l_read.outsideD().value(), 0.1143);
    EXPECT_EQ(l_read.insideD().value(), 0.1023);
    // Thickness is half the difference of the diameters, (0.1143 - 0.1023) / 2 = 0.006. The
    // arithmetic can round, so this check allows a small tolerance while the stored diameters
    // compare exactly.
    EXPECT_DOUBLE_EQ(l_read.thickness().value(), 0.006);
    nominalSize::CurvatureFactor l_readFactor;
    io::Access::Read(p, l_readFactor);
    EXPECT_TRUE(l_readFactor == l_factor);
  });
  // Curvature factors are read in one version only, so even a step in the minor number is refused.
  Bytes const l_newer = chunk(1, 1, [](ON_BinaryArchive& p) {
    p.WriteString(ON_wString(L"x"));
    p.WriteDouble(1.0);
  });
  EXPECT_EQ(assertionOf([&] {
              pf::MemoryArchive l_archive(l_newer);
              io::ReadBinaryArchive l_in(l_archive);
              nominalSize::CurvatureFactor l_read;
              io::Access::Read(l_in, l_read);
            }),
            L"p_version == a_version");
}

TEST_F(Binary, RefusedWritesThrow) {
  // The archive starts refusing writes partway through the circle; the writer must turn that into
  // an exception, of whatever type.
  pf::MemoryArchive l_archive(pf::FaultPlan::FailWritesAfter(20));
  io::WriteBinaryArchive l_out(l_archive);
  EXPECT_ANY_THROW(l_out.write(Circle(ON_Plane::World_xy, key(15))));
}

}  // namespace

#include <boost/filesystem.hpp>
#include <fstream>
#include <sstream>

namespace {

TEST_F(Binary, CatalogUpdatedOrCreatedFromAModel) {
  namespace fs = boost::filesystem;
  fs::path const l_folder = fs::temp_directory_path() / fs::unique_path("borekit-%%%%-%%%%");
  fs::create_directories(l_folder);
  // Path() gives access to a shared setting, so the old value is kept here and put back at the
  // end.
  fs::path const l_saved = Used::Path();
  // The catalog folder does not exist yet; Save creates that one level.
  Used::Path() = l_folder / "catalog" / Used::CanonicalPath();
  Used::ReadData_() = boost::make_shared<Used::ReadData>();
  readModel(modelWith({{15, 4}, {100, 32}}), 2);
  // Create a catalog: only what the model uses, with the sizes it added.
  Used::KeepOnlyRead();
  nio::Key::Save();
  std::ifstream l_in(Used::Path().string());
  std::stringstream l_text;
  l_text << l_in.rdbuf();
  // DN 20, 50 and 80 were dropped as unused, and DN 100 came from the model. NPS is written in
  // inches: 4 eighths as 1/2, 32 as 4.
  EXPECT_EQ(l_text.str(),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<nominal-sizes>\n"
            "  <item NPS=\"1/2\" DN=\"15\"/>\n  <item NPS=\"4\" DN=\"100\"/>\n</nominal-sizes>\n");
  EXPECT_EQ(Used::ClassString(), L"nominal diameters");
  EXPECT_EQ(Used::AccessRight(), io::AppendOnly);
  Used::Path() = l_saved;
  fs::remove_all(l_folder);
}

}  // namespace
