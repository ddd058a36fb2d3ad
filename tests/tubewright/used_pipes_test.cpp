// References to catalogue pipes in models: definitions written once per save, resolution,
// missing and changed pipes, the reading message, KeepOnlyRead.
#include <platform/rhino.h>

#include "common/io/Chunk.h"
#include "fixture.h"
#include "hostkit/Doc.h"
#include "pipe/io/UsedPipes.h"
#include "tests/support/ArchiveRoundTrip.h"

namespace tubewright_test {
namespace {

using pipingStandard::pipe::Class;
using pipingStandard::pipe::Pipe;
typedef io::UsedCatalogData<Pipe*> Used;

class UsedPipesTest : public StandardsTest {
 protected:
  void SetUp() override {
    StandardsTest::SetUp();
    Class* const l_steel = new Class(L"Steel");
    l_steel->add(dn(50), diameter(60.3, 54.5)).set_attributeValue(L"note", L"x");
  }
  static nominalSize::PipeDiameter diameter(double p_od, double p_id) {
    using boost::units::si::meters;
    return nominalSize::PipeDiameter(p_od * 0.001 * meters, p_id * 0.001 * meters,
                                     (p_od - p_id) / 2 * 0.001 * meters);
  }
  static Pipe* pipe(std::wstring const& p_class, unsigned p_dn) {
    return const_cast<Pipe*>(&pipeClass(p_class)->get(dn(p_dn)));
  }
  // The references, each in its own chunk, written during a save (or outside one).
  static twtest::Bytes save(std::vector<Pipe*> const& p_pipes, bool p_wholeModel,
                            std::vector<std::uint64_t>* p_sizes = nullptr) {
    if (p_wholeModel) Used::WrittenData().reset(new Used::WrittenMap);
    twtest::Bytes const l_bytes = twtest::written([&](io::WriteBinaryArchive& p_out) {
      for (Pipe* l_pipe : p_pipes) {
        std::uint64_t const l_start = p_out.archive().CurrentPosition();
        {
          io::WriteChunk const l_chunk(p_out, io::Version(1, 0));
          p_out.write(l_pipe);
        }
        if (p_sizes) p_sizes->push_back(p_out.archive().CurrentPosition() - l_start);
      }
    });
    Used::WrittenData().reset();
    return l_bytes;
  }
  static std::vector<Pipe*> open(twtest::Bytes const& p_bytes, std::size_t p_count,
                                 bool p_wholeModel) {
    if (p_wholeModel) Used::ReadData_().reset(new Used::ReadData);
    std::vector<Pipe*> l_pipes(p_count, nullptr);
    twtest::readBack(p_bytes, [&](io::ReadBinaryArchive& p_in) {
      for (Pipe*& l_pipe : l_pipes) {
        io::ReadChunk const l_chunk(p_in);
        io::Access::Read(p_in, l_pipe);
      }
    });
    return l_pipes;
  }
  std::wstring message() {
    CRhinoDoc l_host;
    hostkit::Doc l_doc(l_host);
    boost::optional<std::wstring> const l_text = Used::OnBeginReleaseRead(l_doc);
    return l_text ? *l_text : L"";
  }
};

TEST_F(UsedPipesTest, TenReferencesOneDefinition) {
  std::vector<std::uint64_t> l_sizes;
  twtest::Bytes const l_bytes = save(std::vector<Pipe*>(10, pipe(L"Steel", 50)), true, &l_sizes);
  for (std::size_t l_i = 1; l_i < l_sizes.size(); ++l_i) EXPECT_EQ(l_sizes[l_i], l_sizes[1]);
  EXPECT_GT(l_sizes[0], l_sizes[1]);
  // A second save writes the definition again.
  std::vector<std::uint64_t> l_again;
  save({pipe(L"Steel", 50)}, true, &l_again);
  EXPECT_EQ(l_again[0], l_sizes[0]);
  // Outside a save: keys only.
  std::vector<std::uint64_t> l_keys;
  save({pipe(L"Steel", 50)}, false, &l_keys);
  EXPECT_EQ(l_keys[0], l_sizes[1]);

  std::vector<Pipe*> const l_read = open(l_bytes, 10, true);
  for (Pipe* l_pipe : l_read) EXPECT_EQ(l_pipe, pipe(L"Steel", 50));
  EXPECT_EQ(Used::ReadData_()->a_read.size(), 1u);
  EXPECT_TRUE(Used::ReadData_()->a_missing.empty());
  EXPECT_TRUE(Used::ReadData_()->a_different.empty());
  EXPECT_THROW(save({nullptr}, true), io::UCDkeyError);
}

TEST_F(UsedPipesTest, AlteredCatalogue) {
  pipeClass(L"Steel")->add(dn(25), diameter(33.7, 28.5));
  twtest::Bytes const l_bytes = save({pipe(L"Steel", 50), pipe(L"Steel", 25)}, true);
  // The catalogue changed: another OD for DN 50, no DN 25 any more.
  pipeClass(L"Steel")->setDiameter(dn(50), diameter(61, 55));
  pipeClass(L"Steel")->erase(dn(25));
  std::vector<Pipe*> const l_read = open(l_bytes, 2, true);
  Used::ReadData const& l_data = *Used::ReadData_();
  ASSERT_EQ(l_data.a_different.size(), 1u);
  ASSERT_EQ(l_data.a_missing.size(), 1u);
  EXPECT_EQ(l_data.a_missing.begin()->first.second, dn(25));
  EXPECT_DOUBLE_EQ(mm(l_read[0]->a_diameter.outsideD()), 60.3);  // the model's
  EXPECT_DOUBLE_EQ(mm(l_read[1]->a_diameter.insideD()), 28.5);
  EXPECT_EQ(l_read[0]->get_attributeValue(L"note"), L"x");
  auto const& l_changed = l_data.a_different.begin()->second;
  EXPECT_DOUBLE_EQ(mm(l_changed.first.a_diameter.outsideD()), 61);
  pipingStandard::pipe::io::Pipe::updateCatalogPipe(l_changed.first);
  EXPECT_DOUBLE_EQ(mm(pipe(L"Steel", 50)->a_diameter.outsideD()), 61);
  EXPECT_EQ(message(), L"");
}

TEST_F(UsedPipesTest, UnknownClassIsCreated) {
  twtest::Bytes const l_bytes = save({pipe(L"Steel", 50)}, true);
  clearClasses();
  open(l_bytes, 1, true);
  EXPECT_TRUE(pipeClass(L"Steel")->has(dn(50)));
  EXPECT_EQ(Used::ReadData_()->a_missing.size(), 1u);
  // Outside a read the catalogue decides; a size it lacks is NotFound.
  twtest::Bytes const l_keys = save({pipe(L"Steel", 50)}, false);
  pipeClass(L"Steel")->erase(dn(50));
  Used::ReadData_().reset();
  EXPECT_THROW(open(l_keys, 1, false), Class::NotFound);
}

TEST_F(UsedPipesTest, RepairedDiametersAreReportedOnce) {
  pipe(L"Steel", 50)->a_diameter = diameter(60300, 54500);
  twtest::Bytes const l_bytes = save({pipe(L"Steel", 50)}, true);
  clearClasses();
  open(l_bytes, 1, true);
  EXPECT_EQ(message(),
            L"The reading of diameters has failed for the following pipe class items:"
            L"\n\t- Steel(DN 50)");
  EXPECT_DOUBLE_EQ(mm(pipe(L"Steel", 50)->a_diameter.outsideD()), 55);
  EXPECT_EQ(message(), L"");
}

TEST_F(UsedPipesTest, KeepOnlyRead) {
  pipeClass(L"Steel")->add(dn(25), diameter(33.7, 28.5));
  (new Class(L"Other"))->add(dn(25), diameter(33.7, 28.5));
  twtest::Bytes const l_bytes = save({pipe(L"Steel", 50)}, true);
  open(l_bytes, 1, true);
  Used::KeepOnlyRead();
  EXPECT_EQ(Class::Registry::Get_Instances().size(), 1u);
  EXPECT_EQ(pipeClass(L"Steel")->keys(), std::list<nominalSize::Key>{dn(50)});
  Used::ReadData_().reset();
  EXPECT_THROW(Used::KeepOnlyRead(), TW_error::TW_Exception);
}

}  // namespace
}  // namespace tubewright_test
