#pragma once
// Command targets and message maps. A map is an array of entries (message, notification code,
// id range, signature, handler) ended by an all-zero entry, chained to the map of the base
// class; dispatch looks at the most derived map first and takes the first entry that fits.
#include <platform/ui/object.h>

class CCmdTarget;
using AFX_PMSG = void (CCmdTarget::*)();

// Handler signatures.
enum AfxSig : UINT_PTR {
  AfxSig_end = 0,
  AfxSig_lwl = 11,      // LRESULT (WPARAM, LPARAM)
  AfxSig_vwii = 25,     // void (UINT, int, int)
  AfxSigNotify_v = 40,  // void (NMHDR*, LRESULT*)
  AfxSigCmd_v = 57,     // void ()
  AfxSig_vMMI = 62,     // void (MINMAXINFO*)
};

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;
  UINT nCode;
  UINT nID;
  UINT nLastID;
  UINT_PTR nSig;
  AFX_PMSG pfn;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

#define CN_COMMAND 0

namespace pf {
namespace ui {
// A handler of another signature stored as an AFX_PMSG; dispatch casts it back by the entry's
// signature.
template <class F>
AFX_PMSG toPmsg(F p_handler) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"
  return reinterpret_cast<AFX_PMSG>(p_handler);
#pragma GCC diagnostic pop
}
// The handler of an entry back in its own signature.
template <class F>
F fromPmsg(AFX_PMSG p_handler) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"
  return reinterpret_cast<F>(p_handler);
#pragma GCC diagnostic pop
}
}  // namespace ui
}  // namespace pf

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
 public:
  CCmdTarget();
  ~CCmdTarget() override;

  // Runs the handler of WM_COMMAND with that id and code; false when the map has none.
  virtual BOOL OnCmdMsg(UINT p_id, int p_code, void* p_extra, void* p_handlerInfo);

  static const AFX_MSGMAP* PASCAL GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;

  // The first entry of the map chain for that message, code and id (null when none).
  static const AFX_MSGMAP_ENTRY* FindEntry(const AFX_MSGMAP* p_map, UINT p_message, UINT p_code,
                                           UINT p_id);
};

#define DECLARE_MESSAGE_MAP()                          \
 protected:                                            \
  static const AFX_MSGMAP* PASCAL GetThisMessageMap(); \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* PASCAL theClass::GetThisMessageMap() {                          \
    [[maybe_unused]] typedef theClass ThisClass;                                    \
    [[maybe_unused]] typedef baseClass TheBaseClass;                                \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define END_MESSAGE_MAP()                                                                       \
  { 0, 0, 0, 0, AfxSig_end, nullptr }                                                           \
  }                                                                                             \
  ;                                                                                             \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
  return &messageMap;                                                                           \
  }

#define ON_COMMAND(id, memberFxn) \
  {WM_COMMAND,                    \
   CN_COMMAND,                    \
   static_cast<WORD>(id),         \
   static_cast<WORD>(id),         \
   AfxSigCmd_v,                   \
   static_cast<AFX_PMSG>(static_cast<void (ThisClass::*)()>(memberFxn))},

#define ON_CONTROL(wNotifyCode, id, memberFxn) \
  {WM_COMMAND,                                 \
   static_cast<WORD>(wNotifyCode),             \
   static_cast<WORD>(id),                      \
   static_cast<WORD>(id),                      \
   AfxSigCmd_v,                                \
   static_cast<AFX_PMSG>(static_cast<void (ThisClass::*)()>(memberFxn))},

#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)

#define ON_NOTIFY(wNotifyCode, id, memberFxn) \
  {WM_NOTIFY,                                 \
   static_cast<UINT>(wNotifyCode),            \
   static_cast<WORD>(id),                     \
   static_cast<WORD>(id),                     \
   AfxSigNotify_v,                            \
   pf::ui::toPmsg(static_cast<void (ThisClass::*)(NMHDR*, LRESULT*)>(memberFxn))},

// A message whose number is known at run time (read when the map is first used).
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn) \
  {(nMessageVariable),                                     \
   0,                                                      \
   0,                                                      \
   0,                                                      \
   AfxSig_lwl,                                             \
   pf::ui::toPmsg(static_cast<LRESULT (ThisClass::*)(WPARAM, LPARAM)>(memberFxn))},

#define ON_WM_SIZE() \
  {WM_SIZE,     0,   \
   0,           0,   \
   AfxSig_vwii, pf::ui::toPmsg(static_cast<void (CWnd::*)(UINT, int, int)>(&ThisClass::OnSize))},

#define ON_WM_GETMINMAXINFO() \
  {WM_GETMINMAXINFO,          \
   0,                         \
   0,                         \
   0,                         \
   AfxSig_vMMI,               \
   pf::ui::toPmsg(static_cast<void (CWnd::*)(MINMAXINFO*)>(&ThisClass::OnGetMinMaxInfo))},
