// TW_Avoidance's picker on pipelines put straight into documents (bench/support/pipingChain.h:
// DN 80, SR elbows, pipes of 840 between elbows), each pair run by turns
// (bench/support/paired.h):
//   - mouse moves of the target stage (the cursor mapped into the detour's region, the bend
//     points and four preview elbows with their cylinders, the change drawn) on a pipe of a
//     10^4-element model, against the same moves on a pipe of a 100-element model;
//   - the angle search over 4, 16 or 64 angle values (each angle's feasibility tested once for
//     the "Angle" option, then its checker built once), per angle, against the same search over
//     4 values;
//   - the commit of a detour (the pipe's assembly duplicated, the pipe replaced by five pipes and
//     four elbows, joined) in a pipe-elbow-pipe model, against running bare the Tube and Pipe
//     scripts of the same pieces (kept from the trace of the commit, each elbow's arc added and
//     selected for its Pipe script).
#include <platform/rhino.h>
#include <platform/session/session.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>

#include "../support/benchCommand.h"
#include "../support/hostMove.h"
#include "../support/paired.h"
#include "../support/pipingChain.h"
#include "AngleValues.h"
#include "assembling/Links.h"
#include "avoidance/Picker.h"
#include "elbow/CurvatureElbow.h"
#include "hostkit/Doc.h"
#include "tracekit/File.h"

namespace avoidance_bench {

namespace {

void withoutRecording() {
  static bool const s_off = (assembling::Manipulation::Set_Recording(false), true);
  benchmark::DoNotOptimize(s_off);
}

// A detour of the middle pipe of a chain, its reference accepted at 200 from the pipe's first
// end; cursors beside the pipe, 16 of them.
class Detour {
 public:
  explicit Detour(int p_elements) : a_chain(p_elements) {
    benchPiping::Chain::Active const l_active(a_chain);
    if (tw::getAngleValues().empty()) tw::setAngleValues({90.f});
    pipingStandard::elbow::Class::Set_Default(
        pipingStandard::elbow::Class::Registry::Get_Instance(L"CurvatureFactor:1.0xDN:ASME/Sch40"));
    std::size_t const l_pipe = (a_chain.size() / 2) | 1;
    tw::ConnectionCircle* const l_first = a_chain.element(l_pipe)->ccs().front();
    tw::ConnectionCircle* const l_last = a_chain.element(l_pipe)->ccs().back();
    a_picker = tw::avoidance::Picker::create(l_first, a_chain.a_doc, true);
    if (!a_picker) throw std::runtime_error("no detour on the pipe");
    a_picker->setAbscissa(200);
    a_picker->endOnAbscissa();
    if (!a_picker->acceptReferencePoint()) throw std::runtime_error("the reference was refused");
    ON_3dPoint const l_from = l_first->circle.center(), l_to = l_last->circle.center();
    ON_3dVector l_axis = l_to - l_from;
    l_axis.Unitize();
    ON_3dVector const l_across = ON_CrossProduct(l_axis, ON_3dVector(0, 0, 1));
    for (int l_i = 0; l_i < 16; ++l_i)
      a_cursors.push_back(l_from + (450. + 10 * l_i) * l_axis + (200. + 15 * l_i) * l_across +
                          ON_3dVector(0, 0, 20.0 * (l_i % 4)));
  }
  ~Detour() {
    benchPiping::Chain::Active const l_active(a_chain);
    a_picker.reset();
  }
  Detour(Detour const&) = delete;
  Detour& operator=(Detour const&) = delete;

  // The processor time of a move to every cursor as the host makes it; the draw log emptied.
  double moves() {
    benchPiping::Chain::Active const l_active(a_chain);
    CRhinoGetPoint& l_getter = a_picker->getter();
    double const l_seconds = benchPaired::seconds([&] {
      for (ON_3dPoint const& l_cursor : a_cursors) benchMove::move(l_getter, l_cursor);
    });
    if (!a_picker->data().a_elbows[3]) throw std::runtime_error("no preview elbows");
    pf::Session::current()->clearLogs();
    return l_seconds;
  }

  // The "Angle" option made (every angle value's feasibility tested once), then each angle's
  // checker built once; the processor time per angle.
  double angleSearch() {
    benchPiping::Chain::Active const l_active(a_chain);
    tw::AngleMap const l_angles = *tw::angleCatalog()->a_items;
    double const l_seconds = benchPaired::seconds([&] {
      std::unique_ptr<tw::avoidance::Picker::AngleMapOption> const l_option =
          a_picker->makeAngleOption();
      benchmark::DoNotOptimize(l_option->domain().size());
      for (auto const& l_entry : l_angles) a_picker->data().setAngle(l_entry);
    });
    if (!a_picker->data().a_checker) throw std::runtime_error("the last angle gave no checker");
    return l_seconds / static_cast<double>(l_angles.size());
  }

