// Binary forms in model files: aster keys (across model units) and builder references, and
// the set of builder names a model referred to without a registered builder.
#include <string>

#include <gtest/gtest.h>

#include "../support/ArchiveRoundTrip.h"
#include "aster/IO.h"
#include "component/Builder.h"
#include "component/Component.h"
#include "component/Family.h"
#include "support.h"

namespace {

using component::Builder;
using component::Component;
using component::Family;
using partkitTest::circle;

using partkitTest::narrow;

// The smallest concrete builder. The tests need a name that is registered on construction and can
// be looked up, so the building methods return nothing useful.
class TestBuilder : public Builder {
 public:
  explicit TestBuilder(std::wstring const& p_name) : Builder(p_name) {}
  Component* build(Nds const&, boost::shared_ptr<aster::Aster> const&, hostkit::Doc&, bool*,
                   std::wstring const&) const override {
    return nullptr;
  }
  std::vector<double> coordinates(Nds const&,
                                  boost::shared_ptr<aster::Aster> const&) const override {
    return {};
  }
  void buildAll(hostkit::Doc&) const override {}
  std::list<Nds> availableKeys(boost::shared_ptr<aster::Aster> const&,
                               std::set<nominalSize::Key> const&) const override {
    return {};
  }
  Component* buildFromCircles(std::list<nominalSize::Circle> const&, hostkit::Doc&, bool*,
                              std::wstring const&) const override {
    return nullptr;
  }
};

class BinaryForms : public partkitTest::ComponentTest {
 protected:
  // Builders and missing names are kept in static registries. They are emptied here so that a test
  // that stops halfway does not pass them on to the next one.
  void TearDown() override {
    Builder::Clear_Instances();
    Builder::Clear_Missing();
    ComponentTest::TearDown();
  }
  // Two parallel DN 50 ports p_offset model units apart, drawn in p_units.
  static Component* offset(std::string const& p_family, double p_offset, ON::unit_system p_units) {
    // Widening character by character is correct for ASCII family names, which is what the tests
    // pass. The id is derived from the family, so a second call needs another family name.
    return make(p_family, L"in " + std::wstring(p_family.begin(), p_family.end()),
                {circle(50, ON_3dPoint(0, 0, 0), ON_3dVector(1, 0, 0)),
                 circle(50, ON_3dPoint(0, p_offset, 0), ON_3dVector(1, 0, 0))},
                p_units);
  }
};

TEST_F(BinaryForms, AsterKeysReadFromAMillimetreModelMatchInMetres) {
  Component const* const l_inMillimetres = offset("Millimetres", 100., ON::millimeters);
  Family::AsterKey const l_key(l_inMillimetres->get_aster());
  // A key is stored as the text of its aster and nothing more, as the comparison below shows. No
  // unit is written, which works because the text is in metres.
  twtest::Bytes const l_bytes = twtest::written([&](io::WriteBinaryArchive& p) { p.write(l_key); });
  EXPECT_EQ(l_bytes, twtest::written([&](io::WriteBinaryArchive& p) {
              p.write(l_inMillimetres->get_aster()->toString());
            }));

  // The bytes are already written, so what follows reads a millimetre model's key while the
  // current model is in metres.
  partkitTest::metreModel();
  Component const* const l_inMetres = offset("Metres", 0.1, ON::meters);
  Family::AsterKey l_read;
  twtest::readBack(l_bytes, [&](io::ReadBinaryArchive& p) { io::Access::Read(p, l_read); });
  EXPECT_EQ(l_read.get_aster()->toString(), l_key.get_aster()->toString());
  // The aster that was read has the unit of the text, one metre, not that of the component the key
  // came from.
  EXPECT_EQ(l_read.get_aster()->get_unit(), 1.);
  // Equality has to account for units: the key read matches the component drawn 100 mm apart and
  // the one drawn 0.1 m apart.
  EXPECT_TRUE(l_read == Family::AsterKey(l_inMetres->get_aster()));
  EXPECT_TRUE(l_read == Family::AsterKey(l_inMillimetres->get_aster()));
  EXPECT_EQ(narrow(l_read.get_aster()->toString()), "12_1_0.1_");

  // A text that is no aster leaves the key as it was.
  twtest::Bytes const l_bad =
      twtest::written([](io::WriteBinaryArchive& p) { p.write(std::wstring(L"2_90_0.50_")); });
  // 2_90_0.50_ parses but would be written as 2_90_0.5_, so it is refused. l_read still holds the
  // good key, which lets the last check show that a failed read changes nothing.
  pf::MemoryArchive l_archive(l_bad);
  io::ReadBinaryArchive l_in(l_archive);
  EXPECT_THROW(io::Access::Read(l_in, l_read), TW_error::TW_Exception);
  EXPECT_EQ(l_read.get_aster()->toString(), l_key.get_aster()->toString());
}

TEST_F(BinaryForms, BuilderReferences) {
  TestBuilder const* const l_tapping = new TestBuilder(L"tapping P1");
  // The typedef is needed because the comma between the template arguments would split the type
  // into two arguments of EXPECT_THROW.
  typedef instance::indexed_duplicate_key<Builder, std::wstring> TakenName;
  // The throwing constructor must leave the first holder of the name registered. The new
  // expression frees the memory itself, so nothing is left to delete.
  EXPECT_THROW(new TestBuilder(L"tapping P1"), TakenName);
  EXPECT_EQ(Builder::Get_Instance(L"tapping P1"), l_tapping);

  Builder const* const l_none = nullptr;
  twtest::Bytes const l_null = twtest::written([&](io::WriteBinaryArchive& p) { p.write(l_none); });
  // A null reference is stored as a lone false, with no name after it.
  EXPECT_EQ(l_null, twtest::written([](io::WriteBinaryArchive& p) { p.write(false); }));
  // Starts out non-null so that reading the null reference has to overwrite it.
  Builder const* l_read = l_tapping;
  twtest::readBack(l_null, [&](io::ReadBinaryArchive& p) { io::Access::Read(p, l_read); });
  EXPECT_EQ(l_read, nullptr);

  Builder const* const l_reference = l_tapping;
  twtest::Bytes const l_named =
      twtest::written([&](io::WriteBinaryArchive& p) { p.write(l_reference); });
  // l_read is null at this point, so the match can come from the lookup by name alone.
  twtest::readBack(l_named, [&](io::ReadBinaryArchive& p) { io::Access::Read(p, l_read); });
  EXPECT_EQ(l_read, l_tapping);

  // Two components of a model refer to a builder that is gone: its name is missing once.
  delete l_tapping;
  // Each round reads the same bytes through a new archive, since the first read has used up the
  // old one. In the first round l_read still points to the deleted builder.
  for (int l_reference = 0; l_reference != 2; ++l_reference) {
    pf::MemoryArchive l_archive(l_named);
    io::ReadBinaryArchive l_in(l_archive);
    try {
      io::Access::Read(l_in, l_read);
      ADD_FAILURE() << "found";
    } catch (instance::detail::indexed_lookup_failure<Builder, std::wstring> const& l_failure) {
      EXPECT_EQ(l_failure.id(), L"tapping P1");
      // The failed lookup carries the name, and the code that catches it records it. Get_Missing
      // is a set, so the second round adds nothing.
      Builder::Add_Missing(l_failure.id());
    }
    // The read must clear the pointer before it throws; otherwise the caller would keep the
    // address of the deleted builder.
    EXPECT_EQ(l_read, nullptr);
  }
  EXPECT_EQ(Builder::Get_Missing(), std::set<std::wstring>{L"tapping P1"});
  Builder::Clear_Missing();
  EXPECT_TRUE(Builder::Get_Missing().empty());
}

}  // namespace
