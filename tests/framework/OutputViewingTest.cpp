// Output viewing with stand-in programs: a private PATH holds scripts named like the desktop opener,
// LibreOffice and the print spooler, each logging its arguments.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "env/RegSettings.h"
#include "framework/DlgQuvoApp.h"
#include "framework/OutputViewing.h"
#include "platform/mfc/AfxMsgBox.h"
#include "platform/win/winplat_msgbox.h"
#include "tests/framework/FrameworkTestEnv.h"

namespace {

class OutputViewing : public fwtest::InstallFixture {
 protected:
  void SetUp() override {
    InstallFixture::SetUp();
    oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    dir_.MakeFolder("fakebin");
    dir_.MakeFolder("log");
    setenv("PATH", Host("fakebin").c_str(), 1);
    dir_.MakeFolder("tmp");  // LibreOffice's private profiles
    setenv("TMPDIR", Host("tmp").c_str(), 1);
    ASSERT_TRUE(GlobalSettings.Create());
    winplat::ClearMessageBoxLog();
    dir_.Write("proj/P1.rtf", "{\\rtf1 x}");
  }
  void TearDown() override {
    GlobalSettings.Destroy();
    setenv("PATH", oldPath_.c_str(), 1);
  }

  // A stand-in program that writes its arguments, one per line, to log/<name>; a private LibreOffice profile
  // given first is logged as "private profile" when that folder exists, the output folder in it as "private
  // output folder", the file as LibreOffice gets it there as "private input 1.rtf". "soffice" also makes the
  // converted file in its output folder.
  void Install(const std::string& name) {
    const std::string log = "'" + Host("log/" + name) + ".tmp'";
    std::string script = "#!/bin/sh\n: > " + log + "\nprofile=\ncase \"$1\" in -env:UserInstallation=file://*)\n"
                         "  profile=${1#-env:UserInstallation=file://}\n"
                         "  [ -d \"$profile\" ] && echo 'private profile' >> " + log + "\n  shift;;\nesac\n"
                         "for a in \"$@\"; do\n  [ \"$a\" = \"$profile/converted\" ] && a='private output folder'\n"
                         "  [ \"$a\" = \"$profile/in/1.rtf\" ] && a='private input 1.rtf'\n"
                         "  printf '%s\\n' \"$a\" >> " + log + "\ndone\n";
    if (name == "soffice") script += "f=${7##*/}; : > \"$6/${f%.rtf}.pdf\"\n";
    script += "/bin/mv '" + Host("log/" + name) + ".tmp' '" + Host("log/" + name) + "'\n";
    dir_.Write("fakebin/" + name, script);
    chmod(Host("fakebin/" + name).c_str(), 0755);
  }
  // The logged arguments of a program started without waiting; empty when it did not run within a while.
  std::string Logged(const std::string& name, bool wait) {
    for (int i = 0; wait && i < 500 && !dir_.Exists("log/" + name); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return dir_.Exists("log/" + name) ? dir_.Read("log/" + name) : "";
  }
  void Settings(int format, int openPdf) {
    GlobalSettings->SetInt("", "formatOutput", format);
    GlobalSettings->SetInt("", "bPDF_Open", openPdf);
  }
  std::string Texts() {
    std::string all;
    for (const auto& box : winplat::GetMessageBoxLog()) all += "[" + box.caption + "] " + box.text + "\n";
    return all;
  }

  std::string oldPath_;
};

TEST_F(OutputViewing, SettingsChooseViewerConversionOrNothing) {
  for (const char* p : {"xdg-open", "soffice", "lp"}) Install(p);
  const std::string rtf = Host("proj/P1.rtf");
  const std::string pdf = Host("proj/P1.pdf");
  const std::string convert = "private profile\n--headless\n--norestore\n--convert-to\n";
  const std::string given = "\nprivate output folder\nprivate input 1.rtf\n";
  struct Case {
    int format, openPdf;
    const char* file;
    std::string opener, office;
  } cases[] = {
      {0, 0, "proj/P1.rtf", rtf + "\n", ""},
      {1, 0, "proj/P1.rtf", "", convert + "pdf\n--outdir" + given},
      {1, 1, "proj/P1.rtf", pdf + "\n", convert + "pdf\n--outdir" + given},
      {2, 1, "proj/P1.rtf", "", convert + "docx:MS Word 2007 XML\n--outdir" + given},
      {3, 1, "proj/P1.rtf", "", ""},
      {1, 1, "proj/GesamtDokument.rtf", Host("proj/GesamtDokument.rtf") + "\n", ""},
  };
  dir_.Write("proj/GesamtDokument.rtf", "{\\rtf1 y}");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.format) + " " + std::to_string(c.openPdf) + " " + c.file);
    std::remove(Host("log/xdg-open").c_str());
    std::remove(Host("log/soffice").c_str());
    std::remove(pdf.c_str());
    Settings(c.format, c.openPdf);
    OpenOutputDocument(Win(c.file));
    // The PDF conversion is waited for; the DOCX conversion and the opener are not.
    EXPECT_EQ(Logged("soffice", !c.office.empty()), c.office);
    EXPECT_EQ(Logged("xdg-open", !c.opener.empty()), c.opener);
    EXPECT_EQ(Texts(), "");
  }
}

