// Open and save of a model of N points, each with one small user data, against the bare
// archive write and read of the same bytes; N from 10k to 100k shows the growth.
#include <platform/host/modelfile.h>
#include <platform/rhino.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

#include "../support/filePieces.h"
#include "../support/paired.h"

namespace {

// The small user data put on each point, so that save and open also pass through the custom data
// path. Its content is one int and one double.
class BenchData : public ON_UserData {
  ON_OBJECT_DECLARE(BenchData);

 public:
  // openNURBS leaves user data out of the file unless this returns true; the default is false.
  bool Archive() const override { return true; }
  // Read must take the fields in this same order, as nothing in the data names them. The && stops
  // at the first failed write and reports it.
  bool Write(ON_BinaryArchive& p_archive) const override {
    return p_archive.WriteInt(a_value) && p_archive.WriteDouble(a_length);
  }
  bool Read(ON_BinaryArchive& p_archive) override {
    return p_archive.ReadInt(&a_value) && p_archive.ReadDouble(&a_length);
  }
  int a_value = 0;
  double a_length = 0;
};

// The id is stored with the user data, and reading finds the class to create by it, so it must
// differ from that of every other class.
ON_OBJECT_IMPLEMENT(BenchData, ON_UserData, "1C4A7E52-3D8B-4F09-A6E1-5B2C9D0E7F31");

// The process id keeps two runs at the same time off each other's files, and p_name does so for
// the benchmarks within one run. Process 4242 with "save.3dm" gets
// bench_pf_host_files_4242_save.3dm in the temporary directory.
std::string benchPath(const char* p_name) {
  return (std::filesystem::temp_directory_path() /
          ("bench_pf_host_files_" + std::to_string(::getpid()) + "_" + p_name))
      .string();
}

// Makes the document that the benchmarks save, with undo recording off so that it holds no record
// of the adds. The values follow from the index: point 8 is at (8, 4, 0) and carries 8 and 2.0.
std::unique_ptr<CRhinoDoc> model(int p_count) {
  auto l_doc = std::make_unique<CRhinoDoc>();
  l_doc->EnableUndoRecording(false);
  for (int i = 0; i < p_count; ++i) {
    CRhinoPointObject* l_point = l_doc->AddPointObject(ON_3dPoint(i, 0.5 * i, 0));
    auto* l_data = new BenchData;
    // One id serves all points, since user data ids need to be distinct only within one object. It
    // must not be nil, or the data is not attached.
    l_data->m_userdata_uuid = ON_UUID{0x2A000000u, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}};
    // A count above zero lets the user data go along when its object is copied.
    l_data->m_userdata_copycount = 1;
    l_data->a_value = i;
    l_data->a_length = i * 0.25;
    l_point->AttachGeometryUserData(l_data);
  }
  return l_doc;
}

void BM_Save(benchmark::State& p_state) {
  auto l_doc = model(static_cast<int>(p_state.range(0)));
  const std::string l_path = benchPath("save.3dm");
  for (auto _ : p_state)
    benchmark::DoNotOptimize(pf::ModelFile::save(*l_doc, l_path, CRhinoFileWriteOptions()));
  // The size is asked for after the loop, when the file exists, and before the removal below;
  // file_size throws on a missing file.
  p_state.SetBytesProcessed(static_cast<std::int64_t>(p_state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(l_path)));
  p_state.SetComplexityN(p_state.range(0));
  std::filesystem::remove(l_path);
}

void BM_Open(benchmark::State& p_state) {
  const std::string l_path = benchPath("open.3dm");
  {
    // The block closes the source document before the timing starts, so that only the file is left
    // of it.
    auto l_doc = model(static_cast<int>(p_state.range(0)));
    pf::ModelFile::save(*l_doc, l_path, CRhinoFileWriteOptions());
  }
  // The time covers parsing the file, replaying the image into a new document, and destroying both
  // at the end of the iteration.
  for (auto _ : p_state) {
    pf::ModelImage l_image = pf::ModelFile::parseFile(l_path);
    CRhinoDoc l_doc;
    l_doc.EnableUndoRecording(false);
    benchmark::DoNotOptimize(
        pf::ModelFile::replay(l_image, l_doc, CRhinoFileReadOptions(), L"open.3dm").size());
  }
  p_state.SetBytesProcessed(static_cast<std::int64_t>(p_state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(l_path)));
  p_state.SetComplexityN(p_state.range(0));
  std::filesystem::remove(l_path);
}

// No file: the same objects made through the document's own calls, then the document closed.
// What open cannot do without (it makes these objects and the benchmark closes them); its time
// over BM_BareRead is the floor of BM_Open's ratio.
void BM_AddAndClose(benchmark::State& p_state) {
  // The temporary document is destroyed at the end of this statement, so its closing is timed with
  // its making.
  for (auto _ : p_state) benchmark::DoNotOptimize(model(static_cast<int>(p_state.range(0))));
  p_state.SetComplexityN(p_state.range(0));
}

