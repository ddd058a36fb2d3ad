// Generated tapping components in the headless host with the plug-in on a copy of the sample
// catalog: the tapping builder's buildAll on a pipe class of DN 25 and DN 50 (six components,
// each made of two Tube runs, exported as its shape file, the catalog saved after each) against
// one createComponent into an empty family. Each round works on a new pipe class whose family is
// destroyed afterwards, so the catalog saved is the sample's plus that family; "saves" counts
// the catalog saves of a round and "saved_components" the components they wrote in all.

#include <platform/rhino.h>

#include <string>

#include <benchmark/benchmark.h>

#include "TappingBuilder.h"
#include "component/Family.h"
#include "hostkit/Doc.h"
#include "on/Uuid.h"
#include "pipe/Class.h"
#include "tapping/AutomaticClass.h"

#include "../support/linkedPlugIn.h"

namespace {

using pipingStandard::pipe::Class;

nominalSize::Key dn(unsigned p) { return nominalSize::Key::Get_Instance(nominalSize::DN(p)); }

// The host on a copy of the sample catalog, its document's units followed.
pf::Host& host() { return benchSample::linkedPlugInHost(); }

// A pipe class of DN 25 and DN 50 with its automatic tapping class and builder.
Class* newClass() {
  static int s_count = 0;
  Class* const l_class = new Class(L"Bench" + std::to_wstring(++s_count));
  Class const* const l_source = Class::Registry::Get_Instance(L"ASME/Sch40");
  for (unsigned const l_dn : {25u, 50u}) l_class->add(dn(l_dn), l_source->get(dn(l_dn)).a_diameter);
  new tw::tapping::AutomaticClass(l_class);
  new tw::TappingBuilder(l_class);
  return l_class;
}

// The class's family (its components with it) and the class (its tapping class and builder
// with it).
void destroy(Class* p_class) {
  std::wstring const l_family = tw::tapping::AutomaticClass::instanceFor(p_class)->familyName();
  if (component::Family::Has_Instance(l_family)) delete component::Family::Get_Instance(l_family);
  delete p_class;
}

void BuildAll(benchmark::State& p_state) {
  hostkit::Doc l_doc(*host().doc());
  for (auto _ : p_state) {
    p_state.PauseTiming();
    Class* const l_class = newClass();
    p_state.ResumeTiming();
    tw::TappingBuilder::instanceFor(l_class)->buildAll(l_doc);
    p_state.PauseTiming();
    destroy(l_class);
    p_state.ResumeTiming();
  }
  // One save after each of the six components, the family growing by one each time.
  p_state.counters["saves"] = 6;
  p_state.counters["saved_components"] = 1 + 2 + 3 + 4 + 5 + 6;
  p_state.SetItemsProcessed(p_state.iterations() * 6);
}

void CreateOneComponent(benchmark::State& p_state) {
  hostkit::Doc l_doc(*host().doc());
  for (auto _ : p_state) {
    p_state.PauseTiming();
    Class* const l_class = newClass();
    tw::tapping::AutomaticClass const* const l_automatic =
        tw::tapping::AutomaticClass::instanceFor(l_class);
    p_state.ResumeTiming();
    l_automatic->createComponent(dn(50), dn(25), ON_PI / 2, l_doc, on::Uuid::Create());
    p_state.PauseTiming();
    destroy(l_class);
    p_state.ResumeTiming();
  }
  p_state.counters["saves"] = 1;
  p_state.counters["saved_components"] = 1;
  p_state.SetItemsProcessed(p_state.iterations());
}

}  // namespace

BENCHMARK(BuildAll)->Unit(benchmark::kMillisecond);
BENCHMARK(CreateOneComponent)->Unit(benchmark::kMillisecond);