TEST_F(OutputViewing, MissingFilesAndMissingProgramsAreReported) {
  Settings(1, 1);
  OpenOutputDocument(Win("proj/P2.rtf"));
  ConvertRtfToDocx(Win("proj/P2.rtf"));
  PrintDocument(Win("proj/P2.rtf"));
  const std::string missing = std::string(Win("proj/P2.rtf"));
  EXPECT_EQ(Texts(), "[Error] Fehler beim \xD6" "ffnen der Datei " + missing + "\n[Error] Fehler beim \xD6" "ffnen der Datei " +
                         missing + "\n[Error] Datei '" + missing + "' nicht gefunden!\n");

  // No LibreOffice: the converter fails to start as a missing program does, naming what is missing, and
  // nothing is opened.
  Install("xdg-open");
  winplat::ClearMessageBoxLog();
  OpenOutputDocument(Win("proj/P1.rtf"));
  const auto boxes = winplat::GetMessageBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(boxes[0].text.rfind("LibreOffice (soffice) ist nicht installiert", 0), 0u) << boxes[0].text;
  EXPECT_EQ(Logged("xdg-open", false), "");
}

// A LibreOffice that ends without making the PDF: the box names the file and why, and the older PDF of the
// same name is not opened in its place.
TEST_F(OutputViewing, APdfThatWasNotMadeIsSaidAndNoOlderOneOpened) {
  Install("xdg-open");
  dir_.Write("fakebin/soffice", "#!/bin/sh\nexit 0\n");
  chmod(Host("fakebin/soffice").c_str(), 0755);
  dir_.Write("proj/P1.pdf", "older");
  Settings(1, 1);
  OpenOutputDocument(Win("proj/P1.rtf"));
  const auto boxes = winplat::GetMessageBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text.rfind("Fehler beim Umwandeln der Datei " + std::string(Win("proj/P1.rtf")) + ":\n", 0), 0u)
      << boxes[0].text;
  EXPECT_GT(boxes[0].text.size(), std::string(Win("proj/P1.rtf")).size() + 34);  // a reason follows
  EXPECT_EQ(Logged("xdg-open", false), "");
  EXPECT_EQ(dir_.Read("proj/P1.pdf"), "older");
}

// Without the desktop's opener the result document cannot be shown: the box says so in the interface's
// German, naming the program that is missing, under the application's title.
TEST_F(OutputViewing, MissingOpenerIsSaidInGerman) {
  Settings(0, 0);
  AfxSetAppName(kQuvoAppTitle);  // as the module's load sets it
  OpenOutputDocument(Win("proj/P1.rtf"));
  AfxSetAppName(nullptr);
  const auto boxes = winplat::GetMessageBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "QX-Quvo");
  EXPECT_EQ(boxes[0].text,
            "Das Programm xdg-open, mit dem der Desktop Dateien \xF6" "ffnet, ist nicht installiert; ohne es l\xE4sst "
            "sich das Dokument nicht anzeigen.\r\n");  // a system text ends its line
  EXPECT_NE(boxes[0].type & MB_ICONINFORMATION, 0u);
}

// A position whose path is longer than 260 characters converts from the editor as the host's conversions
// convert it: PDF and DOCX, and the PDF made is opened.
TEST_F(OutputViewing, APositionWithALongPathConvertsFromTheEditor) {
  for (const char* p : {"xdg-open", "soffice"}) Install(p);
  const std::string file = "proj/" + std::string(130, 'a') + "/" + std::string(130, 'b') + "/P1.rtf";
  dir_.Write(file, "{\\rtf1 x}");
  ASSERT_GT(std::string(Win(file)).size(), 260u);
  const std::string pdf = Host(file.substr(0, file.size() - 4) + ".pdf");
  const std::string convert = "private profile\n--headless\n--norestore\n--convert-to\n";
  const std::string given = "\nprivate output folder\nprivate input 1.rtf\n";
  const struct {
    int format;
    std::string opener, office;
  } cases[] = {
      {1, pdf + "\n", convert + "pdf\n--outdir" + given},
      {2, "", convert + "docx:MS Word 2007 XML\n--outdir" + given},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    std::remove(Host("log/xdg-open").c_str());
    std::remove(Host("log/soffice").c_str());
    winplat::ClearMessageBoxLog();
    Settings(c.format, 1);
    OpenOutputDocument(Win(file));
    EXPECT_EQ(Logged("soffice", true), c.office);
    EXPECT_EQ(Logged("xdg-open", !c.opener.empty()), c.opener);
    EXPECT_EQ(Texts(), "");
  }
}

TEST_F(OutputViewing, PrintGoesToTheSpooler) {
  Install("lp");
  PrintDocument(Win("proj/P1.rtf"));
  EXPECT_EQ(Logged("lp", true), Host("proj/P1.rtf") + "\n");
  EXPECT_EQ(Texts(), "");
}

}  // namespace