// The same bytes through a file archive: one chunk per object record's size, no objects; the
// chunk headers are under the CRC, as in the model file.
void BM_BareWrite(benchmark::State& p_state) {
  const std::string l_model = benchPath("bare_model.3dm");
  {
    auto l_doc = model(static_cast<int>(p_state.range(0)));
    // The model is saved only to learn its bytes; the timed loop writes those to a second file.
    pf::ModelFile::save(*l_doc, l_model, CRhinoFileWriteOptions());
  }
  const std::vector<unsigned char> l_bytes = benchPieces::fileBytes(l_model);
  const std::size_t l_count = static_cast<std::size_t>(p_state.range(0));
  const std::string l_path = benchPath("bare.bin");
  for (auto _ : p_state) benchmark::DoNotOptimize(benchPieces::write(l_path, l_bytes, l_count));
  p_state.SetBytesProcessed(static_cast<std::int64_t>(p_state.iterations()) *
                            static_cast<std::int64_t>(l_bytes.size()));
  p_state.SetComplexityN(p_state.range(0));
  std::filesystem::remove(l_path);
  std::filesystem::remove(l_model);
}

void BM_BareRead(benchmark::State& p_state) {
  const std::string l_model = benchPath("bare_read_model.3dm");
  {
    auto l_doc = model(static_cast<int>(p_state.range(0)));
    pf::ModelFile::save(*l_doc, l_model, CRhinoFileWriteOptions());
  }
  const std::vector<unsigned char> l_bytes = benchPieces::fileBytes(l_model);
  const std::size_t l_count = static_cast<std::size_t>(p_state.range(0));
  const std::string l_path = benchPath("bare_read.bin");
  // Written once ahead of the loop, so that only reading is timed.
  benchPieces::write(l_path, l_bytes, l_count);
  // Room for one piece, rounded down: 2,345,678 bytes over 10,000 points would give 234. The count
  // must not be zero.
  std::vector<unsigned char> l_buffer(l_bytes.size() / l_count);
  for (auto _ : p_state) {
    benchPieces::read(l_path, l_count, l_buffer);
    benchmark::DoNotOptimize(l_buffer.data());
  }
  p_state.SetBytesProcessed(static_cast<std::int64_t>(p_state.iterations()) *
                            static_cast<std::int64_t>(l_bytes.size()));
  p_state.SetComplexityN(p_state.range(0));
  std::filesystem::remove(l_path);
  std::filesystem::remove(l_model);
}

// BM_Open and BM_BareRead of the same model by turns: the ratio row.
void BM_OpenAgainstBareRead(benchmark::State& p_state) {
  const std::size_t l_count = static_cast<std::size_t>(p_state.range(0));
  const std::string l_path = benchPath("paired_open.3dm");
  // The temporary document is gone after this statement and takes no memory during the loop.
  pf::ModelFile::save(*model(static_cast<int>(l_count)), l_path, CRhinoFileWriteOptions());
  const std::vector<unsigned char> l_bytes = benchPieces::fileBytes(l_path);
  const std::string l_barePath = benchPath("paired_bare.bin");
  benchPieces::write(l_barePath, l_bytes, l_count);
  std::vector<unsigned char> l_buffer(l_bytes.size() / l_count);
  benchPaired::pairedLoop(
      p_state,
      [&] {
        // The image and the document are locals of the timed lambda, so their destruction counts
        // as in BM_Open.
        return benchPaired::seconds([&] {
          pf::ModelImage l_image = pf::ModelFile::parseFile(l_path);
          CRhinoDoc l_doc;
          l_doc.EnableUndoRecording(false);
          benchmark::DoNotOptimize(
              pf::ModelFile::replay(l_image, l_doc, CRhinoFileReadOptions(), L"open.3dm").size());
        });
      },
      [&] {
        return benchPaired::seconds([&] {
          benchPieces::read(l_barePath, l_count, l_buffer);
          benchmark::DoNotOptimize(l_buffer.data());
        });
      });
  std::filesystem::remove(l_path);
  std::filesystem::remove(l_barePath);
}

}  // namespace

// The iteration count is fixed, and odd, so that a median of the ratios is one of the measured
// values.
BENCHMARK(BM_OpenAgainstBareRead)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Iterations(21)
    ->Unit(benchmark::kMillisecond);
// The fit to oN uses the N each benchmark passes to SetComplexityN. If the cost is linear, 100000
// points take about ten times as long as 10000, and a large RMS in the report shows a departure
// from that.
BENCHMARK(BM_Save)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_BareWrite)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_Open)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_BareRead)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
// Same sizes as BM_Open and BM_BareRead, so that the times can be compared row by row.
BENCHMARK(BM_AddAndClose)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