  benchPiping::Chain a_chain;
  std::unique_ptr<tw::avoidance::Picker> a_picker;
  std::vector<ON_3dPoint> a_cursors;
};

// Arg: none. Counters in ms per turn of 16 moves.
void AvoidanceMoveIn10kAgainst100(benchmark::State& p_state) {
  withoutRecording();
  Detour l_large(10000);
  Detour l_small(100);
  benchPaired::pairedLoop(
      p_state, [&] { return l_large.moves(); }, [&] { return l_small.moves(); });
}
BENCHMARK(AvoidanceMoveIn10kAgainst100)->Unit(benchmark::kMillisecond)->MinTime(2);

// N angle values spread over (0, 90].
std::set<float> anglesOf(int p_count) {
  std::set<float> l_angles;
  for (int l_i = 1; l_i <= p_count; ++l_i) l_angles.insert(static_cast<float>(90. * l_i / p_count));
  return l_angles;
}

// Arg: the number of angle values; counters in ms per angle, against the search over 4 values.
void AvoidanceAngleSearchPerAngle(benchmark::State& p_state) {
  withoutRecording();
  int const l_count = static_cast<int>(p_state.range(0));
  Detour l_detour(100);
  benchPaired::pairedLoop(
      p_state,
      [&] {
        tw::setAngleValues(anglesOf(l_count));
        return l_detour.angleSearch();
      },
      [&] {
        tw::setAngleValues(anglesOf(4));
        return l_detour.angleSearch();
      });
  tw::setAngleValues({90.f});
}
BENCHMARK(AvoidanceAngleSearchPerAngle)
    ->ArgName("angles")
    ->Arg(4)
    ->Arg(16)
    ->Arg(64)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1);

// One detour's commit, and its pieces' scripts kept for the bare turn.
class Commit {
 public:
  // Prepares and commits a detour of the middle pipe of a new pipe-elbow-pipe model (not
  // timed up to the commit); the processor time of prepare and commit.
  double commit() {
    Detour l_detour(3);
    benchPiping::Chain::Active const l_active(l_detour.a_chain);
    l_detour.moves();
    boost::filesystem::path const l_trace = logging::trace::File::FilePath();
    logging::trace::File::Get_Instance() << L"";
    std::uintmax_t const l_from =
        boost::filesystem::exists(l_trace) ? boost::filesystem::file_size(l_trace) : 0;
    hostkit::Doc& l_doc = l_detour.a_chain.a_doc;
    double const l_seconds = benchPaired::seconds([&] {
      hostkit::DrawingOff const l_off(l_doc);
      l_detour.a_picker->prepare(l_doc);
      l_detour.a_picker->commit(l_doc);
    });
    a_objects = static_cast<int>(l_detour.a_chain.a_host.LiveObjects().size());
    if (a_kept.a_scripts.empty()) keep(l_trace, l_from, l_detour);
    return l_seconds;
  }
  // The kept scripts run in a new pipe-elbow-pipe model.
  double bare() {
    benchPiping::Chain l_chain(3);
    benchPiping::Chain::Active const l_active(l_chain);
    double const l_seconds = benchPaired::seconds([&] { a_kept.runBare(l_chain.a_host); });
    pf::Session::current()->clearLogs();
    return l_seconds;
  }

  benchCommand::KeptScripts a_kept;
  int a_objects = 0;

 private:
  void keep(boost::filesystem::path const& p_trace, std::uintmax_t p_from, Detour& p_detour) {
    std::ifstream l_in(p_trace.string());
    l_in.seekg(static_cast<std::streamoff>(p_from));
    std::string const l_head = "Running command : ";
    for (std::string l_line; std::getline(l_in, l_line);)
      if (l_line.compare(0, l_head.size(), l_head) == 0)
        a_kept.a_scripts.push_back(ON_wString(ON_String(l_line.substr(l_head.size()).c_str())));
    for (auto const& l_elbow : p_detour.a_picker->data().a_elbows)
      if (auto const* const l_curved =
              dynamic_cast<tw::elbow::CurvatureElbow const*>(l_elbow.get()))
        a_kept.a_arcs.push_back(l_curved->fillet().a_results.a_arc.value());
    if (a_kept.a_arcs.size() != 4 || a_kept.a_scripts.size() != a_kept.a_arcs.size() + 5)
      throw std::runtime_error("the trace holds " + std::to_string(a_kept.a_scripts.size()) +
                               " scripts for " + std::to_string(a_kept.a_arcs.size()) + " elbows");
  }
};

// Counters in ms per detour; the live objects after the commit.
void AvoidanceCommitAgainstBareScripts(benchmark::State& p_state) {
  withoutRecording();
  Commit l_commit;
  benchPaired::pairedLoop(
      p_state, [&] { return l_commit.commit(); }, [&] { return l_commit.bare(); });
  p_state.counters["objects"] = l_commit.a_objects;
  p_state.counters["scripts"] = static_cast<double>(l_commit.a_kept.a_scripts.size());
}
BENCHMARK(AvoidanceCommitAgainstBareScripts)->Unit(benchmark::kMillisecond)->Iterations(21);

}  // namespace

}  // namespace avoidance_bench
