#pragma once
// Populations, attributes and objects for the report engine's tests: two sub-populations of the
// global one, "P" and "Q", whose objects carry the letter p or q in their user string
// "test:kind"; the global attributes T:a, T:b (numbers) and T:name; P:x, Q:y (strings).
#include <map>
#include <memory>
#include <string>

#include "attribute/sdk/Population.h"
#include "extrafield/src/report/Filter.h"
#include "fixture.h"

namespace extrafield_test {

class KindPopulation : public attribute::sdk::Population {
 public:
  KindPopulation(std::wstring const& p_name, wchar_t p_kind)
      : Population(p_name, attribute::sdk::GlobalPopulation::Get_Instance()), a_kind(p_kind) {}
  bool accepts(CRhinoObject const* p_object) const override;

 private:
  wchar_t a_kind;
};

struct ReportTest : ExtrafieldTest {
  void SetUp() override;
  // A point object of the given kinds ("pq", "p", "") with these user strings.
  CRhinoObject* object(std::wstring const& p_kinds,
                       std::map<std::wstring, std::wstring> const& p_values = {});
  // The filter tree in short: H<text +sort -sort g:group c:name=formula .ext>, R(items) with
  // "text" and @name (@name% with a format), S{population:filter | ...}, F<text>.
  static std::string describe(extrafields::report::Filter const& p_filter);
  // A template file of this test's home.
  std::string writeFile(std::string const& p_name, std::string const& p_bytes) const;
  static std::string readFile(std::string const& p_path);

  KindPopulation* p = nullptr;
  KindPopulation* q = nullptr;
};

}  // namespace extrafield_test
