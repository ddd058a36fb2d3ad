// The piping data model against bare baselines in the same program:
//   - Write and Read of the data of 10^5 two-circle pipes, linked in a chain, on memory
//     archives, against the bare write and read of the same chunks (nested ones included) and
//     bytes, and, for comparison, of the element chunks alone, each holding its bytes whole;
//     the Read and the bare read of the chunk tree also turn about in one benchmark;
//   - one redraw of a chain of 10^4 pipes through the connection-circle draw callback, against
//     one redraw of as many bare DrawCircle calls through a callback; both also turn about in
//     one benchmark, whose "ratio" counter is the median of the pairs' ratios, and the redraw
//     also turns about with bare DrawCircle calls of the very circles it draws (the same lines in
//     the draw log, so the same formatting of their numbers).
#include <platform/rhino.h>
#include <platform/session/session.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/filesystem/operations.hpp>
#include <boost/make_shared.hpp>

#include "ConnectionCircle.h"
#include "ConnectionCircleDrawCallBack.h"
#include "ObjectLinks.h"
#include "PipeUD.h"
#include "assembling/Links.h"
#include "hostkit/Doc.h"
#include "info/PipeInfo.h"
#include "nominalSize/Units.h"
#include "pipe/Class.h"
#include "pipe/io/UsedPipes.h"
#include "tracekit/File.h"

#include "../support/bareArchive.h"
#include "../support/benchHost.h"
#include "../support/keptHeap.h"
#include "../support/redraw.h"

