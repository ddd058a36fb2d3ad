// The document wrapper's views: page views in creation order, closing a view, the running
// object getter.
#include "support.h"

#include "common/core/TW_error.h"
#include "hostkit/Doc.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

namespace hostkit_test {
namespace {

using DocViews = HostkitTest;

std::vector<std::wstring> names(std::list<CRhinoPageView*> const& p_pages) {
  std::vector<std::wstring> l_names;
  for (CRhinoPageView* l_page : p_pages)
    l_names.emplace_back(l_page->MainViewport().Name().Array());
  return l_names;
}

TEST_F(DocViews, PageViewsInCreationOrderAndClosed) {
  hostkit::Doc l_doc(doc());
  // Asking for the page views is enough to raise the flag checked next; a Doc that only asks for
  // inGetObject keeps it down, as the last test shows.
  EXPECT_TRUE(l_doc.getPageViews().empty());
  EXPECT_TRUE(l_doc.hasChanged());

  ASSERT_EQ(run("-_Layout \"Plan\"\n-_Layout \"Section A\"\n").exitCode, 0);
  std::list<CRhinoPageView*> const l_pages = l_doc.getPageViews();
  EXPECT_EQ(names(l_pages), (std::vector<std::wstring>{L"Plan", L"Section A"}));

  // Lowers the flag again so that the check after closeView sees what closeView itself did.
  l_doc.init_hasChanged();
  l_doc.closeView(l_pages.front());
  EXPECT_TRUE(l_doc.hasChanged());
  EXPECT_EQ(names(l_doc.getPageViews()), (std::vector<std::wstring>{L"Section A"}));
}

// The flag is raised before the outcome of the close is checked, so it is set although the view
// stayed open. The expression text ties the test to that one assertion.
TEST_F(DocViews, ARefusedCloseIsAnAssertionAfterTheFlag) {
  hostkit::Doc l_doc(doc());
  try {
    l_doc.closeView(&pf::activeView());
    FAIL() << "the standard view cannot be closed";
  } catch (TW_error::TW_Exception const& l_e) {
    EXPECT_EQ(l_e.expression(), L"l_status");
  }
  EXPECT_TRUE(l_doc.hasChanged());
}

// The running getter can only be seen while GetObjects waits for input. Getter therefore looks
// from inside acceptToken, which the host calls with the scripted pick, and keeps what it saw for
// the checks after the run.
TEST_F(DocViews, TheRunningObjectGetterLeavesTheFlag) {
  struct Getter : CRhinoGetObject {
    result acceptToken(std::wstring const& p_token) override {
      // A second Doc, built on the active document, so the getter is not found through state kept
      // in the outer l_doc.
      hostkit::Doc const l_doc(*pf::activeDocument());
      seen = l_doc.inGetObject();
      // The token must still go to the base class, or the pick would never complete.
      return CRhinoGetObject::acceptToken(p_token);
    }
    CRhinoGetObject* seen = nullptr;
  };
  class Picking : public CRhinoCommand {
   public:
    ON_UUID CommandUUID() override { return ON_nil_uuid; }
    wchar_t const* EnglishCommandName() override { return L"DocViewsPick"; }
    result RunCommand(CRhinoCommandContext const&) override {
      // Asks for exactly one object, which the scripted pick of the point added below supplies.
      getter.GetObjects(1, 1);
      return success;
    }
    // A member of the command, so that it outlives RunCommand and its seen pointer can be read
    // after the run.
    Getter getter;
  } l_command;
  hostkit::Doc l_doc(doc());
  EXPECT_EQ(l_doc.inGetObject(), nullptr);
  doc().AddPointObject(ON_3dPoint(1, 1, 0));
  ASSERT_EQ(run("-DocViewsPick <pick last>\n").exitCode, 0);
  // Compares addresses: the Doc must return this very getter, not just some getter.
  EXPECT_EQ(l_command.getter.seen, &l_command.getter);
  EXPECT_FALSE(l_doc.hasChanged());
}

}  // namespace
}  // namespace hostkit_test
