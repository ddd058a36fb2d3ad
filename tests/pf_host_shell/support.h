#pragma once
// The fixture of the shell tests: a host test with a fresh clipboard, the record helpers and a
// two-level layer tree.
#include <platform/host/modelfile.h>
#include <platform/rhino.h>
#include <platform/testing/fixture.h>

#include <string>
#include <vector>

namespace shelltest {

class ShellTest : public pf::testing::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    pf::ModelFile::clipboard().clear();
  }
  // The records of a run, one per line, indentation removed.
  static std::string records(const pf::RunResult& p_run) {
    std::string l_text;
    for (std::string l_line : p_run.records) {
      l_line.erase(0, l_line.find_first_not_of(' '));
      l_text += l_line + "\n";
    }
    return l_text;
  }
  // The "end NAME RESULT" records of a run.
  static std::vector<std::string> ends(const pf::RunResult& p_run) {
    std::vector<std::string> l_ends;
    for (std::string l_line : p_run.records) {
      l_line.erase(0, l_line.find_first_not_of(' '));
      if (l_line.rfind("end ", 0) == 0) l_ends.push_back(l_line);
    }
    return l_ends;
  }
  // Layers "Piping" (1), "Piping::Pipes" (2) and "Other" (3) of the document.
  void addLayers() {
    CRhinoLayerTable& l_table = doc().m_layer_table;
    ON_Layer l_piping;
    l_piping.SetLayerName(L"Piping");
    int const l_pipingIndex = l_table.AddLayer(l_piping);
    ON_Layer l_pipes;
    l_pipes.SetLayerName(L"Pipes");
    l_pipes.SetParentLayerId(l_table[l_pipingIndex].Id());
    l_table.AddLayer(l_pipes);
    ON_Layer l_other;
    l_other.SetLayerName(L"Other");
    l_table.AddLayer(l_other);
  }
  // The id of a layer as the event recorder writes it.
  std::string layerId(int p_index) {
    char l_text[40];
    return ON_UuidToString(doc().m_layer_table[p_index].Id(), l_text);
  }
};

}  // namespace shelltest
