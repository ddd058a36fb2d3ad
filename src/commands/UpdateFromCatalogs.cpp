/*
 * Brings the pipes and elbows of a document in line with catalog data found to differ from what
 * the document uses. postModelUpdate keeps the records just read, with the serial of their
 * document, and asks for the command through Add_RequiredCommand. run then applies the differing
 * items kind by kind, and afterwards duplicates and rebuilds the pipes and elbows. The kept
 * records are shared state of this code: run reads them but leaves them in place, and release or
 * releaseFor drops them.
 */
#include "commands/UpdateFromCatalogs.h"

#include <memory>
#include <set>
#include <tuple>

#include <platform/rhino.h>
#include <boost/shared_ptr.hpp>

#include "ElbowUD.h"
#include "Pipe.h"
#include "PipeUD.h"
#include "PipingObjectIterator.h"
#include "commands/Names.h"
#include "elbow/TabulatedCurvatureClass.h"
#include "hostkit/Doc.h"
#include "hostkit/alert.h"
#include "pipe/io/Pipe.h"
#include "usedCatalogData/Kinds.h"

namespace commands {

namespace {

using namespace tw::usedCatalogData;

// The order counts: postModelUpdate fills the tuple in this order and run takes the records out by
// index, 0 to 4. A new kind has to be added in all of these places. An element may be null, which
// updateKind skips.
typedef std::tuple<boost::shared_ptr<UsedSizes::ReadData>, boost::shared_ptr<UsedPipes::ReadData>,
                   boost::shared_ptr<UsedCurvatureClasses::ReadData>,
                   boost::shared_ptr<UsedCurvedPipes::ReadData>,
                   boost::shared_ptr<UsedComponents::ReadData>>
    Records;

// The records of the open that chose "Update model", and the document they came from.
struct Kept {
  Records a_records;
  // A number and not a pointer, so releaseFor can compare it without touching a document.
  unsigned int a_docSerial;
};
// Built when the plug-in is loaded, so that it outlives the host's closing of its documents at
// exit.
boost::shared_ptr<Kept> g_kept;
boost::shared_ptr<Kept>& kept() { return g_kept; }

// The model update of one differing item of a kind.
void updateItem(UsedSizes::key_type const&, UsedSizes::different_type const& p, hostkit::Doc& p_doc,
                std::set<ON_UUID>& p_ids) {
  // p_ids is one set for all items of the kind, as updateKind makes it once before its loop.
  UsedSizes::UpdateModel(p.first, p.second, p_doc, p_ids);
}
void updateItem(UsedPipes::key_type const&, UsedPipes::different_type const& p, hostkit::Doc&,
                std::set<ON_UUID>&) {
  pipingStandard::pipe::io::Pipe::updateCatalogPipe(p.first);
}
void updateItem(UsedCurvatureClasses::key_type const&,
                UsedCurvatureClasses::different_type const& p, hostkit::Doc&, std::set<ON_UUID>&) {
  tw::elbow::io::updateFromCatalog(p.first);
}
void updateItem(UsedCurvedPipes::key_type const& p_key, UsedCurvedPipes::different_type const& p,
                hostkit::Doc&, std::set<ON_UUID>&) {
  // The cast gives null for a class that is not tabulated; such an item is passed over without a
  // message.
  if (dynamic_cast<tw::elbow::TabulatedCurvatureClass*>(p_key.first)) p.first.applyTo(p_key.first);
}
void updateItem(UsedComponents::key_type const&, UsedComponents::different_type const& p,
                hostkit::Doc& p_doc, std::set<ON_UUID>& p_ids) {
  UsedComponents::UpdateModel(p.first, p.second, p_doc, p_ids);
}

// The key and value types of the record choose the updateItem overload. An item that throws
// UCDupdateFailure does not stop the others: with five items of which two fail, three are applied
// and one alert lists two descriptions. Any other exception leaves the loop and ends run before
// the later kinds and the rebuilding.
template <class Record>
void updateKind(Record const& p_record, std::wstring const& p_classString, hostkit::Doc& p_doc) {
  if (!p_record) return;
  io::ItemListMessage l_message(p_classString);
  std::set<ON_UUID> l_ids;
  for (auto const& l_item : p_record->a_different) {
    try {
      updateItem(l_item.first, l_item.second, p_doc, l_ids);
    } catch (io::UCDupdateFailure const& l_failure) {
      l_message.add(l_failure.a_description);
    }
  }
  if (!l_message.empty()) hostkit::alert(l_message.text().c_str());
}

}  // namespace

UpdateFromCatalogs::UpdateFromCatalogs()
    : tw::ScriptCommand("6D11F9DF-62B7-40B7-9816-C30F452DB8C5", names::UpdateFromCatalogs) {}

UpdateFromCatalogs::~UpdateFromCatalogs() = default;

void UpdateFromCatalogs::postModelUpdate(hostkit::Doc& p_doc) {
  // The serial of the document read, whichever is active.
  unsigned int const l_serial =
      static_cast<hostkit::Doc const&>(p_doc).layers().Document().RuntimeSerialNumber();
  // Cleared first, so that no record of an earlier document stays behind if reading the new ones
  // throws.
  kept().reset();
  kept().reset(new Kept{
      Records(UsedSizes::ReadData_(), UsedPipes::ReadData_(), UsedCurvatureClasses::ReadData_(),
              UsedCurvedPipes::ReadData_(), UsedComponents::ReadData_()),
      l_serial});
  hostkit::ScriptCommand::Add_RequiredCommand(a_Instance);
}

void UpdateFromCatalogs::release() { kept().reset(); }

// A record of another document stays: with serial 7 kept, a call with 8 changes nothing.
void UpdateFromCatalogs::releaseFor(unsigned int p_docSerial) {
  if (kept() && kept()->a_docSerial == p_docSerial) kept().reset();
}

void UpdateFromCatalogs::run(bool) {
  if (!kept()) {
    // Made on the first such call and used again by later ones.
    static hostkit::HidableAlert* const s_alert = new hostkit::HidableAlert(
        std::wstring(L"'") + names::UpdateFromCatalogs +
        L"' has been called although no difference has been noted for catalog data.");
    s_alert->show();
    return;
  }
  // This second owner keeps the records alive to the end of run, even if release or releaseFor
  // clears the global pointer meanwhile.
  boost::shared_ptr<Kept> const l_kept = kept();
  hostkit::Doc& l_doc = get_doc();
  Records const& l_records = l_kept->a_records;
  updateKind(std::get<0>(l_records), UsedSizes::ClassString(), l_doc);
  updateKind(std::get<1>(l_records), UsedPipes::ClassString(), l_doc);
  updateKind(std::get<2>(l_records), UsedCurvatureClasses::ClassString(), l_doc);
  updateKind(std::get<3>(l_records), UsedCurvedPipes::ClassString(), l_doc);
  updateKind(std::get<4>(l_records), UsedComponents::ClassString(), l_doc);

  // Pipes and elbows are listed before the first duplication, so the walk cannot meet the
  // duplicates added below.
  std::list<tw::PipeUD*> l_pipes;
  for (tw::PipingObjectIt<tw::PipeUD> l_it(0); l_it.get_object(); l_it.next())
    l_pipes.push_back(l_it.get_ud());
  std::list<tw::ElbowUD*> l_elbows;
  for (tw::PipingObjectIt<tw::ElbowUD> l_it(0); l_it.get_object(); l_it.next())
    l_elbows.push_back(l_it.get_ud());

  bool l_unconnected = false;
  {
    // Both guards last until the end of this block, so they are gone before the alert below is
    // shown.
    hostkit::DrawingOff const l_drawing(l_doc, true);
    tw::Pipe::SelectionSetAside const l_selection(l_doc);
    // One set goes to the calls for pipes and elbows alike, so what one assembly records is known
    // to the next.
    std::set<ON_UUID> l_done;
    std::list<tw::PipeUD*> l_newPipes;
    for (tw::PipeUD* const l_pipe : l_pipes) {
      tw::PipeUD* const l_new =
          dynamic_cast<tw::PipeUD*>(l_pipe->duplicateAssembly(l_doc, &l_done));
      TW_ASSERT(l_new);
      l_newPipes.push_back(l_new);
    }
    std::list<tw::ElbowUD*> l_newElbows;
    for (tw::ElbowUD* const l_elbow : l_elbows) {
      tw::ElbowUD* const l_new =
          dynamic_cast<tw::ElbowUD*>(l_elbow->duplicateAssembly(l_doc, &l_done));
      TW_ASSERT(l_new);
      l_newElbows.push_back(l_new);
    }
    // Rebuilding starts only when all duplicates exist, and pipes come before elbows.
    for (tw::PipeUD* const l_pipe : l_newPipes) l_pipe->rebuild(l_doc);
    // One flag serves all elbows, so several unconnected ones still give a single alert.
    for (tw::ElbowUD* const l_elbow : l_newElbows) l_elbow->rebuild(l_doc, l_unconnected);
  }
  if (l_unconnected) hostkit::alert(L"At least one elbow has not been reconnected.");
}

namespace {
UpdateFromCatalogs g_updateFromCatalogs;
}  // namespace

}  // namespace commands
