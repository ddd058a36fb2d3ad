// The events of each host operation, in order, as a watcher receives them.
#include "support.h"

#include <platform/testing/events.h>

#include <functional>
#include <map>
#include <sstream>

namespace {

using pf::testing::EventRecorder;

// Checks the text and order of the events an operation emits against a table of expected texts.
// Each row starts from a new document and runs its setup script and its prepare call before a
// recorder exists, so only the row's own script or call is recorded. Scripts and expected texts
// share placeholders, which are filled from one map that grows as the values become known. Record
// serials differ from row to row, so the recorded side is renumbered before the two texts are
// compared. The rows share one host, and the new document at the head of each separates them.
class EventOrders : public shelltest::ShellTest {
 protected:
  // Record serials as R1, R2... in order of appearance: a record's begin and end share one.
  static std::string numberRecords(std::string const& p_text) {
    // The map lives for one call, so numbering starts at R1 again for each recorded text, however
    // many records the setup made before.
    std::map<std::string, int> l_names;
    std::string l_out;
    std::istringstream l_lines(p_text);
    for (std::string l_line; std::getline(l_lines, l_line);) {
      // The serial is the last word of the line, so the last space marks where it starts.
      std::size_t const l_space = l_line.rfind(' ');
      if (l_line.rfind("UndoEvent ", 0) == 0 && l_space != std::string::npos) {
        std::string const l_serial = l_line.substr(l_space + 1);
        // The size is read before the insertion, so the first serial gets 0 + 1. A serial seen
        // before keeps its entry and the number offered is dropped: 57, 57, 60 become R1, R1, R2.
        auto const l_name = l_names.emplace(l_serial, static_cast<int>(l_names.size()) + 1);
        l_line = l_line.substr(0, l_space) + " R" + std::to_string(l_name.first->second);
      }
      // getline drops the line end, so it is put back. A last line without one gains it, and empty
      // input stays empty.
      l_out += l_line + "\n";
    }
    return l_out;
  }
  static std::string replaced(std::string p_text, std::map<std::string, std::string> const& p_by) {
    // The search resumes behind the inserted value, so a value that contains its own key cannot
    // loop forever. A placeholder with no entry in the map stays in the text as it is.
    for (auto const& [l_key, l_value] : p_by)
      for (std::size_t l_at = p_text.find(l_key); l_at != std::string::npos;
           l_at = p_text.find(l_key, l_at + l_value.size()))
        p_text.replace(l_at, l_key.size(), l_value);
    return p_text;
  }
};

// One row per operation: the state made before recording (a new document, then the script
// and the call), what runs while recording, and the events. {file} is a model file of the test,
// {doc} the document before the operation, {new} the one after it, {nil} the nil id and
// {piping} the id of layer 1.
TEST_F(EventOrders, EveryOperation) {
  // Ends with a newline so that rows can append further commands, or a second tube, directly.
  std::string const l_tube = "-_Tube 0,0,0 20 10 100,0,0\n";
  // Several rows write this one path. The open and import rows save to it in their own setup, so
  // they do not depend on an earlier row.
  std::string const l_file = temporaryFolder() + "/model.3dm";
  // A row uses either script or change. The calls reach the document through doc() when they run,
  // not when the table is built, so they see the row's own new document.
  struct Row {
    char const* name;
    std::string setup;
    std::function<void()> prepare;  // after the setup script
    std::string script;
    std::function<void()> change;  // in place of a script
    // The whole text is compared, so an extra event fails the row just as a missing one does.
    std::string events;
  } const l_rows[] = {
      {"command with its record", "", nullptr, l_tube, nullptr,
       "UndoEvent begin_recording R1\nOnBeginCommand Tube scripted\nOnAddObject #1\n"
       "OnEndCommand Tube success\nUndoEvent end_recording R1\n"},
      {"add, from the document", "", nullptr, "",
       [&] { doc().AddPointObject(ON_3dPoint(1, 2, 3)); }, "OnAddObject #1\n"},
      {"delete", l_tube + "@select all\n", nullptr, "-_Delete\n", nullptr,
       "UndoEvent begin_recording R1\nOnBeginCommand Delete scripted\nOnDeleteObject #1\n"
       "OnEndCommand Delete success\nUndoEvent end_recording R1\n"},
      {"replace, from the document", l_tube, nullptr, "",
       [&] {
         auto l_new = std::make_unique<CRhinoPointObject>();
         l_new->SetPoint(ON_3dPoint(5, 5, 5));
         // Slot 0 holds the tube of the setup. release() gives up the pointer, so nothing here
         // deletes the new object after the call.
         doc().ReplaceObject(doc().SlotObject(0), l_new.release());
       },
       "OnReplaceObject #1 #2\nOnDeleteObject #1\nOnAddObject #2\n"},
      {"transform in place", l_tube + "@select all\n", nullptr, "_Move 0,0,0 0,10,0\n", nullptr,
       "UndoEvent begin_recording R1\nOnBeginCommand Move interactive\n"
       "OnReplaceObject #1 #2\nOnDeleteObject #1\nOnAddObject #2\n"
       "OnEndCommand Move success\nUndoEvent end_recording R1\n"},
      {"transform copy", l_tube + "@select all\n", nullptr, "_Copy 0,0,0 0,10,0 _Enter\n", nullptr,
       "UndoEvent begin_recording R1\nOnBeginCommand Copy interactive\nOnAddObject #2\n"
       "OnEndCommand Copy success\nUndoEvent end_recording R1\n"},
      {"undelete, by undo", l_tube + "@select all\n-_Delete\n", nullptr, "_Undo\n", nullptr,
       "OnBeginCommand Undo interactive\nUndoEvent begin_undo R1\nOnUnDeleteObject #1\n"
       "UndoEvent end_undo R1\nOnEndCommand Undo success\n"},
      {"attributes", l_tube + "@select all\n", [&] { addLayers(); },
       "-_ChangeLayer \"Piping::Pipes\"\n", nullptr,
       "UndoEvent begin_recording R1\nOnBeginCommand ChangeLayer scripted\n"
       "OnModifyObjectAttributes #1 layer 0->2\n"
       "OnEndCommand ChangeLayer success\nUndoEvent end_recording R1\n"},
      {"hide", l_tube + "@select all\n", nullptr, "_Hide\n", nullptr,
       "UndoEvent begin_recording R1\nOnBeginCommand Hide interactive\n"
       "OnModifyObjectAttributes #1 layer 0->0\n"
       "OnEndCommand Hide success\nUndoEvent end_recording R1\n"},
      {"layer added, then current", "", nullptr, "",
       [&] {
         ON_Layer l_layer;
         l_layer.SetLayerName(L"L");
         // AddLayer runs first because its result is the argument, which fixes the order: added 1,
         // then current 1.
         doc().m_layer_table.SetCurrentLayerIndex(doc().m_layer_table.AddLayer(l_layer));
       },
       "LayerTableEvent added 1\nLayerTableEvent current 1\n"},
      {"layer modified: a new parent", "", [&] { addLayers(); },
       "-_ChangeLayerParent \"Other\" \"Piping\"\n", nullptr,
       "UndoEvent begin_recording R1\nOnBeginCommand ChangeLayerParent scripted\n"
       "LayerTableEvent modified 3 old-parent={nil}\n"
       "OnEndCommand ChangeLayerParent success\nUndoEvent end_recording R1\n"},
      {"layer deleted, then undeleted", "", [&] { addLayers(); }, "",
       [&] {
         // Index 3 is "Other" from addLayers(). The layer keeps its index through both calls.
         doc().m_layer_table.DeleteLayer(3);
         doc().m_layer_table.UndeleteLayer(3);
       },
       "LayerTableEvent deleted 3\nLayerTableEvent undeleted 3\n"},
      {"units with scaling", l_tube, nullptr,
       "-_Options _Units _ModelUnits=_Meters _ScaleObjects=_Yes _Enter\n", nullptr,
       "UndoEvent begin_recording R1\nOnBeginCommand Options scripted\n"
       "OnReplaceObject #1 #2\nOnDeleteObject #1\nOnAddObject #2\n"
       "OnDocumentPropertiesChanged units=4 absolute=0.001\n"
       "OnEndCommand Options success\nUndoEvent end_recording R1\n"},
      {"new", l_tube, nullptr, "-_New\n", nullptr,
       "OnBeginCommand New scripted\nOnCloseDocument {doc}\nOnNewDocument {new}\n"
       "OnEndCommand New success\n"},
      {"save", l_tube, nullptr, "-_Save \"{file}\"\n", nullptr,
       "UndoEvent begin_recording R1\nOnBeginCommand Save scripted\n"
       "OnBeginSaveDocument \"{file}\" selected=false\n"
       "OnEndSaveDocument \"{file}\" selected=false\n"
       "OnEndCommand Save success\nUndoEvent end_recording R1\n"},
      {"export", l_tube + l_tube + "@select #2\n", nullptr, "-_Export \"{file}\" _Enter\n", nullptr,
       "OnBeginCommand Export scripted\n"
       "OnBeginSaveDocument \"{file}\" selected=true\n"
       "OnEndSaveDocument \"{file}\" selected=true\n"
       "OnEndCommand Export success\n"},
      {"clipboard", l_tube + "@select all\n", nullptr, "_CopyToClipboard\n", nullptr,
       "UndoEvent begin_recording R1\nOnBeginCommand CopyToClipboard interactive\n"
       "OnBeginSaveDocument \"\" selected=true\nOnEndSaveDocument \"\" selected=true\n"
       "OnEndCommand CopyToClipboard success\nUndoEvent end_recording R1\n"},
      {"open", l_tube + "-_Save \"{file}\"\n-_New\n", nullptr, "-_Open \"{file}\"\n", nullptr,
       "OnBeginCommand Open scripted\nOnCloseDocument {doc}\n"
       "OnBeginOpenDocument \"{file}\" merge=false reference=false\nOnAddObject #1\n"
       "OnEndOpenDocument \"{file}\" merge=false reference=false\nOnEndCommand Open success\n"},
      {"import", l_tube + "-_Save \"{file}\"\n", nullptr, "-_Import \"{file}\" _Enter\n", nullptr,
       "UndoEvent begin_recording R1\nOnBeginCommand Import scripted\n"
       "OnBeginOpenDocument \"{file}\" merge=true reference=false\nOnAddObject #2\n"
       "OnEndOpenDocument \"{file}\" merge=true reference=false\n"
       "OnEndCommand Import success\nUndoEvent end_recording R1\n"},
      {"paste", l_tube + "@select all\n_CopyToClipboard\n", nullptr, "_Paste\n", nullptr,
       "UndoEvent begin_recording R1\nOnBeginCommand Paste interactive\n"
       "OnBeginOpenDocument \"\" merge=true reference=false\nOnAddObject #2\n"
       "OnEndOpenDocument \"\" merge=true reference=false\n"
       "OnEndCommand Paste success\nUndoEvent end_recording R1\n"},
      {"undo of a transform", l_tube + "@select all\n_Move 0,0,0 0,10,0\n", nullptr, "_Undo\n",
       nullptr,
       "OnBeginCommand Undo interactive\nUndoEvent begin_undo R1\n"
       "OnReplaceObject #2 #1\nOnDeleteObject #2\nOnUnDeleteObject #1\n"
       "UndoEvent end_undo R1\nOnEndCommand Undo success\n"},
      {"redo of a transform", l_tube + "@select all\n_Move 0,0,0 0,10,0\n_Undo\n", nullptr,
       "_Redo\n", nullptr,
       "OnBeginCommand Redo interactive\nUndoEvent begin_redo R1\n"
       "OnReplaceObject #1 #2\nOnDeleteObject #1\nOnUnDeleteObject #2\n"
       "UndoEvent end_redo R1\nOnEndCommand Redo success\n"},
      {"undo of attributes", l_tube + "@select all\n",
       [&] {
         // The layers must exist before the command names one. The tube goes from layer 0 to 2
         // here, unrecorded, so the undo reports 2->0.
         addLayers();
         run("-_ChangeLayer \"Piping::Pipes\"\n");
       },
       "_Undo\n", nullptr,
       "OnBeginCommand Undo interactive\nUndoEvent begin_undo R1\n"
       "OnModifyObjectAttributes #1 layer 2->0\n"
       "UndoEvent end_undo R1\nOnEndCommand Undo success\n"},
      {"undo of a new parent: the old settings hold the parent it had", "",
       [&] {
         addLayers();
         // Puts layer 3 under layer 1 before recording, so the settings that the undo replaces
         // name layer 1 as parent.
         run("-_ChangeLayerParent \"Other\" \"Piping\"\n");
       },
       "_Undo\n", nullptr,
       "OnBeginCommand Undo interactive\nUndoEvent begin_undo R1\n"
       "LayerTableEvent modified 3 old-parent={piping}\n"
       "UndoEvent end_undo R1\nOnEndCommand Undo success\n"},
      {"undo of a scaled unit change",
       l_tube + "-_Options _Units _ModelUnits=_Meters _ScaleObjects=_Yes _Enter\n", nullptr,
       "_Undo\n", nullptr,
       "OnBeginCommand Undo interactive\nUndoEvent begin_undo R1\n"
       "OnDocumentPropertiesChanged units=2 absolute=0.001\n"
       "OnReplaceObject #2 #1\nOnDeleteObject #2\nOnUnDeleteObject #1\n"
       "UndoEvent end_undo R1\nOnEndCommand Undo success\n"},
  };
  for (Row const& l_row : l_rows) {
    SCOPED_TRACE(l_row.name);
    // Only {file} is known at this point, so it is the one placeholder a setup script can use.
    std::map<std::string, std::string> l_names{{"{file}", l_file}};
    // A failed setup ends the whole test, as the events of that row would mean nothing.
    ASSERT_EQ(run("-_New\n" + replaced(l_row.setup, l_names)).exitCode, 0);
    if (l_row.prepare) l_row.prepare();
    // Taken before the operation, because New and Open put another document in place.
    std::string const l_doc = std::to_string(doc().RuntimeSerialNumber());
    // An id takes 36 characters and a terminator, so 40 are enough.
    char l_nil[40];
    l_names["{nil}"] = ON_UuidToString(ON_nil_uuid, l_nil);
    // Has to follow prepare, which adds the layers. A row without them may have layer 0 alone, and
    // index 1 must not be read then.
    l_names["{piping}"] = doc().m_layer_table.LayerCount() > 1 ? layerId(1) : "";
    std::string l_events;
    {
      // Lives for this block only, so the next row's setup runs after this recorder is gone.
      EventRecorder l_recorder;
      if (l_row.change) {
        l_row.change();
      } else {
        pf::RunResult const l_run = run(replaced(l_row.script, l_names));
        // Not fatal, so the events are still compared after a failed run and show how far it got.
        EXPECT_EQ(l_run.exitCode, 0) << records(l_run);
      }
      // Copied out while the recorder still exists.
      l_events = l_recorder.text();
    }
    l_names["{doc}"] = l_doc;
    // doc() is asked again, since after New it returns the document that took the old one's place.
    l_names["{new}"] = std::to_string(doc().RuntimeSerialNumber());
    EXPECT_EQ(numberRecords(l_events), replaced(l_row.events, l_names));
  }
}

}  // namespace
