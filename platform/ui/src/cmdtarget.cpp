/*
 * Routes commands through message maps: FindEntry searches a class's own map and then those of its
 * bases, and OnCmdMsg calls the handler of the entry found.
 */
#include <platform/ui/cmdtarget.h>

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

CCmdTarget::CCmdTarget() = default;
CCmdTarget::~CCmdTarget() = default;

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  // The root map holds only the end marker, and its null base function is what stops the walk in
  // FindEntry.
  static const AFX_MSGMAP_ENTRY l_entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
  static const AFX_MSGMAP l_map = {nullptr, &l_entries[0]};
  return &l_map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::FindEntry(const AFX_MSGMAP* p_map, UINT p_message, UINT p_code,
                                              UINT p_id) {
  for (const AFX_MSGMAP* l_map = p_map; l_map;
       l_map = l_map->pfnGetBaseMap ? l_map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* l_entry = l_map->lpEntries; l_entry && l_entry->nSig != AfxSig_end;
         ++l_entry) {
      // The first match wins, so a derived class's entry hides one of its base for the same id.
      if (l_entry->nMessage == p_message && l_entry->nCode == p_code && l_entry->nID <= p_id &&
          p_id <= l_entry->nLastID)
        return l_entry;
    }
  }
  return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT p_id, int p_code, void*, void*) {
  const AFX_MSGMAP_ENTRY* l_entry =
      FindEntry(GetMessageMap(), WM_COMMAND, static_cast<UINT>(static_cast<WORD>(p_code)), p_id);
  // Handlers are called without arguments, so an entry of another signature is refused.
  if (!l_entry || l_entry->nSig != AfxSigCmd_v) return FALSE;
  (this->*(l_entry->pfn))();
  return TRUE;
}
