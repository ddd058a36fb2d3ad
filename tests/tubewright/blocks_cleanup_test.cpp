// Block definition cleanup: which definitions of nested blocks are deleted, by what the
// document places.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <platform/rhino.h>

#include "blocksCleanup.h"
#include "hostkit/Doc.h"

namespace {

// Definitions made of a point and of instances of the definitions named, in order; the
// instances placed in the document; then the cleanup. The names of the definitions left.
struct Blocks {
  // A definition may name only definitions listed before it, since the inner ones are looked up by
  // name while the outer one is being made.
  std::vector<std::pair<std::wstring, std::vector<std::wstring>>> definitions;
  std::vector<std::wstring> placed;
};

std::vector<std::wstring> leftAfterCleanup(Blocks const& p) {
  CRhinoDoc l_host;
  hostkit::Doc l_doc(l_host);
  CRhinoInstanceDefinitionTable& l_table = l_doc.instanceDefinitionTable();
  std::map<std::wstring, int> l_index;
  for (auto const& l_definition : p.definitions) {
    ON_SimpleArray<CRhinoObject const*> l_objects;
    // The point gives each definition at least one object, including those that hold no instance.
    std::vector<CRhinoObject const*> l_made{l_doc.addPoint(ON_3dPoint(0, 0, 0))};
    // at() throws for a name not defined yet, so a wrongly ordered row fails instead of building
    // something else.
    for (std::wstring const& l_inner : l_definition.second)
      l_made.push_back(l_doc.addInstanceObject(l_index.at(l_inner), ON_Xform(1), nullptr));
    for (CRhinoObject const* l_object : l_made) l_objects.Append(l_object);
    ON_InstanceDefinition l_settings;
    l_settings.SetName(l_definition.first.c_str());
    l_index[l_definition.first] = l_table.AddInstanceDefinition(l_settings, l_objects);
    // The objects served only as the source of the definition. Left in the document, the inner
    // instances would count as placed and would keep their definitions from the cleanup.
    for (CRhinoObject const* l_object : l_made) l_doc.deleteObject(l_object);
  }
  for (std::wstring const& l_name : p.placed)
    l_doc.addInstanceObject(l_index.at(l_name), ON_Xform(1), nullptr);
  tw::blocksCleanup(l_doc);
  std::vector<std::wstring> l_left;
  // A slot of the table may be null or marked as deleted, so both are skipped. The names come in
  // table order, which the rows follow in the order of their definitions.
  for (int l_i = 0; l_i < l_table.InstanceDefinitionCount(); ++l_i)
    if (l_table[l_i] && !l_table[l_i]->IsDeleted()) l_left.push_back(l_table[l_i]->Name());
  return l_left;
}

TEST(BlocksCleanup, UnusedDefinitionsGoNestedOnesByTheirOwnUse) {
  struct Row {
    char const* name;
    Blocks blocks;
    std::vector<std::wstring> left;
  };
  // The cases turn on nesting: an inner definition goes with its container when nothing else
  // places it, but stays when it is placed directly or when another container in use holds it.
  Row const l_rows[] = {
      {"no definition", {{}, {}}, {}},
      {"unused, and unused inside an unused one",
       {{{L"plain", {}}, {L"inner", {}}, {L"outer", {L"inner"}}}, {}},
       {}},
      {"an inner one also placed directly",
       {{{L"inner", {}}, {L"outer", {L"inner"}}}, {L"inner"}},
       {L"inner"}},
      {"a used one keeps its nesting at any depth, the unused one beside it goes",
       {{{L"inner", {}},
         {L"middle", {L"inner"}},
         {L"outer", {L"middle", L"inner"}},
         {L"other", {}}},
        {L"outer"}},
       {L"inner", L"middle", L"outer"}},
      {"one inner in a used and in an unused container",
       {{{L"inner", {}}, {L"used", {L"inner"}}, {L"unused", {L"inner"}}}, {L"used"}},
       {L"inner", L"used"}},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    EXPECT_EQ(leftAfterCleanup(l_row.blocks), l_row.left);
  }
}

}  // namespace
