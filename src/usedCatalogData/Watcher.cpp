#include "usedCatalogData/Watcher.h"

#include <string>

#include "component/io/UsedComponents.h"
#include "elbow/io/CurvatureCurvedPipe.h"
#include "elbow/io/UsedCurvatureClasses.h"
#include "hostkit/Doc.h"
#include "hostkit/alert.h"
#include "nominalSize/io/UsedKeys.h"
#include "pipe/io/UsedPipes.h"

namespace tw {
namespace usedCatalogData {

namespace {

typedef io::UsedCatalogData<nominalSize::Key> UsedSizes;
typedef io::UsedCatalogData<pipingStandard::pipe::Pipe*> UsedPipes;
typedef io::UsedCatalogData<pipingStandard::elbow::CurvatureClass*> UsedCurvatureClasses;
typedef io::UsedCatalogData<tw::elbow::io::CurvedPipePtr> UsedCurvedPipes;
typedef io::UsedCatalogData<::component::Component*> UsedComponents;

template <class Used>
void beginRead() {
  Used::ReadData_().reset(new typename Used::ReadData);
}
template <class Used>
void endRead() {
  Used::ReadData_().reset();
}
template <class Used>
void beginWrite() {
  Used::WrittenData().reset(new typename Used::WrittenMap);
}
template <class Used>
void endWrite() {
  Used::WrittenData().reset();
}
template <class Used>
void showReadingMessage(hostkit::Doc& p_doc) {
  boost::optional<std::wstring> const l_message = Used::OnBeginReleaseRead(p_doc);
  if (l_message) hostkit::alert(l_message->c_str());
}

// The callbacks never let an exception reach the host.
template <class F>
void guarded(int p_line, F const& p_work) {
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
  showReadingMessage<UsedSizes>(p_doc);
  showReadingMessage<UsedPipes>(p_doc);
  endRead<UsedSizes>();
  endRead<UsedPipes>();
  endRead<UsedCurvatureClasses>();
  endRead<UsedCurvedPipes>();
  endRead<UsedComponents>();
}

void Watcher::OnBeginOpenDocument(CRhinoDoc&, const wchar_t*, bool p_merge, bool) {
  guarded(316, [&] {
    if (p_merge) return;
    beginRead<UsedSizes>();
    beginRead<UsedPipes>();
    beginRead<UsedCurvatureClasses>();
    beginRead<UsedCurvedPipes>();
    beginRead<UsedComponents>();
  });
}

void Watcher::OnBeginSaveDocument(CRhinoDoc&, const wchar_t*, bool p_exportSelected) {
  guarded(328, [&] {
    if (p_exportSelected) return;
    beginWrite<UsedSizes>();
    beginWrite<UsedPipes>();
    beginWrite<UsedCurvatureClasses>();
    beginWrite<UsedCurvedPipes>();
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
    if (p_exportSelected) return;
    endWrite<UsedSizes>();
    endWrite<UsedPipes>();
    endWrite<UsedCurvatureClasses>();
    endWrite<UsedCurvedPipes>();
  });
}

}  // namespace usedCatalogData
}  // namespace tw
