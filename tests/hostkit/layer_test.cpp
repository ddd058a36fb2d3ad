// The layer wrapper: piping layers, the piping root, sub-layers and paths.
#include "support.h"

#include "common/core/TW_error.h"
#include "hostkit/Doc.h"
#include "hostkit/Layer.h"
#include "hostkit/alert.h"

#include <gtest/gtest.h>

namespace hostkit_test {
namespace {

// The fixture keeps the layers of its tree as table indices and wraps them afresh through layer(),
// so a check reads the document as it is at that moment and not a wrapper made before a change.
class Layers : public HostkitTest {
 protected:
  void SetUp() override {
    HostkitTest::SetUp();
    // The silenced alerts are kept for the whole process, not per document. One silenced by an
    // earlier test would suppress the dialog that CurrentIsPipingCreatesTheRootOnce expects.
    hostkit::HidableAlert::Clear_Disabled();
  }
  // Site > Piping network > Pipes, and a top-level "piping network".
  void buildTree() {
    hostkit::Doc l_doc(doc());
    // The root is deliberately placed below another layer, so the tests also cover a piping
    // network that is not at the top level.
    a_site = l_doc.addLayer(L"Site");
    a_root = l_doc.layer(a_site).addSubLayer(l_doc, L"Piping network", ON_Layer()).index();
    a_pipes = l_doc.layer(a_root).addSubLayer(l_doc, L"Pipes", ON_Layer()).index();
    // This name differs from the root's only in its first letter, which shows that the root is
    // recognised with case taken into account.
    a_lower = l_doc.addLayer(L"piping network");
  }
  hostkit::Layer layer(int p_index) { return hostkit::Doc(doc()).layer(p_index); }
  // -1 is the index for no layer, as FindLayer also returns it. The members hold real indices only
  // after buildTree.
  int a_site = -1, a_root = -1, a_pipes = -1, a_lower = -1;
};

// A layer counts as piping when it is the root or lies below it. The parent above the root, the
// lower-case twin and layer 0 do not.
TEST_F(Layers, PipingLayersAreTheRootAndBelow) {
  buildTree();
  EXPECT_TRUE(layer(a_pipes).isPiping());
  EXPECT_TRUE(layer(a_root).isPiping());
  EXPECT_FALSE(layer(a_site).isPiping());
  EXPECT_FALSE(layer(a_lower).isPiping());
  EXPECT_FALSE(layer(0).isPiping());
  EXPECT_EQ(layer(a_pipes).get_parent().index(), a_root);
  EXPECT_FALSE(layer(a_site).has_parent());
  // Asking a top-level layer for its parent throws, so callers have to check has_parent first.
  EXPECT_THROW(layer(a_site).get_parent(), TW_error::TW_Exception);
}

// The path names the layers below the given ancestor down to the layer itself, without the
// ancestor. Seen from itself the path is empty, and seen from layer 0, which is no ancestor, it
// starts at the top with Site.
TEST_F(Layers, RelativePaths) {
  buildTree();
  EXPECT_EQ(layer(a_pipes).relativePath(layer(a_pipes)), boost::filesystem::path());
  EXPECT_EQ(layer(a_pipes).relativePath(layer(a_root)), boost::filesystem::path("Pipes"));
  EXPECT_EQ(layer(a_pipes).relativePath(layer(a_site)),
            boost::filesystem::path("Piping network") / "Pipes");
  EXPECT_EQ(layer(a_pipes).relativePath(layer(0)),
            boost::filesystem::path("Site") / "Piping network" / "Pipes");
}

TEST_F(Layers, SubLayersInTableOrder) {
  buildTree();
  hostkit::Doc l_doc(doc());
  hostkit::Layer l_site = layer(a_site);
  // This layer is added after the root, so it must come last among the children of Site.
  int const l_second = l_site.addSubLayer(l_doc, L"Other", ON_Layer()).index();
  std::list<hostkit::Layer> const l_children = l_site.subLayers(l_doc);
  // Pipes is a grandchild of Site and is not counted, so two children remain. The lookup by name
  // below keeps to direct children in the same way.
  ASSERT_EQ(l_children.size(), 2u);
  EXPECT_EQ(l_children.front().index(), a_root);
  EXPECT_EQ(l_children.back().index(), l_second);
  EXPECT_EQ(l_site.subLayer(l_doc, L"Other")->index(), l_second);
  EXPECT_FALSE(l_site.subLayer(l_doc, L"Pipes"));
}

TEST_F(Layers, SetLayerTakesTheSourcesFromTheParent) {
  buildTree();
  ON_3dmObjectAttributes l_attributes;
  // The name stands for the attributes that setLayer has no business with, and must survive the
  // call.
  l_attributes.m_name = L"kept";
  layer(a_pipes).setLayer(l_attributes);
  EXPECT_EQ(l_attributes.m_layer_index, a_pipes);
  // In openNURBS the value 3 is color_from_parent, so the object takes its colour from its parent
  // and not from its layer (0).
  EXPECT_EQ(static_cast<int>(l_attributes.ColorSource()), 3);
  EXPECT_EQ(l_attributes.m_name, ON_wString(L"kept"));
}

// With no root in the document, the first call creates one at the top level, makes it current and
// says so in a dialog that the user can silence. The second call finds it in place and changes
// nothing.
TEST_F(Layers, CurrentIsPipingCreatesTheRootOnce) {
  hostkit::Doc l_doc(doc());
  EXPECT_TRUE(hostkit::Layer::CurrentIsPiping(l_doc));
  int const l_root = doc().LayerTable().FindLayer(L"Piping network");
  ASSERT_NE(l_root, -1);
  EXPECT_FALSE(doc().LayerTable()[l_root].ParentLayer());
  EXPECT_EQ(doc().LayerTable().CurrentLayerIndex(), l_root);
  EXPECT_EQ(recordsStartingWith("dialog "),
            (std::vector<std::string>{"dialog 2000 \"Alert\" -> ok"}));
  EXPECT_TRUE(hostkit::Layer::CurrentIsPiping(l_doc));
  // The records have not been cleared in between, so a count of 1 means that the second call added
  // no dialog.
  EXPECT_EQ(recordsStartingWith("dialog ").size(), 1u);
  EXPECT_TRUE(messageBoxes().empty());
}

// Once a root exists, the current layer is not moved for the user. The command is refused with
// result 1, and layer 0 stays current.
TEST_F(Layers, CurrentOutsideAnExistingRootIsRefused) {
  buildTree();
  pf::RunResult const l_run = run("-HKP_Layer\n");
  EXPECT_EQ(resultOf(l_run, L"HKP_Layer"), 1);
  EXPECT_EQ(messageBoxes(), (std::vector<std::string>{alertRecord(std::string(
                                "The current layer is not a piping layer. Command canceled."))}));
  EXPECT_EQ(doc().LayerTable().CurrentLayerIndex(), 0);
  EXPECT_TRUE(recordsStartingWith("dialog ").empty());
}

TEST_F(Layers, DeletedRootIsRestoredNotCreatedAgain) {
  hostkit::Doc l_doc(doc());
  int const l_root = l_doc.addLayer(L"Piping network");
  // A deleted layer keeps its place in the table. That is why the same index can be expected back
  // once the root has been restored.
  ASSERT_TRUE(doc().LayerTable().DeleteLayer(l_root));
  hostkit::Layer const l_found = hostkit::Layer::GetPipingRoot(l_doc);
  EXPECT_EQ(l_found.index(), l_root);
  EXPECT_FALSE(doc().LayerTable()[l_root].IsDeleted());
  // A repeated lookup must return the restored layer and not add another one.
  EXPECT_EQ(hostkit::Layer::GetPipingRoot(l_doc).index(), l_root);
}

}  // namespace
}  // namespace hostkit_test
