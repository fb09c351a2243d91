// The OLE side of the rich-edit control: the in-memory compound file and wide strings, the container's
// callback asked for a storage per embedded item, IRichEditOle, and the text object model (ranges, find,
// paragraph styles, fonts, undo).
#include <cwchar>
#include <string>

#include "platform/ui/richeditctrl/richeditole.h"
#include "platform/ui/richeditctrl/tom.h"
#include "tests/platform/ui/richeditctrl/RichEditTestSupport.h"

namespace {

using uitest::RichEditControlTest;

constexpr DWORD kRootMode = STGM_TRANSACTED | STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE | STGM_DELETEONRELEASE;
constexpr DWORD kItemMode = STGM_TRANSACTED | STGM_READWRITE | STGM_CREATE | STGM_SHARE_EXCLUSIVE;
constexpr LONG kForward = 0x3FFFFFFF;

// A container's callback as the document control makes it: sub-storages "REOLEStorage<n>" of a root.
class Callback final : public IRichEditOleCallback {
 public:
  Callback() { EXPECT_EQ(StgCreateDocfile(nullptr, kRootMode, 0, &root), S_OK); }
  ~Callback() { root->Release(); }
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (riid == IID_IUnknown || riid == IID_IRichEditOleCallback) {
      *ppv = this;
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }  // on the test's stack
  HRESULT GetNewStorage(LPSTORAGE* out) override {
    const std::wstring name = L"REOLEStorage" + std::to_wstring(++handed);
    return root->CreateStorage(name.c_str(), kItemMode, 0, 0, out);
  }
  HRESULT GetInPlaceContext(LPOLEINPLACEFRAME*, LPOLEINPLACEUIWINDOW*, LPOLEINPLACEFRAMEINFO) override { return S_OK; }
  HRESULT ShowContainerUI(BOOL) override { return S_OK; }
  HRESULT QueryInsertObject(LPCLSID, LPSTORAGE, LONG) override { return S_OK; }
  HRESULT DeleteObject(LPOLEOBJECT) override { return S_OK; }
  HRESULT QueryAcceptData(LPDATAOBJECT, CLIPFORMAT*, DWORD, BOOL, HGLOBAL) override { return S_OK; }
  HRESULT ContextSensitiveHelp(BOOL) override { return S_OK; }
  HRESULT GetClipboardData(CHARRANGE*, DWORD, LPDATAOBJECT*) override { return E_NOTIMPL; }
  HRESULT GetDragDropEffect(BOOL, DWORD, LPDWORD) override { return S_OK; }
  HRESULT GetContextMenu(WORD, LPOLEOBJECT, CHARRANGE*, HMENU*) override { return S_OK; }

  IStorage* root = nullptr;
  ULONG refs = 1;
  int handed = 0;
};

const char kPicture[] = "{\\pict\\pngblip\\picw10\\pich10\\picwgoal150\\pichgoal150 89504e470d0a1a0a}";

std::wstring Wide(BSTR b) { return b ? std::wstring(b, SysStringLen(b)) : std::wstring(); }

class RichEditOleTest : public RichEditControlTest {
 protected:
  ITextDocument* TextDocument(HWND h) {
    IRichEditOle* ole = nullptr;
    EXPECT_TRUE(SendMessage(h, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole)));
    ITextDocument* doc = nullptr;
    EXPECT_EQ(ole->QueryInterface(IID_ITextDocument, reinterpret_cast<void**>(&doc)), S_OK);
    ole->Release();
    return doc;
  }
};

