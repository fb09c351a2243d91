// The OLE side of the rich-edit control: IRichEditOle (EM_GETOLEINTERFACE; it answers QueryInterface for
// ITextDocument too) and the container's callback IRichEditOleCallback (EM_SETOLECALLBACK), which the
// control asks for a storage for each embedded item that arrives by stream-in, paste or replace.
#pragma once

#include "platform/ui/richeditctrl/richedit.h"
#include "platform/win/objbase.h"

extern const IID IID_IRichEditOle;
extern const IID IID_IRichEditOleCallback;
extern const IID IID_IOleObject;
extern const IID IID_IDataObject;

// Stand-ins for the interfaces the callback's slots name; the control passes nullptr where it has none.
struct IOleObject : IUnknown {
 protected:
  ~IOleObject() = default;
};
struct IDataObject : IUnknown {
 protected:
  ~IDataObject() = default;
};
struct IOleClientSite : IUnknown {
 protected:
  ~IOleClientSite() = default;
};
struct IOleInPlaceFrame;
struct IOleInPlaceUIWindow;
struct OLEINPLACEFRAMEINFO;
typedef IOleObject* LPOLEOBJECT;
typedef IDataObject* LPDATAOBJECT;
typedef IOleClientSite* LPOLECLIENTSITE;
typedef IOleInPlaceFrame* LPOLEINPLACEFRAME;
typedef IOleInPlaceUIWindow* LPOLEINPLACEUIWINDOW;
typedef OLEINPLACEFRAMEINFO* LPOLEINPLACEFRAMEINFO;

#define REO_CP_SELECTION ((ULONG)-1L)
#define REO_IOB_SELECTION ((ULONG)-1L)
#define REO_IOB_USE_CP ((ULONG)-2L)
#define REO_GETOBJ_NO_INTERFACES 0x00000000L
#define REO_GETOBJ_POLEOBJ 0x00000001L
#define REO_GETOBJ_PSTG 0x00000002L
#define REO_GETOBJ_POLESITE 0x00000004L
#define REO_GETOBJ_ALL_INTERFACES 0x00000007L
#define RECO_PASTE 0x00000000L
#define RECO_DROP 0x00000001L
#define RECO_COPY 0x00000002L
#define RECO_CUT 0x00000003L
#define RECO_DRAG 0x00000004L

// An embedded item of the text: its position and the storage the callback gave it.
typedef struct _reobject {
  DWORD cbStruct;
  LONG cp;
  CLSID clsid;
  LPOLEOBJECT poleobj;
  LPSTORAGE pstg;
  LPOLECLIENTSITE polesite;
  SIZE sizel;
  DWORD dvaspect;
  DWORD dwFlags;
  DWORD dwUser;
} REOBJECT;

struct IRichEditOleCallback : IUnknown {
  virtual HRESULT GetNewStorage(LPSTORAGE* lplpstg) = 0;
  virtual HRESULT GetInPlaceContext(LPOLEINPLACEFRAME* lplpFrame, LPOLEINPLACEUIWINDOW* lplpDoc,
                                    LPOLEINPLACEFRAMEINFO lpFrameInfo) = 0;
  virtual HRESULT ShowContainerUI(BOOL fShow) = 0;
  virtual HRESULT QueryInsertObject(LPCLSID lpclsid, LPSTORAGE lpstg, LONG cp) = 0;
  virtual HRESULT DeleteObject(LPOLEOBJECT lpoleobj) = 0;
  virtual HRESULT QueryAcceptData(LPDATAOBJECT lpdataobj, CLIPFORMAT* lpcfFormat, DWORD reco, BOOL fReally,
                                  HGLOBAL hMetaPict) = 0;
  virtual HRESULT ContextSensitiveHelp(BOOL fEnterMode) = 0;
  virtual HRESULT GetClipboardData(CHARRANGE* lpchrg, DWORD reco, LPDATAOBJECT* lplpdataobj) = 0;
  virtual HRESULT GetDragDropEffect(BOOL fDrag, DWORD grfKeyState, LPDWORD pdwEffect) = 0;
  virtual HRESULT GetContextMenu(WORD seltype, LPOLEOBJECT lpoleobj, CHARRANGE* lpchrg, HMENU* lphmenu) = 0;

 protected:
  ~IRichEditOleCallback() = default;
};
typedef IRichEditOleCallback* LPRICHEDITOLECALLBACK;

struct IRichEditOle : IUnknown {
  virtual HRESULT GetClientSite(LPOLECLIENTSITE* lplpolesite) = 0;
  virtual LONG GetObjectCount() = 0;
  virtual LONG GetLinkCount() = 0;
  virtual HRESULT GetObject(LONG iob, REOBJECT* lpreobject, DWORD dwFlags) = 0;
  virtual HRESULT InsertObject(REOBJECT* lpreobject) = 0;
  virtual HRESULT ConvertObject(LONG iob, REFCLSID rclsidNew, LPCSTR lpstrUserTypeNew) = 0;
  virtual HRESULT ActivateAs(REFCLSID rclsid, REFCLSID rclsidAs) = 0;
  virtual HRESULT SetHostNames(LPCSTR lpstrContainerApp, LPCSTR lpstrContainerObj) = 0;
  virtual HRESULT SetLinkAvailable(LONG iob, BOOL fAvailable) = 0;
  virtual HRESULT SetDvaspect(LONG iob, DWORD dvaspect) = 0;
  virtual HRESULT HandsOffStorage(LONG iob) = 0;
  virtual HRESULT SaveCompleted(LONG iob, LPSTORAGE lpstg) = 0;
  virtual HRESULT InPlaceDeactivate() = 0;
  virtual HRESULT ContextSensitiveHelp(BOOL fEnterMode) = 0;
  virtual HRESULT GetClipboardData(CHARRANGE* lpchrg, DWORD reco, LPDATAOBJECT* lplpdataobj) = 0;
  virtual HRESULT ImportDataObject(LPDATAOBJECT lpdataobj, CLIPFORMAT cf, HGLOBAL hMetaPict) = 0;

 protected:
  ~IRichEditOle() = default;
};
typedef IRichEditOle* LPRICHEDITOLE;
