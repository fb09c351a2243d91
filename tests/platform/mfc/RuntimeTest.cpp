/*
 * Tests run-time class information, exceptions, message boxes and archives. Three small classes
 * give one level each of the class macros: CTestShape has kind checks only, CTestCircle can also
 * be created by name, and CTestNode is serializable with a pointer to another node. The exception
 * tests check how OS errors map to causes, how messages are cut to a buffer, and how the catch
 * macros and AfxDescribeCurrentException free what they catch. The archive tests store values,
 * strings and a cycle of objects into a CMemFile and load them back, then feed hand-made bytes
 * that must each fail with a set cause.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/mfc/afx.h"
#include "tests/support/Thrown.h"
#include "platform/win/winplat.h"

class CTestShape : public CObject {
  DECLARE_DYNAMIC(CTestShape)
};
IMPLEMENT_DYNAMIC(CTestShape, CObject)

class CTestCircle : public CTestShape {
  DECLARE_DYNCREATE(CTestCircle)
};
IMPLEMENT_DYNCREATE(CTestCircle, CTestShape)

class CTestNode : public CObject {
  DECLARE_SERIAL(CTestNode)
 public:
  CString m_name;
  int m_value = 0;
  // Stored through the archive as an object pointer, so the node it reaches is written along with
  // it and made anew on load; the loading code then owns both objects.
  CTestNode* m_pOther = nullptr;  // not owned
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      // Loading must read the same fields in the same order as storing wrote them, or every later
      // value is misread.
      ar << m_name << m_value << m_pOther;
    } else {
      ar >> m_name >> m_value >> m_pOther;
    }
  }
};
// The 1 is the schema number kept with the CTestNode class for archiving.
IMPLEMENT_SERIAL(CTestNode, CObject, 1)

namespace {

using quvotest::CauseOf;

TEST(RuntimeClass, KindAndCreationByName) {
  CTestCircle circle;
  EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CTestCircle)));
  EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CTestShape)));
  EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(circle.IsKindOf(RUNTIME_CLASS(CTestNode)));
  EXPECT_STREQ(circle.GetRuntimeClass()->m_lpszClassName, "CTestCircle");
  EXPECT_TRUE(RUNTIME_CLASS(CFileException)->IsDerivedFrom(RUNTIME_CLASS(CException)));

  // Works only for classes declared with dynamic creation; the object is new and the caller
  // deletes it.
  CObject* created = CRuntimeClass::CreateObject("CTestCircle");
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->GetRuntimeClass(), RUNTIME_CLASS(CTestCircle));
  delete created;
  EXPECT_EQ(CRuntimeClass::FromName("CTestNode"), RUNTIME_CLASS(CTestNode));
  EXPECT_EQ(CRuntimeClass::FromName("CStringArray"), RUNTIME_CLASS(CStringArray));
  // Lookup by name is exact and case-sensitive, and a null name gives null instead of failing.
  EXPECT_EQ(CRuntimeClass::FromName("ctestcircle"), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);
  EXPECT_EQ(CRuntimeClass::CreateObject("NoSuchClass"), nullptr);
  // CTestShape has kind information only, so it cannot be made by name.
  EXPECT_EQ(CRuntimeClass::CreateObject("CTestShape"), nullptr);  // no dynamic creation
  EXPECT_TRUE(CTestNode().IsSerializable());
  EXPECT_FALSE(circle.IsSerializable());
}

TEST(Exceptions, FileErrorsMapToCauses) {
  struct Case {
    LONG os;
    int cause;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
      {ERROR_PATH_NOT_FOUND, CFileException::badPath},
      {ERROR_ACCESS_DENIED, CFileException::accessDenied},
      {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
      {ERROR_DISK_FULL, CFileException::diskFull},
      {ERROR_HANDLE_EOF, CFileException::endOfFile},
      {ERROR_NEGATIVE_SEEK, CFileException::badSeek},
      {999999, CFileException::genericException},
  };
  // Any OS code without a cause of its own, such as 999999, becomes genericException.
  for (const Case& c : cases) EXPECT_EQ(CFileException::OsErrorToException(c.os), c.cause) << c.os;
  EXPECT_EQ(CauseOf<CFileException>([] { CFileException::ThrowOsError(ERROR_ACCESS_DENIED, "C:\\x"); }),
            CFileException::accessDenied);
  // Code 0 means success, so the call returns without throwing.
  CFileException::ThrowOsError(0);  // no error, nothing thrown
}

TEST(Exceptions, MessageIsCutToTheBuffer) {
  CFileException e(CFileException::fileNotFound, ERROR_FILE_NOT_FOUND, "C:\\data\\missing.txt");
  char buf[64];
  // Set to 99 first so the check shows that the call wrote 0 into it.
  UINT help = 99;
  ASSERT_TRUE(e.GetErrorMessage(buf, sizeof buf, &help));
  EXPECT_NE(std::strstr(buf, "C:\\data\\missing.txt"), nullptr);
  EXPECT_EQ(help, 0u);
  char tiny[5];
  // Filled with 'x' so a missing terminator would send strlen past the buffer; a length of 4 shows
  // the message was cut to 4 characters plus the terminator.
  std::memset(tiny, 'x', sizeof tiny);
  ASSERT_TRUE(e.GetErrorMessage(tiny, sizeof tiny));
  EXPECT_EQ(std::strlen(tiny), 4u);
  // A user exception has no message to give.
  EXPECT_FALSE(CUserException().GetErrorMessage(buf, sizeof buf));
}

TEST(Exceptions, CatchMacrosDeleteUnlessRethrown) {
  bool caught = false;
  TRY { AfxThrowFileException(CFileException::diskFull); }
  // END_CATCH deletes e after the handler, so the handler copies what it needs into caught.
  CATCH(CFileException, e) { caught = e->m_cause == CFileException::diskFull; }
  END_CATCH
  EXPECT_TRUE(caught);

  int outer = 0;
  try {
    TRY { AfxThrowArchiveException(CArchiveException::badClass); }
    CATCH(CFileException, e) { outer = -1; }
    // THROW_LAST rethrows the same pointer without deleting it, so the outer catch receives it and
    // must Delete it itself.
    AND_CATCH(CArchiveException, e) { THROW_LAST(); }
    END_CATCH
  } catch (CArchiveException* e) {
    outer = e->m_cause;
    e->Delete();
  }
  EXPECT_EQ(outer, CArchiveException::badClass);

  // The shared memory exception survives Delete().
  for (int i = 0; i < 2; ++i) {
    try {
      AfxThrowMemoryException();
    } catch (CException* e) {
      // Caught as a plain CException pointer, so the kind check confirms the shared memory
      // exception came through.
      EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CMemoryException)));
      e->Delete();
    }
  }
}

// A catch-all handler learns what failed; every kind of exception is freed (the sanitizer build sees a leak).
TEST(Exceptions, CurrentExceptionIsDescribedAndFreed) {
  struct Case {
    const char* rule;
    std::function<void()> fail;
    BOOL reported;
    std::string message;
  } cases[] = {
      {"a file exception's message", [] { AfxThrowFileException(CFileException::diskFull, -1, "C:\\a.dat"); }, TRUE,
       "Disk full while accessing C:\\a.dat."},
      {"the shared out-of-memory exception", [] { AfxThrowMemoryException(); }, TRUE, "Out of memory."},
      {"a standard exception's text", [] { throw std::runtime_error("broken"); }, TRUE, "broken"},
      {"anything else", [] { throw 3; }, TRUE, "An unknown error has occurred."},
      {"a user exception: the user was told", [] { AfxThrowUserException(); }, FALSE, "An unknown error has occurred."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    CString message;
    // Starts at -1, neither TRUE nor FALSE, so a handler that never ran cannot pass.
    BOOL reported = -1;
    try {
      c.fail();
    } catch (...) {
      // Called inside the catch-all while the exception is still current; it returns TRUE with a
      // message for every kind except a user exception, and each row gives the exact text
      // expected.
      reported = AfxDescribeCurrentException(message);
    }
    EXPECT_EQ(reported, c.reported);
    EXPECT_EQ(std::string(message), c.message);
  }
}

TEST(AfxMessageBox, ForwardsToTheLayerWithTheAppNameAsCaption) {
  winplat::SetMessageBoxEcho(false);
  winplat::RegisterStringResource(61300, "Aus der Tabelle");
  // Only the first box takes IDNO from the queue; the next two find no queued answer and return
  // IDOK.
  winplat::PushMessageBoxAnswer(IDNO);
  EXPECT_EQ(AfxMessageBox("Speichern?", MB_YESNO | MB_ICONQUESTION), IDNO);
  // The name is set only after the first box, so log[0] is checked for text and type but not
  // caption.
  AfxSetAppName("Quvo");
  // A number in place of text loads the string registered under that ID.
  EXPECT_EQ(AfxMessageBox(61300), IDOK);
  CFileException e(CFileException::diskFull, ERROR_DISK_FULL, "C:\\out.rtf");
  EXPECT_EQ(e.ReportError(MB_OKCANCEL), IDOK);
  // Clears the name again so it does not carry into other tests.
  AfxSetAppName(nullptr);
  auto log = winplat::GetMessageBoxLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].text, "Speichern?");
  EXPECT_EQ(log[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
  EXPECT_EQ(log[1].text, "Aus der Tabelle");
  EXPECT_EQ(log[1].caption, "Quvo");
  EXPECT_NE(log[2].text.find("out.rtf"), std::string::npos);
}

TEST(CArchive, ValuesStringsAndObjectsRoundTrip) {
  CMemFile file;
  // Lengths beyond 255 and 65535, next to an empty string, check that a string of any length comes
  // back whole.
  std::string mid(300, 'm'), big(70000, 'b');
  CTestNode a, b;
  a.m_name = "A\xE4";
  a.m_value = -7;
  b.m_name = "B";
  b.m_value = 8;
  a.m_pOther = &b;
  b.m_pOther = &a;  // a cycle: written once, then as back references
  {
    CArchive ar(&file, CArchive::store);
    ar << static_cast<BYTE>(200) << static_cast<WORD>(60000) << -5 << 4000000000u << 1.25 << 2.5f;
    ar << static_cast<LONGLONG>(-1234567890123LL) << true;
    ar << CString("") << CString(mid.c_str()) << CString(big.c_str());
    // The cast null pointer is stored as a null object, which must load as null.
    ar << &a << static_cast<CObject*>(nullptr);
    CStringArray arr;
    arr.Add("x");
    arr.Add("\xFC" "y");
    arr.Serialize(ar);
    CMapStringToString map;
    map["k1"] = "v1";
    map["k2"] = "v2";
    map.Serialize(ar);
    // Close flushes the archive into the file before the file is rewound and read.
    ar.Close();
  }
  file.SeekToBegin();
  CArchive ar(&file, CArchive::load);
  BYTE by;
  WORD w;
  int i;
  unsigned int u;
  double d;
  float f;
  LONGLONG ll;
  bool flag;
  ar >> by >> w >> i >> u >> d >> f >> ll >> flag;
  EXPECT_EQ(by, 200);
  EXPECT_EQ(w, 60000);
  EXPECT_EQ(i, -5);
  EXPECT_EQ(u, 4000000000u);
  EXPECT_EQ(d, 1.25);
  EXPECT_EQ(f, 2.5f);
  EXPECT_EQ(ll, -1234567890123LL);
  EXPECT_TRUE(flag);
  CString s0, s1, s2;
  ar >> s0 >> s1 >> s2;
  EXPECT_TRUE(s0.IsEmpty());
  EXPECT_EQ(s1.GetLength(), 300);
  EXPECT_EQ(s2.GetLength(), 70000);
  EXPECT_EQ(s2, big.c_str());
  CObject* pOb = nullptr;
  // Starts non-null so the check proves that loading wrote null.
  CObject* pNull = &a;
  ar >> pOb >> pNull;
  EXPECT_EQ(pNull, nullptr);
  ASSERT_NE(pOb, nullptr);
  ASSERT_TRUE(pOb->IsKindOf(RUNTIME_CLASS(CTestNode)));
  CTestNode* a2 = static_cast<CTestNode*>(pOb);
  ASSERT_NE(a2->m_pOther, nullptr);
  EXPECT_EQ(a2->m_name, "A\xE4");
  EXPECT_EQ(a2->m_value, -7);
  EXPECT_EQ(a2->m_pOther->m_name, "B");
  // The back reference resolves to the object already loaded, so the cycle closes on a2 itself
  // rather than on a copy.
  EXPECT_EQ(a2->m_pOther->m_pOther, a2);
  // Each loaded object is new, so both are deleted here.
  delete a2->m_pOther;
  delete a2;
  CStringArray arr;
  arr.Serialize(ar);
  ASSERT_EQ(arr.GetSize(), 2);
  EXPECT_EQ(arr[1], "\xFC" "y");
  CMapStringToString map;
  map.Serialize(ar);
  CString v;
  EXPECT_TRUE(map.Lookup("k2", v));
  EXPECT_EQ(v, "v2");
  // Every stored value has been read, so one more read finds the end.
  EXPECT_EQ(CauseOf<CArchiveException>([&] { ar >> i; }), CArchiveException::endOfFile);
}

TEST(CArchive, CorruptInputIsRefused) {
  struct Case {
    std::string bytes;
    int cause;
  } cases[] = {
      {std::string("\xFF\xFF\x01\x00\x07\x00NoSuchX", 13), CArchiveException::badClass},  // unknown class
      {std::string("\x05\x00", 2), CArchiveException::badIndex},                         // unknown back reference
      {std::string("\x01\x80", 2), CArchiveException::badIndex},                         // unknown class index
      {std::string("\xFF\xFF\x02\x00\x09\x00" "CTestNode", 15), CArchiveException::badSchema},
      {std::string("\xFF\xFF\xFF\xFF\x0B\x00" "CTestCircle", 17), CArchiveException::badClass},  // not wanted
      {std::string("\xFF\xFF\x01\x00\x09\x00" "CTestNode\x05", 16), CArchiveException::endOfFile},
  };
  // Each case gets a fresh file and archive so one failure cannot disturb the next; the byte count
  // is printed to tell failing cases apart.
  for (const Case& c : cases) {
    CMemFile file;
    file.Write(c.bytes.data(), static_cast<UINT>(c.bytes.size()));
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    // ReadObject is given CTestNode as the wanted class, so a stored object of another class is
    // refused.
    EXPECT_EQ(CauseOf<CArchiveException>([&] { (void)ar.ReadObject(RUNTIME_CLASS(CTestNode)); }), c.cause)
        << c.bytes.size();
  }
  // A class that is not serializable is never made from its stored name, whatever object is asked for.
  {
    CMemFile file;
    file.Write("\xFF\xFF\xFF\xFF\x0B\x00" "CTestCircle", 17);
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CObject* pOb = nullptr;
    // With no wanted class given, the stored name of a class that is not serializable still fails
    // with badClass.
    EXPECT_EQ(CauseOf<CArchiveException>([&] { ar >> pOb; }), CArchiveException::badClass);
    // Deleting a null pointer does nothing, so this is harmless when no object was made.
    delete pOb;
  }
  // A string whose length claims more than the archive holds.
  CMemFile file;
  file.Write("\xFF\xFF\xFF\xF0\xFF\xFF\x7F" "abc", 10);
  file.SeekToBegin();
  CArchive ar(&file, CArchive::load);
  CString s;
  // The data runs out before the claimed length is reached, which fails with endOfFile.
  EXPECT_EQ(CauseOf<CArchiveException>([&] { ar >> s; }), CArchiveException::endOfFile);
}

}  // namespace