TEST_F(RichEditOleTest, TheCompoundFileInMemoryAndWideStrings) {
  IStorage* named = nullptr;
  EXPECT_EQ(StgCreateDocfile(L"C:\\x.stg", kRootMode, 0, &named), STG_E_INVALIDNAME);
  EXPECT_EQ(named, nullptr);
  IStorage* root = nullptr;
  ASSERT_EQ(StgCreateDocfile(nullptr, kRootMode, 0, &root), S_OK);
  IStorage* item = nullptr;
  ASSERT_EQ(root->CreateStorage(L"REOLEStorage1", kItemMode, 0, 0, &item), S_OK);
  IStorage* again = nullptr;
  EXPECT_EQ(root->CreateStorage(L"REOLEStorage1", STGM_READWRITE, 0, 0, &again), STG_E_FILEALREADYEXISTS);
  EXPECT_EQ(root->CreateStorage(L"bad\\name", kItemMode, 0, 0, &again), STG_E_INVALIDNAME);
  // A stream in the item: written, sought and read back.
  IStream* stream = nullptr;
  ASSERT_EQ(item->CreateStream(L"CONTENTS", STGM_CREATE | STGM_READWRITE, 0, 0, &stream), S_OK);
  ULONG n = 0;
  EXPECT_EQ(stream->Write("picture", 7, &n), S_OK);
  EXPECT_EQ(n, 7u);
  LARGE_INTEGER to{};
  to.QuadPart = 3;
  stream->Seek(to, STREAM_SEEK_SET, nullptr);
  char buf[8] = {};
  EXPECT_EQ(stream->Read(buf, sizeof(buf), &n), S_OK);
  EXPECT_EQ(std::string(buf, n), "ture");
  stream->Release();
  item->Release();
  // What was stored is there when opened again, until destroyed.
  ASSERT_EQ(root->OpenStorage(L"REOLEStorage1", nullptr, STGM_READWRITE, nullptr, 0, &item), S_OK);
  ASSERT_EQ(item->OpenStream(L"CONTENTS", nullptr, STGM_READ, 0, &stream), S_OK);
  EXPECT_EQ(stream->Read(buf, 7, &n), S_OK);
  EXPECT_EQ(std::string(buf, n), "picture");
  stream->Release();
  item->Release();
  EXPECT_EQ(root->DestroyElement(L"REOLEStorage1"), S_OK);
  EXPECT_EQ(root->OpenStorage(L"REOLEStorage1", nullptr, STGM_READWRITE, nullptr, 0, &item), STG_E_FILENOTFOUND);
  void* unknown = nullptr;
  EXPECT_EQ(root->QueryInterface(IID_IStream, &unknown), E_NOINTERFACE);
  root->Release();

  BSTR s = SysAllocString(L"\u03b1b");
  EXPECT_EQ(SysStringLen(s), 2u);
  EXPECT_EQ(Wide(s), L"\u03b1b");
  SysFreeString(s);
  BSTR zeros = SysAllocStringLen(nullptr, 3);
  EXPECT_EQ(SysStringLen(zeros), 3u);
  EXPECT_EQ(zeros[0], 0);
  SysFreeString(zeros);
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  SysFreeString(nullptr);
}

TEST_F(RichEditOleTest, EveryEmbeddedItemThatArrivesGetsAStorageFromTheCallback) {
  Callback callback;
  HWND h = MakeEdit();
  EXPECT_TRUE(SendMessage(h, EM_SETOLECALLBACK, 0, reinterpret_cast<LPARAM>(&callback)));
  EXPECT_EQ(callback.refs, 2u);  // the control holds a reference
  struct Step {
    const char* rule;
    std::function<void()> act;
    int storages;
  } steps[] = {
      {"stream-in with two pictures", [&] { StreamIn(h, std::string("{\\rtf1 a") + kPicture + "b" + kPicture + "}"); }, 2},
      {"plain text brings none", [&] { SendMessage(h, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("text")); }, 2},
      {"a replacement with a picture", [&] {
         SendMessage(h, EM_SETSEL, 0, 0);
         SendMessage(h, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>((std::string("{\\rtf1 ") + kPicture + "}").c_str()));
       }, 3},
      {"pasting a copied picture", [&] {
         SendMessage(h, EM_SETSEL, 0, 1);
         SendMessage(h, WM_COPY, 0, 0);
         SendMessage(h, EM_SETSEL, 100, 100);
         SendMessage(h, WM_PASTE, 0, 0);
       }, 4},
      {"stream-in into the selection", [&] { StreamIn(h, std::string("{\\rtf1 ") + kPicture + "}", SF_RTF | SFF_SELECTION); }, 5},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(callback.handed, s.storages) << s.rule;
  }
  IStorage* fifth = nullptr;
  EXPECT_EQ(callback.root->OpenStorage(L"REOLEStorage5", nullptr, STGM_READWRITE, nullptr, 0, &fifth), S_OK);
  fifth->Release();
  // The OLE interface counts the items and hands out their positions and storages.
  IRichEditOle* ole = nullptr;
  ASSERT_TRUE(SendMessage(h, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole)));
  EXPECT_EQ(ole->GetObjectCount(), 5);
  REOBJECT obj{};
  obj.cbStruct = sizeof(obj);
  ASSERT_EQ(ole->GetObject(1, &obj, REO_GETOBJ_PSTG), S_OK);
  EXPECT_EQ(obj.cp, 6);  // picture, "texta", picture
  ASSERT_NE(obj.pstg, nullptr);
  obj.pstg->Release();
  EXPECT_EQ(ole->GetObject(9, &obj, REO_GETOBJ_NO_INTERFACES), E_INVALIDARG);
  // After the window is gone its interfaces answer without touching it, and the callback is let go.
  DestroyWindow(h);
  EXPECT_EQ(callback.refs, 1u);
  EXPECT_EQ(ole->GetObjectCount(), 0);
  ITextDocument* doc = nullptr;
  EXPECT_EQ(ole->QueryInterface(IID_ITextDocument, reinterpret_cast<void**>(&doc)), S_OK);
  ITextRange* range = nullptr;
  EXPECT_TRUE(FAILED(doc->Range(0, 1, &range)));
  doc->Release();
  ole->Release();
}