namespace {

namespace fs = boost::filesystem;
using pipingStandard::pipe::Class;
typedef io::UsedCatalogData<pipingStandard::pipe::Pipe*> Used;

constexpr int g_elements = 100000;
constexpr int g_drawn = 10000;
constexpr unsigned g_sizes = 20;

nominalSize::Key dn(unsigned p) { return nominalSize::Key::Get_Instance(nominalSize::DN(p)); }

// The sizes DN 10..200, one pipe class of them and the link classes, once; the trace in a
// temporary folder.
Class& pipeClass() {
  static Class* const l_class = [] {
    fs::path const l_path = fs::temp_directory_path() / fs::unique_path("tw-bench-%%%%-%%%%");
    fs::create_directories(l_path);
    logging::trace::File::a_Path = l_path;
    nominalSize::Key::Clear_Instances();
    for (unsigned l_size = 1; l_size <= g_sizes; ++l_size)
      nominalSize::Key(nominalSize::DN(10 * l_size), nominalSize::NPS(l_size));
    nominalSize::Units::NotifyUnitChange();
    Class* const l_new = new Class(L"P");
    for (unsigned l_size = 1; l_size <= g_sizes; ++l_size) {
      using boost::units::si::meters;
      double const l_od = 0.012 * l_size;
      l_new->add(dn(10 * l_size), nominalSize::PipeDiameter(l_od * meters, 0.9 * l_od * meters,
                                                            0.05 * l_od * meters));
    }
    tw::registerLinkClassIds();
    return l_new;
  }();
  return *l_class;
}

// p_count pipes of 1000 along x on point objects of the document, each linked to the next.
std::vector<tw::PipeUD*> chain(CRhinoDoc& p_host, int p_count) {
  Class& l_class = pipeClass();
  hostkit::Doc l_doc(p_host);
  std::vector<tw::PipeUD*> l_pipes;
  l_pipes.reserve(static_cast<std::size_t>(p_count));
  for (int l_i = 0; l_i < p_count; ++l_i) {
    nominalSize::Key const l_key = dn(10 * (1 + static_cast<unsigned>(l_i / 100) % g_sizes));
    auto* const l_pipe = const_cast<pipingStandard::pipe::Pipe*>(&l_class.get(l_key));
    ON_3dPoint const l_from(1000.0 * l_i, 100.0 * (l_i % 7), 0);
    ON_3dPoint const l_to(1000.0 * (l_i + 1), 100.0 * ((l_i + 1) % 7), 0);
    ON_3dVector l_axis = l_to - l_from;
    l_axis.Unitize();
    l_pipes.push_back(new tw::PipeUD(l_doc, info::PipeInfo(info::PipeData(l_pipe)),
                                     l_doc.addPoint(l_from),
                                     {nominalSize::Circle(ON_Plane(l_from, -l_axis), l_key),
                                      nominalSize::Circle(ON_Plane(l_to, l_axis), l_key)},
                                     0));
    if (l_i > 0 && l_pipes[l_i - 1]->get_ccs().back()->circle.a_nd == l_key)
      l_pipes[l_i - 1]->get_ccs().back()->connect(l_pipes.back()->get_ccs().front(), l_doc);
  }
  return l_pipes;
}

// The written pipes, in a document of their own.
std::vector<tw::PipeUD*> const& written() {
  static CRhinoDoc s_host;
  static std::vector<tw::PipeUD*> const l_pipes = chain(s_host, g_elements);
  return l_pipes;
}

// Each pipe's data written in turn, as the document save writes them (linked ends registered,
// the catalogue pipes referenced by the model's used pipes).
benchBare::Bytes writeAll() {
  Used::WrittenData() = boost::make_shared<Used::WrittenMap>();
  pf::MemoryArchive l_archive;
  for (tw::PipeUD const* l_pipe : written())
    if (!l_pipe->Write(l_archive)) throw std::runtime_error("write failed");
  Used::WrittenData().reset();
  assembling::clearRegisteredLinks();
  return l_archive.takeBytes();
}

void Write(benchmark::State& p_state) {
  written();
  for (auto _ : p_state) benchmark::DoNotOptimize(writeAll());
  p_state.SetItemsProcessed(p_state.iterations() * g_elements);
}

// Each record of p_bytes read into new pipe data, as the host reads user data; false when one
// did not read.
bool readAll(benchBare::Bytes const& p_bytes, std::vector<std::unique_ptr<tw::PipeUD>>& p_read) {
  bool l_ok = true;
  Used::ReadData_() = boost::make_shared<Used::ReadData>();
  pf::MemoryArchive l_archive(p_bytes.data(), p_bytes.size());
  for (std::unique_ptr<tw::PipeUD>& l_pipe : p_read) {
    l_pipe.reset(new tw::PipeUD);
    l_ok &= l_pipe->Read(l_archive);
  }
  Used::ReadData_().reset();
  return l_ok;
}

void dropAll(std::vector<std::unique_ptr<tw::PipeUD>>& p_read) {
  for (std::unique_ptr<tw::PipeUD>& l_pipe : p_read) l_pipe.reset();
}

// The records read, then dropped untimed.
void Read(benchmark::State& p_state) {
  benchBare::Bytes const l_bytes = writeAll();
  std::vector<std::unique_ptr<tw::PipeUD>> l_read(g_elements);
  for (auto _ : p_state) {
    if (!readAll(l_bytes, l_read)) p_state.SkipWithError("read failed");
    p_state.PauseTiming();
    dropAll(l_read);
    p_state.ResumeTiming();
  }
  p_state.SetItemsProcessed(p_state.iterations() * g_elements);
}

// The Read and the bare read of the same chunk tree, turn about.
void ReadAgainstBareTree(benchmark::State& p_state) {
  benchBare::Bytes const l_bytes = writeAll();
  benchBare::Tree const l_tree = benchBare::tree(l_bytes);
  benchBare::Bytes l_target(l_tree.bytes.size());
  std::vector<std::unique_ptr<tw::PipeUD>> l_read(g_elements);
  bool l_ok = true;
  benchPaired::pairedLoop(
      p_state,
      [&] {
        double const l_seconds = benchPaired::seconds([&] { l_ok &= readAll(l_bytes, l_read); });
        dropAll(l_read);
        return l_seconds;
      },
      [&] {
        return benchPaired::seconds(
            [&] { l_ok &= benchBare::readTreeOnce(l_tree, l_bytes, l_target); });
      });
  if (!l_ok) p_state.SkipWithError("read failed");
}

// The same chunks, nested ones included, and the bytes between them.
void BareChunkWrite(benchmark::State& p_state) {
  benchBare::Bytes const l_bytes = writeAll();
  benchBare::writeTree(p_state, benchBare::tree(l_bytes), l_bytes);
}

void BareChunkRead(benchmark::State& p_state) {
  benchBare::Bytes const l_bytes = writeAll();
  benchBare::readTree(p_state, benchBare::tree(l_bytes), l_bytes);
}

// Only the element chunks, each holding its bytes in one piece.
void BareElementChunkWrite(benchmark::State& p_state) {
  benchBare::Bytes const l_bytes = writeAll();
  benchBare::writeChunks(p_state, benchBare::payloads(l_bytes), l_bytes);
}

void BareElementChunkRead(benchmark::State& p_state) {
  benchBare::readChunks(p_state, writeAll(), g_elements);
}

pf::Host& host() { return benchHost::host({"pf_probe.so"}); }
// The draw log's lines are counted.
[[maybe_unused]] bool const g_drawLog = benchHost::keepDrawLog();

// A callback that draws nothing, so that the frame is the plug-in callback's.
struct NoDrawing : CRhinoDrawCallback {
  void DrawMiddleground(CRhinoViewport&, CRhinoDoc&) override {}
};

// The circles one redraw of the network draws (the draw log's circle lines).
std::int64_t drawnCircles(tw::ConnectionCircleDrawCallBack& p_callback) {
  CRhinoView::AddDrawCallback(&p_callback);
  pf::activeDocument()->Redraw();
  CRhinoView::RemoveDrawCallback(&p_callback);
  std::int64_t l_count = 0;
  for (std::string const& l_line : host().session().logLines(pf::Session::Log::Draw))
    if (l_line.find("circle") != std::string::npos) ++l_count;
  host().session().clearLogs();
  return l_count;
}

// A new document holding a chain of g_drawn pipes; the circles its redraw draws.
std::int64_t newNetwork(tw::ConnectionCircleDrawCallBack& p_callback) {
  host().newDocument();
  pipeClass();
  chain(*pf::activeDocument(), g_drawn);
  return drawnCircles(p_callback);
}

void RedrawNetwork(benchmark::State& p_state) {
  tw::ConnectionCircleDrawCallBack l_callback;
  std::int64_t const l_circles = newNetwork(l_callback);
  CRhinoView::AddDrawCallback(&l_callback);
  NoDrawing l_none;
  benchRedraw::redrawLoop(p_state, l_none);
  CRhinoView::RemoveDrawCallback(&l_callback);
  p_state.counters["circles"] = static_cast<double>(l_circles);
}

// As many bare circles as the network's redraw draws.
void RedrawBareCircles(benchmark::State& p_state) {
  tw::ConnectionCircleDrawCallBack l_callback;
  std::int64_t const l_circles = newNetwork(l_callback);
  host().newDocument();
  benchRedraw::BareCircles l_bare(benchRedraw::circles(static_cast<int>(l_circles)));
  benchRedraw::redrawLoop(p_state, l_bare);
  p_state.counters["circles"] = static_cast<double>(l_circles);
}

// The network's redraw and as many bare circles, turn about in the same document.
void RedrawNetworkAgainstBare(benchmark::State& p_state) {
  tw::ConnectionCircleDrawCallBack l_callback;
  std::int64_t const l_circles = newNetwork(l_callback);
  benchRedraw::BareCircles l_bare(benchRedraw::circles(static_cast<int>(l_circles)));
  benchRedraw::pairedRedrawLoop(p_state, l_callback, l_bare);
  p_state.counters["circles"] = static_cast<double>(l_circles);
}

// The circles a redraw of the pipes draws: each free circle, and each linked pair once.
std::vector<ON_Circle> drawnBy(std::vector<tw::PipeUD*> const& p_pipes) {
  std::vector<ON_Circle> l_circles;
  for (tw::PipeUD const* l_pipe : p_pipes)
    for (tw::ConnectionCircle const* l_cc : l_pipe->ccs()) {
      assembling::ObjectLink const* const l_opposite = l_cc->ObjectLink::get_opposite();
      if (!l_opposite || static_cast<assembling::ObjectLink const*>(l_cc) < l_opposite)
        l_circles.push_back(l_cc->circle.onCircle());
    }
  return l_circles;
}

// The network's redraw and the bare DrawCircle calls of the same circles, turn about.
void RedrawNetworkAgainstItsCircles(benchmark::State& p_state) {
  host().newDocument();
  pipeClass();
  std::vector<tw::PipeUD*> const l_pipes = chain(*pf::activeDocument(), g_drawn);
  tw::ConnectionCircleDrawCallBack l_callback;
  std::int64_t const l_circles = drawnCircles(l_callback);
  benchRedraw::BareCircles l_bare(drawnBy(l_pipes));
  if (static_cast<std::int64_t>(l_bare.count()) != l_circles)
    p_state.SkipWithError("the bare side draws other circles");
  benchRedraw::pairedRedrawLoop(p_state, l_callback, l_bare);
  p_state.counters["circles"] = static_cast<double>(l_circles);
}

}  // namespace

BENCHMARK(Write)->Unit(benchmark::kMillisecond);
BENCHMARK(Read)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadAgainstBareTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BareChunkWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BareChunkRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BareElementChunkWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BareElementChunkRead)->Unit(benchmark::kMillisecond);
BENCHMARK(RedrawNetwork)->Unit(benchmark::kMillisecond);
BENCHMARK(RedrawBareCircles)->Unit(benchmark::kMillisecond);
BENCHMARK(RedrawNetworkAgainstBare)->Unit(benchmark::kMillisecond);
BENCHMARK(RedrawNetworkAgainstItsCircles)->Unit(benchmark::kMillisecond);
