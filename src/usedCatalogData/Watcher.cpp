/*
 * Compares the catalog data a document used with the current catalogs when it is opened, and lets
 * the designer settle the differences. Opening creates a read record for each kind of data; when
 * it ends, checkUsedCatalogData() works out the allowed actions, asks, carries out the answer and
 * drops the records. Saving brackets a map of written data in the same way. Templates hold the
 * work for one kind and forEachKind runs them over the kinds, so lists with one entry per kind
 * depend on its order.
 */
#include "usedCatalogData/Watcher.h"

#include <algorithm>
#include <list>
#include <map>
#include <string>
#include <type_traits>

#include <platform/afx.h>
#include <platform/ui/dir_dialog.h>
#include <boost/filesystem/operations.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include "CatalogConfiguration.h"
#include "commands/UpdateFromCatalogs.h"
#include "common/io/Configurable.h"
#include "common/io/copy.h"
#include "component/Catalog.h"
#include "component/Retired.h"
#include "component/io/Transaction.h"
#include "elbow/Config.h"
#include "hostkit/Doc.h"
#include "hostkit/alert.h"
#include "hostkit/failure.h"
#include "pipe/io/Pipe.h"
#include "usedCatalogData/Kinds.h"
#include "usedCatalogData/chooseUCDactions.h"

