// References to curvature classes and curved pipes in models: definitions written once per
// save, classes and curved pipes the catalogue lacks or defines otherwise, the catalogue given
// back, references read outside a whole-model open, KeepOnlyRead.
#include "common/core/TW_error.h"
#include "common/instance/exceptions.h"
#include "common/io/Chunk.h"
#include "elbow/Config.h"
#include "elbow/CurvatureFactorClass.h"
#include "elbow/TabulatedCurvatureClass.h"
#include "elbow/io/CurvatureCurvedPipe.h"
#include "elbow/io/UsedCurvatureClasses.h"
#include "fixture.h"
#include "nominalSize/io/Key.h"
#include "pipe/io/Pipe.h"
#include "tests/support/ArchiveRoundTrip.h"

namespace tubewright_test {
namespace curvature_refs_test {
namespace {

using pipingStandard::elbow::Class;
using pipingStandard::elbow::CurvatureClass;
using tw::elbow::CurvatureFactorClass;
using tw::elbow::TabulatedCurvatureClass;
using tw::elbow::io::CurvedPipePtr;
// Each record is static and separate for its type, so a save or an open of a whole model has to
// set up both, and a test has to drop both.
typedef io::UsedCatalogData<CurvatureClass*> UsedClasses;
typedef io::UsedCatalogData<CurvedPipePtr> UsedCurvedPipes;

// Both ids end in the pipe class. An id stays as it is when the class's factor, factor name or
// pipe class is changed later, which is why the tests below still find a changed class under it.
std::wstring const g_lr = L"CurvatureFactor:1.5xDN:ASME/Sch40";
std::wstring const g_tabulated = L"TabulatedCurvature:ASME-B16.9:LR:ASME/Sch40";

class CurvatureReferencesTest : public StandardsTest {
 protected:
  // Pipe classes are loaded first, because the elbow classes refer to them.
  void SetUp() override {
    StandardsTest::SetUp();
    pipingStandard::pipe::io::loadPipeClassesFile(sampleFolder() / "pipe" / "pipe-classes.xml");
    tw::elbow::Config::Load((sampleFolder() / "elbow" / "elbow-classes.xml").wstring());
  }
  // The records, registries and pending attributes are static and would otherwise carry over into
  // the next test.
  void TearDown() override {
    end();
    Class::Registry::Clear_Instances();
    tw::elbow::pendingCurvedPipeAttributes().clear();
    pipingStandard::pipe::io::pendingAttributes().clear();
    StandardsTest::TearDown();
  }
  // Ends a whole-model open. While the read records exist, a read counts as part of that open, so
  // this must run before reading references outside one.
  static void end() {
    UsedClasses::ReadData_().reset();
    UsedCurvedPipes::ReadData_().reset();
  }
  static CurvatureClass* curvature(std::wstring const& p_id) {
    return dynamic_cast<CurvatureClass*>(Class::Registry::Get_Instance(p_id));
  }
  // The id must name a curvature class that is present: the result of curvature() is used
  // unchecked.
  static CurvedPipePtr curvedPipe(std::wstring const& p_id, unsigned p_dn) {
    return curvature(p_id)->curvedPipe(dn(p_dn));
  }
  // The references, each in a chunk 1.1 (or the given version) of its own, written during a
  // save (or outside one).
  static twtest::Bytes save(std::vector<CurvedPipePtr> const& p_pipes, bool p_wholeModel,
                            std::vector<std::uint64_t>* p_sizes = nullptr,
                            io::Version const& p_version = io::Version(1, 1)) {
    // The presence of these maps is what makes a write part of a whole-model save: definitions are
    // then written at first use. Without them a reference carries ids and keys only.
    if (p_wholeModel) {
      UsedClasses::WrittenData().reset(new UsedClasses::WrittenMap);
      UsedCurvedPipes::WrittenData().reset(new UsedCurvedPipes::WrittenMap);
    }
    twtest::Bytes const l_bytes = twtest::written([&](io::WriteBinaryArchive& p_out) {
      for (CurvedPipePtr const& l_pipe : p_pipes) {
        std::uint64_t const l_start = p_out.archive().CurrentPosition();
        {
          // The inner block ends the chunk before the size is taken, so that p_sizes counts the
          // whole chunk and the sizes add up to the length of the bytes.
          io::WriteChunk const l_chunk(p_out, p_version);
          p_out.write(l_pipe);
        }
        if (p_sizes) p_sizes->push_back(p_out.archive().CurrentPosition() - l_start);
      }
    });
    UsedClasses::WrittenData().reset();
    UsedCurvedPipes::WrittenData().reset();
    return l_bytes;
  }
  // The read records are left in place on return, for the tests to look at what was read, missing
  // or different. p_count must match the number of references in the bytes.
  static std::vector<CurvedPipePtr> open(twtest::Bytes const& p_bytes, std::size_t p_count,
                                         bool p_wholeModel) {
    if (p_wholeModel) {
      UsedClasses::ReadData_().reset(new UsedClasses::ReadData);
      UsedCurvedPipes::ReadData_().reset(new UsedCurvedPipes::ReadData);
    }
    std::vector<CurvedPipePtr> l_pipes(p_count);
    twtest::readBack(p_bytes, [&](io::ReadBinaryArchive& p_in) {
      for (CurvedPipePtr& l_pipe : l_pipes) io::Access::Read(p_in, l_pipe);
    });
    return l_pipes;
  }
  // Usable only between a whole-model open and end(): outside that span there is no record to
  // refer to.
  static UsedClasses::ReadData& classes() { return *UsedClasses::ReadData_(); }
  static UsedCurvedPipes::ReadData& curvedPipes() { return *UsedCurvedPipes::ReadData_(); }
};

TEST_F(CurvatureReferencesTest, TenReferencesWriteOneDefinition) {
  std::vector<std::uint64_t> l_sizes;
  twtest::Bytes const l_bytes =
      save(std::vector<CurvedPipePtr>(10, curvedPipe(g_lr, 50)), true, &l_sizes);
  // The first reference carries the definitions of class and curved pipe; the nine after it carry
  // the bare reference and are therefore all of one size.
  EXPECT_GT(l_sizes[0], l_sizes[1]);
  for (std::size_t l_i = 2; l_i < l_sizes.size(); ++l_i) EXPECT_EQ(l_sizes[l_i], l_sizes[1]);
  // A second curved pipe of the same class writes its radius and values, not the class.
  std::vector<std::uint64_t> l_two;
  save({curvedPipe(g_lr, 50), curvedPipe(g_lr, 80)}, true, &l_two);
  EXPECT_GT(l_two[0], l_two[1]);
  EXPECT_GT(l_two[1], l_sizes[1]);
  // Outside a save: ids and keys only.
  std::vector<std::uint64_t> l_keys;
  save({curvedPipe(g_lr, 50)}, false, &l_keys);
  EXPECT_EQ(l_keys[0], l_sizes[1]);

  std::vector<CurvedPipePtr> const l_read = open(l_bytes, 10, true);
  // The catalogue is unchanged, so each reference resolves to the catalogue's own curved pipe, and
  // the ten leave one entry in each record.
  for (CurvedPipePtr const& l_pipe : l_read) EXPECT_EQ(l_pipe, curvedPipe(g_lr, 50));
  EXPECT_EQ(classes().a_read.size(), 1u);
  EXPECT_EQ(curvedPipes().a_read.size(), 1u);
  EXPECT_TRUE(classes().a_missing.empty() && classes().a_different.empty());
  EXPECT_TRUE(curvedPipes().a_missing.empty() && curvedPipes().a_different.empty());
  EXPECT_THROW(save({CurvedPipePtr()}, true), io::UCDkeyError);
}

// With the size record too, as a whole-model save keeps them: a curved pipe met again writes
// the very bytes of its reference outside a save; the first of each writes more.
TEST_F(CurvatureReferencesTest, RepeatedReferencesInASaveAreTheirReferencesOutsideOne) {
  typedef io::UsedCatalogData<nominalSize::Key> UsedSizes;
  // The first three are first uses, the last three repeats. The third meets DN80 again, but its
  // class and curved pipe for the first time, so it still writes more than its bare reference.
  std::vector<CurvedPipePtr> const l_pipes = {curvedPipe(g_lr, 50),        curvedPipe(g_lr, 80),
                                              curvedPipe(g_tabulated, 80), curvedPipe(g_lr, 50),
                                              curvedPipe(g_tabulated, 80), curvedPipe(g_lr, 80)};
  std::vector<std::uint64_t> l_sizes;
  // save() sets up the class and curved pipe records only, so the size record is kept around it
  // here and dropped before the lone references are written below.
  UsedSizes::WrittenData().reset(new UsedSizes::WrittenMap);
  twtest::Bytes const l_bytes = save(l_pipes, true, &l_sizes);
  UsedSizes::WrittenData().reset();
  ASSERT_EQ(l_sizes.size(), l_pipes.size());
  std::size_t l_at = 0;
  for (std::size_t l_i = 0; l_i < l_pipes.size(); ++l_i) {
    SCOPED_TRACE(l_i);
    twtest::Bytes const l_alone = save({l_pipes[l_i]}, false);
    // Cuts this reference's chunk out of the whole save, l_at being the sum of the sizes before
    // it.
    twtest::Bytes const l_written(l_bytes.begin() + l_at, l_bytes.begin() + l_at + l_sizes[l_i]);
    if (l_i < 3)
      EXPECT_GT(l_written.size(), l_alone.size());
    else
      EXPECT_EQ(l_written, l_alone);
    l_at += l_sizes[l_i];
  }
  EXPECT_EQ(l_at, l_bytes.size());
  std::vector<CurvedPipePtr> const l_read = open(l_bytes, l_pipes.size(), true);
  EXPECT_EQ(l_read, l_pipes);
}

TEST_F(CurvatureReferencesTest, ClassesAndCurvedPipesTheCatalogueLacksAreCreated) {
  // Set before the save, so that the value can come back only from the bytes once the class is
  // deleted.
  curvedPipe(g_tabulated, 80)->set_attributeValue(L"bending", L"cold");
  twtest::Bytes const l_bytes =
      save({curvedPipe(g_tabulated, 80), curvedPipe(g_lr, 50), curvedPipe(g_tabulated, 80)}, true);
  delete curvature(g_tabulated);
  delete curvature(g_lr);
  std::vector<CurvedPipePtr> const l_read = open(l_bytes, 3, true);
  TabulatedCurvatureClass* const l_tabulated =
      dynamic_cast<TabulatedCurvatureClass*>(curvature(g_tabulated));
  ASSERT_TRUE(l_tabulated);
  EXPECT_EQ(l_tabulated->TabulatedRegistry::id().first, L"ASME-B16.9:LR");
  // The created class has just the size the model used, not the others the catalogue's class had.
  EXPECT_EQ(l_tabulated->keys(), std::list<nominalSize::Key>{dn(80)});
  // The tabulated radius comes from the model's definition; a factor of 1.5 on DN80 would give
  // 120.
  EXPECT_NEAR(mm(l_read[0]->a_radius), 114.3, 1e-9);
  EXPECT_EQ(l_read[0]->get_attributeValue(L"bending"), L"cold");
  EXPECT_EQ(l_read[2], l_read[0]);
  CurvatureFactorClass* const l_factor = dynamic_cast<CurvatureFactorClass*>(curvature(g_lr));
  ASSERT_TRUE(l_factor);
  EXPECT_EQ(l_factor->curvatureFactor(), nominalSize::CurvatureFactor(L"1.5xDN", 1.5));
  EXPECT_EQ(l_read[1]->get_attributeValue(L"bending"), L"hot");
  EXPECT_EQ(classes().a_missing.size(), 2u);
  // A tabulated class has no curvature factor, so its definition leaves this member unset.
  EXPECT_FALSE(classes().a_missing.at(g_tabulated).a_cf);
  EXPECT_EQ(curvedPipes().a_missing.size(), 2u);
  EXPECT_TRUE(classes().a_different.empty());
}

TEST_F(CurvatureReferencesTest, ChangedFactorFollowsTheModelAndIsGivenBack) {
  twtest::Bytes const l_bytes = save({curvedPipe(g_lr, 50), curvedPipe(g_lr, 100)}, true);
  CurvatureFactorClass* const l_class = dynamic_cast<CurvatureFactorClass*>(curvature(g_lr));
  // Same name, other value: DN50 now bends at 100 mm and DN100 at 200, against 75 and 150 in the
  // bytes. Both curved pipes therefore count as different, besides the class.
  l_class->setCurvatureFactor(nominalSize::CurvatureFactor(L"1.5xDN", 2.0));
  open(l_bytes, 2, true);
  EXPECT_EQ(l_class->curvatureFactor().a_factor, 1.5);
  EXPECT_NEAR(mm(l_class->curvatureRadius(dn(50))), 75.0, 1e-9);  // the model's radius
  ASSERT_EQ(classes().a_different.size(), 1u);
  auto const& l_changed = classes().a_different.at(g_lr);
  // In each pair the first is the catalogue's definition as it was before the open, the second the
  // model's. Giving the catalogue back means applying the first.
  EXPECT_EQ(l_changed.first.a_cf->a_factor, 2.0);
  EXPECT_EQ(l_changed.second.a_cf->a_factor, 1.5);
  EXPECT_EQ(curvedPipes().a_different.size(), 2u);
  tw::elbow::io::updateFromCatalog(l_changed.first);
  EXPECT_EQ(l_class->curvatureFactor().a_factor, 2.0);
  EXPECT_NEAR(mm(l_class->curvatureRadius(dn(100))), 200.0, 1e-9);
  // The factor registry is keyed by factor and pipe class, so the key has to move back along with
  // the factor.
  EXPECT_EQ(
      CurvatureFactorClass::Find({nominalSize::CurvatureFactor(L"", 2.0), l_class->pipeClass()}),
      l_class);
}

TEST_F(CurvatureReferencesTest, FactorRenamedInTheCatalogueTakesTheModelsName) {
  twtest::Bytes const l_bytes = save({curvedPipe(g_lr, 50)}, true);
  CurvatureFactorClass* const l_class = dynamic_cast<CurvatureFactorClass*>(curvature(g_lr));
  l_class->setCurvatureFactor(nominalSize::CurvatureFactor(L"Long", 1.5));
  open(l_bytes, 1, true);
  EXPECT_EQ(l_class->curvatureFactor().a_name, L"1.5xDN");
  EXPECT_EQ(classes().a_different.at(g_lr).first.a_cf->a_name, L"Long");
  // The factor's value is the same, so the DN50 radius stays 75 mm and only the class differs, by
  // its name.
  EXPECT_TRUE(curvedPipes().a_different.empty());
  tw::elbow::io::updateFromCatalog(classes().a_different.at(g_lr).first);
  EXPECT_EQ(l_class->curvatureFactor().a_name, L"Long");
}

TEST_F(CurvatureReferencesTest, ChangedTabulatedRadiusAndPipeClass) {
  twtest::Bytes const l_bytes = save({curvedPipe(g_tabulated, 50)}, true);
  CurvedPipePtr const l_catalog = curvedPipe(g_tabulated, 50);
  // 76.21 mm against the 76.2 in the bytes: a hundredth of a millimetre is enough to count as a
  // change.
  l_catalog->a_radius = 0.07621 * boost::units::si::meters;
  open(l_bytes, 1, true);
  // The open writes the model's radius into the catalogue's own curved pipe, so the pointer taken
  // before sees it.
  EXPECT_NEAR(mm(l_catalog->a_radius), 76.2, 1e-12);
  ASSERT_EQ(curvedPipes().a_different.size(), 1u);
  // Refers into the read record, so it must not be used after end().
  tw::elbow::io::CurvatureCurvedPipe const& l_before =
      curvedPipes().a_different.begin()->second.first;
  EXPECT_NEAR(mm(l_before.a_radius), 76.21, 1e-12);
  l_before.applyTo(curvature(g_tabulated));
  EXPECT_NEAR(mm(l_catalog->a_radius), 76.21, 1e-12);
  EXPECT_TRUE(classes().a_different.empty());
  end();

  // The class's pipe class changed in the catalogue: the class follows the model.
  TabulatedCurvatureClass* const l_class =
      dynamic_cast<TabulatedCurvatureClass*>(curvature(g_tabulated));
  l_class->setPipeClass(pipeClass(L"EN10220/S1"));
  open(l_bytes, 1, true);
  EXPECT_EQ(l_class->pipeClass(), pipeClass(L"ASME/Sch40"));
  EXPECT_EQ(l_class->TabulatedRegistry::id().second, pipeClass(L"ASME/Sch40"));
  EXPECT_EQ(classes().a_different.at(g_tabulated).first.a_pipeClass, pipeClass(L"EN10220/S1"));
  // Given back: the catalogue's pipe class, under its key.
  tw::elbow::io::updateFromCatalog(classes().a_different.at(g_tabulated).first);
  EXPECT_EQ(l_class->pipeClass(), pipeClass(L"EN10220/S1"));
  EXPECT_EQ(l_class->TabulatedRegistry::id().second, pipeClass(L"EN10220/S1"));
}

TEST_F(CurvatureReferencesTest, ChangedFactorAndPipeClassAreGivenBackTogether) {
  // Saved with the catalogue's original factor and pipe class; both are changed only afterwards,
  // so the open has to swap both parts of the factor registry's key.
  twtest::Bytes const l_bytes = save({curvedPipe(g_lr, 50)}, true);
  CurvatureFactorClass* const l_class = dynamic_cast<CurvatureFactorClass*>(curvature(g_lr));
  l_class->setPipeClass(pipeClass(L"EN10220/S1"));
  l_class->setCurvatureFactor(nominalSize::CurvatureFactor(L"XR", 2.5));
  open(l_bytes, 1, true);
  EXPECT_EQ(l_class->pipeClass(), pipeClass(L"ASME/Sch40"));
  tw::elbow::io::updateFromCatalog(classes().a_different.at(g_lr).first);
  EXPECT_EQ(l_class->pipeClass(), pipeClass(L"EN10220/S1"));
  EXPECT_EQ(l_class->curvatureFactor(), nominalSize::CurvatureFactor(L"XR", 2.5));
  EXPECT_EQ(CurvatureFactorClass::Find(
                {nominalSize::CurvatureFactor(L"", 2.5), pipeClass(L"EN10220/S1")}),
            l_class);
  // Nothing may stay registered under a half-restored key, the catalogue's factor with the model's
  // pipe class.
  EXPECT_FALSE(CurvatureFactorClass::Find(
      {nominalSize::CurvatureFactor(L"", 2.5), pipeClass(L"ASME/Sch40")}));
}

TEST_F(CurvatureReferencesTest, ReferenceOfVersion10CarriesTheRadiusOnly) {
  twtest::Bytes const l_bytes = save({curvedPipe(g_lr, 50)}, true, nullptr, io::Version(1, 0));
  // The bytes carry the values (the writer does not know the version); the reader skips them.
  std::vector<CurvedPipePtr> const l_read = open(l_bytes, 1, true);
  EXPECT_EQ(l_read[0], curvedPipe(g_lr, 50));
  // The radius agrees; the curved pipe differs because a version 1.0 reference brings no attribute
  // values, and those of the catalogue's curved pipe are emptied to follow the model.
  EXPECT_EQ(curvedPipes().a_different.size(), 1u);
  EXPECT_TRUE(l_read[0]->get_attributeValues().empty());
}

TEST_F(CurvatureReferencesTest, OutsideAWholeModelOpen) {
  twtest::Bytes const l_bytes = save({curvedPipe(g_lr, 80)}, false);
  EXPECT_EQ(open(l_bytes, 1, false)[0], curvedPipe(g_lr, 80));
  // The class stays while its DN80 goes, so the lookup gets past the class and fails at the curved
  // pipe. Deleting the class as well, further down, makes the class lookup itself fail, with
  // another exception.
  curvature(g_lr)->removeCurvedPipe(dn(80));
  try {
    open(l_bytes, 1, false);
    ADD_FAILURE() << "no error";
  } catch (tw::elbow::io::CurvedPipeNotFound const& l_error) {
    EXPECT_EQ(l_error.a_text, L"(" + g_lr + L", DN80)");
  }
  delete curvature(g_lr);
  typedef instance::detail::indexed_lookup_failure<Class, std::wstring> NotFound;
  EXPECT_THROW(open(l_bytes, 1, false), NotFound);
}

TEST_F(CurvatureReferencesTest, KeepOnlyReadKeepsTheClassesAndCurvedPipesTheModelUsed) {
  twtest::Bytes const l_bytes = save({curvedPipe(g_lr, 50), curvedPipe(g_lr, 100)}, true);
  // Makes sure there is something to remove, as the counts of 1 below would otherwise prove
  // little.
  ASSERT_GT(CurvatureClass::Listed::Get_Instances().size(), 4u);
  // Has to come before the open: with no read record there is nothing to tell which classes the
  // model used, and the call throws.
  EXPECT_THROW(UsedClasses::KeepOnlyRead(), TW_error::TW_Exception);
  open(l_bytes, 2, true);
  UsedClasses::KeepOnlyRead();
  UsedCurvedPipes::KeepOnlyRead();
  // A removed class must leave every registry that listed it, so the common ones and those of the
  // two kinds are checked. The class that stays keeps only DN50 and DN100, the sizes the model
  // referred to.
  EXPECT_EQ(CurvatureClass::Listed::Get_Instances().size(), 1u);
  EXPECT_EQ(Class::Registry::Get_Instances().size(), 1u);
  EXPECT_EQ(curvature(g_lr)->keys(), (std::list<nominalSize::Key>{dn(50), dn(100)}));
  EXPECT_TRUE(TabulatedCurvatureClass::TabulatedRegistry::Get_Instances().empty());
  EXPECT_EQ(CurvatureFactorClass::FactorRegistry::Get_Instances().size(), 1u);
}

}  // namespace
}  // namespace curvature_refs_test
}  // namespace tubewright_test