TEST_F(RichEditOleTest, TheTextObjectModelFindsSelectsAndEditsRanges) {
  HWND h = MakeEdit();
  SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Load load loads\r\nLOAD end"));
  SendMessage(h, EM_SETEVENTMASK, 0, ENM_SELCHANGE);
  ITextDocument* doc = TextDocument(h);
  ITextRange* r = nullptr;
  ASSERT_EQ(doc->Range(1, 1, &r), S_OK);
  BSTR what = SysAllocString(L"load");
  struct Case {
    const char* rule;
    LONG from, count, flags;
    LONG start;  // -1: not found
  } cases[] = {
      {"forward from the range's end", 1, kForward, 0, 5},
      {"with case", 0, kForward, tomMatchCase, 5},
      {"whole words", 6, kForward, tomMatchWord, 16},
      {"whole words with case find nothing after the last", 17, kForward, tomMatchWord | tomMatchCase, -1},
      {"backward from the range's start", 15, -kForward, 0, 10},
      {"a count bounds the search", 1, 7, 0, -1},
  };
  for (const Case& c : cases) {
    r->SetRange(c.from, c.from);
    LONG length = -1, start = -1;
    const HRESULT hr = r->FindText(what, c.count, c.flags, &length);
    r->GetStart(&start);
    EXPECT_EQ(hr, c.start < 0 ? S_FALSE : S_OK) << c.rule;
    EXPECT_EQ(length, c.start < 0 ? 0 : 4) << c.rule;
    if (c.start >= 0) {
      EXPECT_EQ(start, c.start) << c.rule;
    }
  }
  SysFreeString(what);
  // A found range selected is the control's selection, and the parent hears of it.
  r->SetRange(10, 14);
  uitest::Log().heard.clear();
  EXPECT_EQ(r->Select(), S_OK);
  EXPECT_EQ(SelectionOf(h), "10-14");
  EXPECT_EQ(uitest::Log().Take(), "EN_SELCHANGE");
  // Text in and out; "\r" is a paragraph mark.
  BSTR text = nullptr;
  r->SetRange(12, 18);
  ASSERT_EQ(r->GetText(&text), S_OK);
  EXPECT_EQ(Wide(text), L"ads\rLO");
  SysFreeString(text);
  BSTR greek = SysAllocString(L"\u03b1\r\u03b2");
  ASSERT_EQ(r->SetText(greek), S_OK);
  SysFreeString(greek);
  LONG s = 0, e = 0;
  r->GetStart(&s);
  r->GetEnd(&e);
  EXPECT_EQ(std::to_string(s) + "-" + std::to_string(e), "12-15");
  EXPECT_EQ(AllText(h), "Load load lo?\r\n?AD end");  // code page 1252 has no Greek letters
  // Units: a paragraph around the caret, moving by paragraphs, the story.
  r->SetRange(3, 3);
  LONG delta = 0;
  r->Expand(tomParagraph, &delta);
  r->GetStart(&s);
  r->GetEnd(&e);
  EXPECT_EQ(std::to_string(s) + "-" + std::to_string(e), "0-14");
  r->Move(tomParagraph, 1, &delta);
  r->GetStart(&s);
  EXPECT_EQ(s, 14);
  EXPECT_EQ(delta, 1);
  r->EndOf(tomParagraph, tomExtend, &delta);
  r->GetEnd(&e);
  EXPECT_EQ(e, 21);  // the last paragraph has no mark
  r->Expand(tomStory, &delta);
  r->GetEnd(&e);
  LONG story = 0;
  r->GetStoryLength(&story);
  EXPECT_EQ(e, story);
  // The document's undo takes the text edit back.
  LONG undone = 0;
  EXPECT_EQ(doc->Undo(1, &undone), S_OK);
  EXPECT_EQ(undone, 1);
  EXPECT_EQ(AllText(h), "Load load loads\r\nLOAD end");
  r->Release();
  doc->Release();
}