namespace tw {
namespace usedCatalogData {

namespace {

namespace fs = boost::filesystem;

// The actions a kind allows (0 without differences): Create catalog always; Update model when
// some item differs (components: with the same aster frame); Update catalog when the catalog may
// be changed, or only added to and nothing differs.
template <class Used>
unsigned char allowedActions(bool& p_missing, bool& p_different) {
  auto const& l_record = Used::ReadData_();
  if (!hasDifferences<Used>()) return 0;
  bool const l_missing = !l_record->a_missing.empty();
  bool const l_different = !l_record->a_different.empty();
  // The two flags gather over all kinds, so a kind without such items must not clear them.
  p_missing = p_missing || l_missing;
  p_different = p_different || l_different;
  // The bits are those of updateActions(): 1 model, 2 catalog, 4 create. With ReadWrite, differing
  // items give 7 and missing items alone give 6; with AppendOnly, differing items give 5 and
  // missing ones alone give 6.
  unsigned char l_allowed = 4;
  bool l_modelUpdate = l_different;
  // A single component with another aster frame withdraws Update model for the whole kind.
  if constexpr (std::is_same<Used, UsedComponents>::value)
    for (auto const& l_item : l_record->a_different)
      if (!l_modelUpdate || !tw::component::io::sameAsterFrame(l_item.second)) {
        l_modelUpdate = false;
        break;
      }
  if (l_modelUpdate) l_allowed |= 1;
  // Adding missing items leaves existing entries alone, whereas a differing item would have to
  // replace one; hence the extra test for AppendOnly.
  if (Used::AccessRight() == io::ReadWrite ||
      (Used::AccessRight() == io::AppendOnly && !l_different))
    l_allowed |= 2;
  return l_allowed;
}

// The kind's catalog file(s) at Path().
template <class Used>
void saveCatalog() {
  // Chosen at compile time. A new kind without a branch of its own would end up in the component
  // branch.
  if constexpr (std::is_same<Used, UsedSizes>::value)
    nominalSize::io::Key::Save();
  else if constexpr (std::is_same<Used, UsedPipes>::value)
    pipingStandard::pipe::io::writePipeClassesFile(Used::Path());
  else if constexpr (std::is_same<Used, UsedCurvatureClasses>::value)
    tw::elbow::io::writeElbowClassesFile(Used::Path());
  else if constexpr (std::is_same<Used, UsedCurvedPipes>::value)
    tw::elbow::io::writeElbowClasses();
  else
    tw::component::io::saveCatalog(tw::component::io::componentsFilePath());
}

// The catalog takes the model's version of every missing and differing item, then is saved.
template <class Used>
void updateCatalog() {
  auto const& l_record = Used::ReadData_();
  io::ItemListMessage l_message(Used::ClassString());
  // The shape files go in place with the catalog files, or none of them.
  tw::component::io::Transaction l_transaction;
  if constexpr (std::is_same<Used, UsedComponents>::value) {
    // A shape that fails is noted and the others are still exported; the notes appear in one alert
    // at the end.
    auto const exportShape = [&](tw::component::io::Component const& p) {
      try {
        tw::component::io::Component::exportShape(p);
      } catch (io::UCDupdateFailure const& l_failure) {
        l_message.add(l_failure.a_description);
      }
    };
    for (auto const& l_item : l_record->a_missing) exportShape(*l_item.second);
    for (auto const& l_item : l_record->a_different) exportShape(*l_item.second.second);
  }
  // A file that cannot be written is named; the other kinds go on.
  try {
    saveCatalog<Used>();
    l_transaction.commit();
  } catch (tw::component::io::FileFailure const& l_failure) {
    tw::component::io::showSaveFailure(l_failure);
  } catch (boost::property_tree::xml_parser_error const& l_error) {
    hostkit::alert(l_error.what());
  } catch (fs::filesystem_error const& l_error) {
    hostkit::alert(hostkit::fileErrorText(l_error).c_str());
  }
  if (!l_message.empty()) hostkit::alert(l_message.text().c_str());
}

// The folder of the catalog configuration file.
fs::path startFolder() {
  return canonicalPath(io::Configurable<CatalogConfiguration>::Path().parent_path());
}

// A new catalog in a folder the designer chooses, holding only what the model used; false when
// the designer cancels the folder dialog.
bool createCatalog() {
  CRhinoUiDirDialog l_dialog(nullptr, nullptr, startFolder().wstring().c_str());
  if (l_dialog.DoModal() != IDOK) return false;
  fs::path const l_folder(std::wstring(static_cast<const wchar_t*>(l_dialog.PathName())));
  // Comes after the dialog, so a cancel leaves the configuration as it was.
  saveCatalogConfiguration(l_folder);
  commands::UpdateFromCatalogs::release();
  // One path per class string: kinds that share a ClassString() also share the path set by the
  // first of them.
  std::map<std::wstring, fs::path> l_paths;
  // The argument is just a tag whose nested type names the kind to work on.
  auto const create = [&](auto p_kind) {
    typedef typename decltype(p_kind)::type Used;
    auto l_path = l_paths.find(Used::ClassString());
    if (l_path == l_paths.end())
      l_path = l_paths.emplace(Used::ClassString(), l_folder / Used::CanonicalPath()).first;
    // Set before saving, because several writers in saveCatalog() take their file from Path(). It
    // is not restored afterwards, so the kind stays with the new folder.
    Used::Path() = fs::path(l_path->second.string());
    Used::KeepOnlyRead();
    // Each kind has its own transaction: a commit that fails with a FileFailure is shown and the
    // next kind still gets its turn.
    tw::component::io::Transaction l_transaction;
    if constexpr (std::is_same<Used, UsedComponents>::value) {
      fs::create_directories(Used::Path());
      Used::UpdateCatalog();
    }
    saveCatalog<Used>();
    try {
      l_transaction.commit();
    } catch (tw::component::io::FileFailure const& l_failure) {
      tw::component::io::showSaveFailure(l_failure);
    }
  };
  create(Kind<UsedComponents>());
  create(Kind<UsedCurvedPipes>());
  create(Kind<UsedCurvatureClasses>());
  create(Kind<UsedPipes>());
  create(Kind<UsedSizes>());
  return true;
}

// "Some " + the kinds + what differs + " Choose update action...".
std::wstring choiceText(std::list<std::wstring> const& p_names, bool p_missing, bool p_different) {
  std::wstring l_text = L"Some ";
  // "Some " has 5 characters, so a longer text already holds a name and needs a comma first: "Some
  // A, B".
  for (std::wstring const& l_name : p_names) l_text += (l_text.size() > 5 ? L", " : L"") + l_name;
  // The caller asks only when one of the flags is set, so without missing items there must be
  // differing ones.
  if (!p_missing)
    l_text += L" have different definition in the catalog.";
  else if (p_different)
    l_text +=
        L" have not been found in the catalog and/or some have different definition in the "
        L"catalog.";
  else
    l_text += L" have not been found in the catalog.";
  return l_text + L" Choose update action...";
}

// The callbacks never let an exception reach the host.
template <class F>
void guarded(int p_line, F const& p_work) {
  // p_line is used just for the message, where it tells which callback failed.
  try {
    p_work();
  } catch (...) {
    hostkit::alert((std::string("Unknown exception caught in '") + "src\\usedCatalogData\\Watcher" +
                    "':" + std::to_string(p_line))
                       .c_str());
  }
}

}  // namespace

Watcher::Watcher() = default;
Watcher::~Watcher() = default;

void checkUsedCatalogData(hostkit::Doc& p_doc) {
  forEachKind([&](auto p_kind) {
    typedef typename decltype(p_kind)::type Used;
    // Runs for all kinds before the first look at the differences, and may give a message to show.
    boost::optional<std::wstring> const l_message = Used::OnBeginReleaseRead(p_doc);
    if (l_message) hostkit::alert(l_message->c_str());
  });
  std::list<std::wstring> l_names;
  std::list<unsigned char> l_allowed;
  bool l_missing = false, l_different = false;
  forEachKind([&](auto p_kind) {
    typedef typename decltype(p_kind)::type Used;
    // Kinds without differences add a 0, which keeps one entry per kind for the dialog to walk in
    // step with forEachKind.
    l_allowed.push_back(allowedActions<Used>(l_missing, l_different));
    // Kinds that share a class string are named once in the question.
    if (l_allowed.back() &&
        std::find(l_names.begin(), l_names.end(), Used::ClassString()) == l_names.end())
      l_names.push_back(Used::ClassString());
  });
  if (l_missing || l_different) {
    // Asks again when the folder dialog is cancelled or creating the catalog ends in one of the
    // errors caught below. After a model or catalog update alone, the loop ends.
    for (;;) {
      boost::optional<std::list<int>> const l_chosen =
          chooseUpdateActions(choiceText(l_names, l_missing, l_different), l_allowed);
      // A cancel ends the question: nothing is updated, the model keeps what it holds.
      if (!l_chosen) break;
      if (l_chosen->empty()) break;  // no list: nothing to do
      // Moves on once per kind, so a list that isn't empty must hold an action for each kind, in
      // forEachKind order.
      auto l_action = l_chosen->begin();
      bool l_modelUpdate = false, l_create = false;
      forEachKind([&](auto p_kind) {
        typedef typename decltype(p_kind)::type Used;
        int const l_kindAction = *l_action++;
        // Update catalog is done at once for its own kind. The other two actions are just noted,
        // as each is carried out once however many kinds ask for it.
        if (l_kindAction == 2 && hasDifferences<Used>()) updateCatalog<Used>();
        l_modelUpdate = l_modelUpdate || l_kindAction == 1;
        l_create = l_create || l_kindAction == 4;
      });
      if (l_modelUpdate) commands::UpdateFromCatalogs::postModelUpdate(p_doc);
      if (!l_create) break;
      try {
        if (createCatalog()) break;
      } catch (boost::property_tree::xml_parser_error const& l_error) {
        hostkit::alert(l_error.what());
      } catch (fs::filesystem_error const& l_error) {
        hostkit::alert(hostkit::fileErrorText(l_error).c_str());
      }
    }
  }
  // Dropped on all paths that reach this point, a cancel included; the next opening creates new
  // records.
  forEachKind([](auto p_kind) { decltype(p_kind)::type::ReadData_().reset(); });
}

void Watcher::OnBeginOpenDocument(CRhinoDoc&, const wchar_t*, bool p_merge, bool) {
  guarded(316, [&] {
    // A merge gets no records. OnEndOpenDocument() has to make the same test, or it would look for
    // differences in records that were not created.
    if (p_merge) return;
    forEachKind([](auto p_kind) {
      typedef typename decltype(p_kind)::type Used;
      Used::ReadData_().reset(new typename Used::ReadData);
    });
  });
}

void Watcher::OnBeginSaveDocument(CRhinoDoc&, const wchar_t*, bool p_exportSelected) {
  guarded(328, [&] {
    if (p_exportSelected) return;
    forEachKind([](auto p_kind) {
      typedef typename decltype(p_kind)::type Used;
      // Starts the save with an empty map and lets go of one left from before.
      Used::WrittenData().reset(new typename Used::WrittenMap);
    });
  });
}

void Watcher::OnEndOpenDocument(CRhinoDoc& p_doc, const wchar_t*, bool p_merge, bool) {
  guarded(342, [&] {
    if (p_merge) return;
    hostkit::Doc l_doc(p_doc);
    checkUsedCatalogData(l_doc);
  });
}

void Watcher::OnEndSaveDocument(CRhinoDoc&, const wchar_t*, bool p_exportSelected) {
  guarded(353, [&] {
    // Matches the test in OnBeginSaveDocument(): an export of the selection neither creates nor
    // drops the maps.
    if (p_exportSelected) return;
    forEachKind([](auto p_kind) { decltype(p_kind)::type::WrittenData().reset(); });
  });
}

void Watcher::OnCloseDocument(CRhinoDoc& p_doc) {
  guarded(364, [&] {
    commands::UpdateFromCatalogs::releaseFor(p_doc.RuntimeSerialNumber());
    // The document's undo journal, the last to name the components a model update replaced,
    // goes with it.
    ::component::clearRetired();
  });
}

}  // namespace usedCatalogData
}  // namespace tw
