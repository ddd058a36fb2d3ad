// Event dispatch: registration order, changes during an event, guarded calls.
#include <platform/host/doc.h>
#include <platform/host/events.h>
#include <platform/testing/events.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Writes "<name>:<serial>" for each added object into a shared log, then runs its hook.
class LoggingWatcher : public CRhinoEventWatcher {
 public:
  // The log is held by reference and must outlive the watcher. Several watchers write to the same
  // log, which makes the order of their calls visible.
  LoggingWatcher(std::string p_name, std::vector<std::string>& p_log)
      : a_name(std::move(p_name)), a_log(p_log) {}
  // Logs before running the hook, so a hook that throws or changes the watchers still leaves its
  // entry.
  void OnAddObject(CRhinoDoc&, CRhinoObject& p_object) override {
    a_log.push_back(a_name + ":" + std::to_string(p_object.RuntimeSerialNumber()));
    if (a_hook) a_hook();
  }
  std::function<void()> a_hook;

 private:
  std::string a_name;
  std::vector<std::string>& a_log;
};

class Events : public ::testing::Test {
 protected:
  // The error handler and the error list are shared by the whole process, so each test clears what
  // an earlier one left.
  void SetUp() override {
    pf::setHostErrorHandler(nullptr);
    pf::hostErrors().clear();
  }
  CRhinoDoc a_doc;
  std::vector<std::string> a_log;
  void add() { a_doc.AddPointObject(ON_3dPoint(0, 0, 0)); }
};

TEST_F(Events, EnabledWatchersInRegistrationOrder) {
  LoggingWatcher l_b("b", a_log), l_a("a", a_log), l_c("c", a_log);
  l_b.Register();
  l_a.Register();
  l_c.Register();
  l_a.Enable();
  l_b.Enable();
  add();  // c is registered but disabled
  // a was enabled before b, yet b comes first: the order follows registration, not enabling.
  EXPECT_EQ(a_log, (std::vector<std::string>{"b:1", "a:1"}));
  EXPECT_FALSE(l_a.Register());
  EXPECT_TRUE(l_b.UnRegister());
  EXPECT_FALSE(l_b.UnRegister());
  // Registering again puts b at the end. It needs no new Enable, as "b:2" below shows: the enabled
  // state survives UnRegister.
  l_b.Register();  // now last
  l_c.Enable();
  a_log.clear();
  add();
  EXPECT_EQ(a_log, (std::vector<std::string>{"a:2", "c:2", "b:2"}));
}

TEST_F(Events, ChangesDuringAnEventCountFromTheNextEvent) {
  LoggingWatcher l_first("first", a_log), l_second("second", a_log);
  // Held by pointer so that the test can destroy the watcher in the middle of an event.
  auto l_late = std::make_unique<LoggingWatcher>("late", a_log);
  l_first.Register();
  l_first.Enable();
  l_second.Register();
  l_second.Enable();
  // During the first event: register "late", unregister "second".
  l_first.a_hook = [&] {
    l_late->Register();
    l_late->Enable();
    l_second.UnRegister();
    l_first.a_hook = nullptr;
  };
  add();
  // "second" still gets the event during which it was unregistered, while "late" has to wait for
  // the next one.
  EXPECT_EQ(a_log, (std::vector<std::string>{"first:1", "second:1"}));
  a_log.clear();
  add();
  EXPECT_EQ(a_log, (std::vector<std::string>{"first:2", "late:2"}));
  // A watcher destroyed during an event is not called any more.
  a_log.clear();
  l_first.a_hook = [&] { l_late.reset(); };
  add();
  // "late" is registered after "first", so it would have been called next in this same event had
  // it still existed.
  EXPECT_EQ(a_log, (std::vector<std::string>{"first:3"}));
}

TEST_F(Events, AnEscapingExceptionIsReportedAndTheOthersStillRun) {
  LoggingWatcher l_thrower("thrower", a_log), l_after("after", a_log);
  l_thrower.Register();
  l_thrower.Enable();
  l_after.Register();
  l_after.Enable();
  l_thrower.a_hook = [] { throw std::runtime_error("watcher failed"); };
  add();
  EXPECT_EQ(a_log, (std::vector<std::string>{"thrower:1", "after:1"}));
  // Guards the indexing of the list below.
  ASSERT_EQ(pf::hostErrors().size(), 1u);
  EXPECT_EQ(pf::hostErrors()[0].first, "CRhinoEventWatcher::OnAddObject");
  EXPECT_EQ(pf::hostErrors()[0].second, "watcher failed");

  // With a handler installed, errors go there; non-standard exceptions too.
  std::vector<std::string> l_reported;
  pf::setHostErrorHandler([&](std::string const& p_where, std::string const& p_what) {
    l_reported.push_back(p_where + ": " + p_what);
  });
  l_thrower.a_hook = [] { throw 42; };
  add();
  // The handler refers to the local l_reported, so it must be removed before that goes out of
  // scope.
  pf::setHostErrorHandler(nullptr);
  // A thrown int has no what() text, so the message is a fixed one.
  EXPECT_EQ(l_reported,
            (std::vector<std::string>{"CRhinoEventWatcher::OnAddObject: unknown exception"}));
  // Still the one error from before: what goes to the handler is not added to the list as well.
  EXPECT_EQ(pf::hostErrors().size(), 1u);
  // The object was added all the same.
  EXPECT_EQ(a_doc.LiveObjects().size(), 2u);
}