TEST_F(RichEditOleTest, HeadingStylesAndFontsThroughTheTextObjectModel) {
  HWND h = MakeEdit();
  SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Title\r\nbody text\r\nmore"));
  SendMessage(h, EM_SETSEL, 8, 10);  // inside "body"
  ITextDocument* doc = TextDocument(h);
  // As the editor sets a heading: a range of the selection, its paragraph format's style, whole paragraphs.
  ITextSelection* sel = nullptr;
  ASSERT_EQ(doc->GetSelection(&sel), S_OK);
  LONG s = 0, e = 0;
  sel->GetStart(&s);
  sel->GetEnd(&e);
  ITextRange* r = nullptr;
  doc->Range(s, e, &r);
  struct Case {
    LONG style;
    int model;
    const char* rtf;
  } cases[] = {{tomStyleHeading1, 1, "\\s1 "}, {tomStyleHeading3, 3, "\\s3 "}, {tomStyleNormal, 0, nullptr}};
  for (const Case& c : cases) {
    ITextPara* para = nullptr;
    ASSERT_EQ(r->GetPara(&para), S_OK);
    EXPECT_EQ(para->SetStyle(c.style), S_OK);
    EXPECT_EQ(r->SetPara(para), S_OK);
    LONG got = 0;
    para->GetStyle(&got);
    EXPECT_EQ(got, c.style);
    para->Release();
    EXPECT_EQ(Doc(h).paragraphs[1].style, c.model) << c.style;
    EXPECT_EQ(Doc(h).paragraphs[0].style, 0);
    const std::string rtf = StreamOut(h);
    if (c.rtf) {
      EXPECT_NE(rtf.find(c.rtf), std::string::npos) << rtf;
    } else {
      EXPECT_EQ(rtf.find("\\stylesheet"), std::string::npos) << rtf;
    }
  }
  // Whole paragraphs: start to its paragraph's start, end past its mark.
  r->StartOf(tomParagraph, tomExtend, nullptr);
  r->EndOf(tomParagraph, tomExtend, nullptr);
  r->Select();
  EXPECT_EQ(SelectionOf(h), "6-16");
  // A font of the selection: bold is mixed after making part of it bold, then set for all.
  SendMessage(h, EM_SETSEL, 6, 8);
  CHARFORMAT2 bold = CharFormat(CFM_BOLD, CFE_BOLD);
  SendMessage(h, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&bold));
  SendMessage(h, EM_SETSEL, 6, 15);
  ITextFont* font = nullptr;
  ASSERT_EQ(sel->GetFont(&font), S_OK);
  LONG value = 0;
  font->GetBold(&value);
  EXPECT_EQ(value, tomUndefined);
  EXPECT_EQ(font->SetBold(tomTrue), S_OK);
  font->Release();
  EXPECT_EQ(Marked(h), "Title|{b:body text}|more");
  // A paragraph format of the selection styles the paragraphs the selection touches.
  ITextPara* para = nullptr;
  sel->GetPara(&para);
  para->SetAlignment(tomAlignCenter);
  para->Release();
  EXPECT_EQ(Doc(h).paragraphs[1].align, richedit::kAlignCenter);
  r->Release();
  sel->Release();
  doc->Release();
}

}  // namespace