// The order of the events of each document change.
TEST_F(Events, OrdersOfTheDocumentChanges) {
  CRhinoPointObject* l_point = a_doc.AddPointObject(ON_3dPoint(1, 0, 0));  // #1
  CRhinoPointObject* l_other = a_doc.AddPointObject(ON_3dPoint(2, 0, 0));  // #2
  a_doc.DeleteObject(l_other);
  ON_Xform l_move;
  l_move.Translation(0, 1, 0);
  struct Row {
    const char* name;
    std::function<void()> change;
    const char* events;
  };
  // The rows run in order on one document and build on each other, since the serial numbers go on
  // counting: "add" makes #3, which "delete" removes, and "replace" makes #4, which "transform in
  // place" turns into #5. Moving or inserting a row changes the numbers expected in those after
  // it.
  const Row l_rows[] = {
      {"add", [&] { a_doc.AddPointObject(ON_3dPoint(0, 0, 0)); }, "OnAddObject #3\n"},
      {"delete", [&] { a_doc.DeleteObject(a_doc.LookupObjectByRuntimeSerialNumber(3)); },
       "OnDeleteObject #3\n"},
      {"undelete", [&] { a_doc.UndeleteObject(l_other); }, "OnUnDeleteObject #2\n"},
      {"replace",
       [&] {
         auto l_new = std::make_unique<CRhinoPointObject>();
         l_new->SetPoint(ON_3dPoint(5, 5, 5));
         a_doc.ReplaceObject(l_point, l_new.release());
       },
       "OnReplaceObject #1 #4\nOnDeleteObject #1\nOnAddObject #4\n"},
      {"transform in place",
       [&] { a_doc.TransformObject(a_doc.LookupObjectByRuntimeSerialNumber(4), l_move); },
       "OnReplaceObject #4 #5\nOnDeleteObject #4\nOnAddObject #5\n"},
      {"transform copy", [&] { a_doc.TransformObject(l_other, l_move, false); },
       "OnAddObject #6\n"},
      {"attributes",
       [&] {
         ON_3dmObjectAttributes l_a = l_other->Attributes();
         l_a.m_name = L"n";
         l_other->ModifyAttributes(l_a);
       },
       "OnModifyObjectAttributes #2 layer 0->0\n"},
      {"layer add then current",
       [&] {
         ON_Layer l_layer;
         l_layer.SetLayerName(L"L");
         a_doc.m_layer_table.SetCurrentLayerIndex(a_doc.m_layer_table.AddLayer(l_layer));
       },
       "LayerTableEvent added 1\nLayerTableEvent current 1\n"},
      {"scaled units",
       [&] {
         // The live objects are replaced in slot order, not by serial number. The first slot went
         // from #1 over #4 to #5, the second holds #2, the third only the deleted #3, and the
         // fourth #6. Hence #5, #2, #6 become #7, #8, #9, and the event for the properties comes
         // last.
         ON_3dmUnitsAndTolerances l_units = a_doc.Properties().ModelUnitsAndTolerances();
         l_units.m_unit_system.SetUnitSystem(ON::centimeters);
         a_doc.SetModelUnitsAndTolerances(l_units, true);
       },
       "OnReplaceObject #5 #7\nOnDeleteObject #5\nOnAddObject #7\n"
       "OnReplaceObject #2 #8\nOnDeleteObject #2\nOnAddObject #8\n"
       "OnReplaceObject #6 #9\nOnDeleteObject #6\nOnAddObject #9\n"
       "OnDocumentPropertiesChanged units=3 absolute=0.001\n"},
  };
  for (const Row& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // A new recorder for each row, so its text holds only the events of that row's change.
    pf::testing::EventRecorder l_events;
    l_row.change();
    EXPECT_EQ(l_events.text(), l_row.events);
  }
}

}  // namespace
