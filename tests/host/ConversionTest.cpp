// The printable output converted to PDF and DOCX by the host program (--pdf, --docx) through LibreOffice,
// read back with pdftotext and pandoc; the same run where no LibreOffice can be found; and a run with a
// stand-in LibreOffice that logs its starts and files and takes a picture of the host's memory map.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/host/SourceFile.h"
#include "tests/support/Programs.h"
#include "tests/support/TempDir.h"

namespace {

class Conversion : public ::testing::Test {
 protected:
  void SetUp() override {
    SuppressFontLibraryLeaksOfHostRuns();
    setenv("QUVO_REGISTRY_FILE", dir_.Host("registry.reg").c_str(), 1);
    dir_.Write("proj/Beam.qxx", quvotest::ReadHostFile(SourceFile("examples/project/Beam.qxx")));
  }
  int Run(const std::vector<std::string>& args) {
    const int status = quvotest::RunProgram(args, dir_.Host("out.txt"), dir_.Host("err.txt"));
    out_ = dir_.Read("out.txt");
    err_ = dir_.Read("err.txt");
    return status;
  }
  std::string Beam(const char* extension) const { return dir_.Host(std::string("proj/Beam") + extension); }

  // A LibreOffice of shell built-ins alone, the only program on PATH: each start adds a line to log/starts
  // and its files' names to log/files, and copies the memory map of the program that started it (the host,
  // all its positions calculated) to log/maps. It converts every file but the example column's printable
  // document (found by its first formula), and says what it does as LibreOffice does.
  void InstallStandInOffice() {
    dir_.MakeFolder("log");
    const std::string log = dir_.Host("log");
    dir_.Write("bin/soffice", "#!/bin/sh\n"
                              "while IFS= read -r line; do printf '%s\\n' \"$line\"; done < /proc/$PPID/maps > '" + log + "/maps'\n"
                              "echo start >> '" + log + "/starts'\n"
                              "echo 'javaldx: Could not find a Java Runtime Environment!' >&2\n"
                              "while [ $# -gt 0 ]; do\n"
                              "  case \"$1\" in\n"
                              "    --outdir) out=$2; shift;;\n"
                              "    --convert-to) kind=${2%%:*}; shift;;\n"
                              "    -*) ;;\n"
                              "    *) f=${1##*/}; echo \"$f\" >> '" + log + "/files'\n"
                              "       echo \"convert $1 -> $out/${f%.rtf}.$kind using filter : $kind\"\n"
                              "       column=\n"
                              "       while IFS= read -r line; do case $line in *'Nd = 2*('*) column=1;; esac; done < \"$1\"\n"
                              "       [ -n \"$column\" ] || : > \"$out/${f%.rtf}.$kind\";;\n"
                              "  esac\n"
                              "  shift\n"
                              "done\n");
    chmod(dir_.Host("bin/soffice").c_str(), 0755);
    setenv("PATH", dir_.Host("bin").c_str(), 1);
  }
  std::string Example(const std::string& name) {
    dir_.Write("proj/" + name, quvotest::ReadHostFile(SourceFile("examples/project/" + name)));
    return dir_.Host("proj/" + name);
  }

  quvotest::TempDir dir_{"quvo-conversion"};
  std::string out_, err_;
};

// The results of the example beam as the calculation writes them.
const char* const kResults[] = {"93.51", "74.81", "397.9", "21.80"};
const std::string kClean = "0 error marks, 0 checks not met, 0 imported values not refreshed, 0 exports of undefined names";
const std::string kMadeNoFile = "The converter ended without making the file; its last lines, shown before, say why.";

TEST_F(Conversion, PdfAndDocxHoldTheResults) {
  const std::string office = quvotest::FindProgram("soffice");
  QUVO_NEED_PROGRAM(office, "LibreOffice (soffice)");
  const std::string pdftotext = quvotest::FindProgram("pdftotext");
  QUVO_NEED_PROGRAM(pdftotext, "pdftotext");
  const std::string pandoc = quvotest::FindProgram("pandoc");
  QUVO_NEED_PROGRAM(pandoc, "pandoc");

  // The private temporary folder shows what LibreOffice's profiles leave behind.
  dir_.MakeFolder("tmp");
  setenv("TMPDIR", dir_.Host("tmp").c_str(), 1);
  ASSERT_EQ(Run({QUVO_HOST_PROGRAM, "--pdf", "--docx", Beam(".qxx")}), 0) << err_;
  EXPECT_EQ(out_, Beam(".rtf") + "\n" + Beam(".pdf") + "\n" + Beam(".docx") + "\n");
  // LibreOffice's own lines ("convert ... -> ...") stay off the terminal when it converts.
  EXPECT_EQ(err_.find("convert "), std::string::npos) << err_;
  // Each conversion ran with a profile of its own, removed after its end.
  EXPECT_TRUE(std::filesystem::is_empty(dir_.Host("tmp")));

  ASSERT_EQ(Run({pdftotext, "-layout", Beam(".pdf"), dir_.Host("pdf.txt")}), 0) << err_;
  ASSERT_EQ(Run({pandoc, "-t", "plain", Beam(".docx"), "-o", dir_.Host("docx.txt")}), 0) << err_;
  const std::string pdf = dir_.Read("pdf.txt"), docx = dir_.Read("docx.txt");
  for (const char* result : kResults) {
    EXPECT_NE(pdf.find(result), std::string::npos) << result << "\n" << pdf;
    EXPECT_NE(docx.find(result), std::string::npos) << result << "\n" << docx;
  }
}

// Every name the host takes is converted, whatever LibreOffice makes of names: one in Latin-1 (no UTF-8), and
// long ones up to the longest whose converted files the system can hold.
TEST_F(Conversion, NamesInLatin1AndLongNamesAreConvertedUnderTheirNames) {
  const std::string office = quvotest::FindProgram("soffice");
  QUVO_NEED_PROGRAM(office, "LibreOffice (soffice)");
  const std::string pdftotext = quvotest::FindProgram("pdftotext");
  QUVO_NEED_PROGRAM(pdftotext, "pdftotext");
  const std::string beam = quvotest::ReadHostFile(SourceFile("examples/project/Beam.qxx"));
  dir_.MakeFolder("tmp");
  setenv("TMPDIR", dir_.Host("tmp").c_str(), 1);
  for (const std::string& stem : {std::string("B\xe4r"), std::string(236, 'L'), std::string(250, 'M')}) {
    SCOPED_TRACE(stem.size());
    dir_.Write("names/" + stem + ".qxx", beam);
    const std::string base = dir_.Host("names/" + stem);
    ASSERT_EQ(Run({QUVO_HOST_PROGRAM, "--pdf", "--docx", base + ".qxx"}), 0) << err_;
    EXPECT_EQ(out_, base + ".rtf\n" + base + ".pdf\n" + base + ".docx\n");
    EXPECT_EQ(err_.find("[Error]"), std::string::npos) << err_;
    EXPECT_GT(std::filesystem::file_size(base + ".docx"), 0u);
    ASSERT_EQ(Run({pdftotext, base + ".pdf", dir_.Host("pdf.txt")}), 0) << err_;
    EXPECT_NE(dir_.Read("pdf.txt").find(kResults[0]), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(dir_.Host("tmp")));
  }
}

// A converted file that cannot be put at its name is said in the host's line with the reason: here the DOCX
// of a position whose name is as long as a name can be, one byte longer than the system holds.
TEST_F(Conversion, AConvertedFileThatCannotBePutAtItsNameSaysWhy) {
  InstallStandInOffice();
  dir_.Write("proj/" + std::string(251, 'N') + ".qxx", quvotest::ReadHostFile(SourceFile("examples/project/Beam.qxx")));
  const std::string base = dir_.Host("proj/" + std::string(251, 'N'));
  EXPECT_EQ(Run({QUVO_HOST_PROGRAM, "--pdf", "--docx", base + ".qxx"}), 1) << err_;
  EXPECT_EQ(out_, base + ".rtf\n" + base + ".pdf\n");
  EXPECT_NE(err_.find("tragon2005: " + base + ".qxx: the DOCX " + base + ".docx was not written: The filename or "
                      "extension is too long.\n"),
            std::string::npos)
      << err_;
  EXPECT_EQ(err_.find("[Error]"), std::string::npos) << err_;
}

// Folders whose names differ only in case are two folders: each converted file goes beside its own position,
// and a file of the same name in the other folder stays as it was.
TEST_F(Conversion, ResultsGoBesideTheirOwnPositionsInFoldersThatDifferOnlyInCase) {
  InstallStandInOffice();
  const std::string beam = quvotest::ReadHostFile(SourceFile("examples/project/Beam.qxx"));
  dir_.Write("A/x.qxx", beam);
  dir_.Write("a/y.qxx", beam);
  dir_.Write("A/y.pdf", "precious");
  ASSERT_EQ(Run({QUVO_HOST_PROGRAM, "--pdf", dir_.Host("A/x.qxx"), dir_.Host("a/y.qxx")}), 0) << err_;
  EXPECT_TRUE(std::filesystem::exists(dir_.Host("A/x.pdf")));
  EXPECT_TRUE(std::filesystem::exists(dir_.Host("a/y.pdf")));
  EXPECT_FALSE(std::filesystem::exists(dir_.Host("a/x.pdf")));
  EXPECT_EQ(dir_.Read("A/y.pdf"), "precious");
}

TEST_F(Conversion, WithoutLibreOfficeTheRunFailsAndSaysWhatIsMissing) {
  // A PATH that holds nothing: no LibreOffice, whatever the machine has installed.
  dir_.MakeFolder("nothing");
  setenv("PATH", dir_.Host("nothing").c_str(), 1);
  EXPECT_EQ(Run({QUVO_HOST_PROGRAM, "--pdf", "--docx", Beam(".qxx")}), 1) << err_;
  EXPECT_EQ(out_, Beam(".rtf") + "\n");
  // The host's own lines say why, and nothing else is said.
  const std::string missing = ": LibreOffice (soffice) is not installed; it stands in for the suite's PDF and DOCX converters.\n";
  EXPECT_EQ(err_, "tragon2005: " + Beam(".qxx") + ": 18 formulas, " + kClean + "\n" +
                      "tragon2005: " + Beam(".qxx") + ": the PDF " + Beam(".pdf") + " was not written" + missing +
                      "tragon2005: " + Beam(".qxx") + ": the DOCX " + Beam(".docx") + " was not written" + missing);
}

// The printable documents of a run are converted by one start of LibreOffice for each folder and format (a
// start converts to one format), every position keeping its own outcome: the one whose conversion writes
// nothing fails, the others are listed. --help and the README say so.
TEST_F(Conversion, OneLibreOfficeConvertsTheRunAndAFailureStaysWithItsPosition) {
  InstallStandInOffice();
  const std::string beam = Example("Beam.qxx"), column = Example("Column.qxx"), slab = Example("Slab.qxx");
  EXPECT_EQ(Run({QUVO_HOST_PROGRAM, "--pdf", "--docx", beam, column, slab}), 1) << err_;
  EXPECT_EQ(dir_.Read("log/starts"), "start\nstart\n");
  // LibreOffice gets them under short names of its own.
  EXPECT_EQ(dir_.Read("log/files"), "1.rtf\n2.rtf\n3.rtf\n1.rtf\n2.rtf\n3.rtf\n");
  const std::string proj = dir_.Host("proj/");
  EXPECT_EQ(out_, proj + "Beam.rtf\n" + proj + "Beam.pdf\n" + proj + "Beam.docx\n" + proj + "Column.rtf\n" + proj +
                      "Slab.rtf\n" + proj + "Slab.pdf\n" + proj + "Slab.docx\n");
  // Its host line says why, and no message box is shown.
  for (const auto& [kind, extension] : {std::pair("PDF", "pdf"), std::pair("DOCX", "docx")})
    EXPECT_NE(err_.find("tragon2005: " + column + ": the " + kind + " " + proj + "Column." + extension +
                        " was not written: " + kMadeNoFile + "\n"),
              std::string::npos)
        << err_;
  EXPECT_EQ(err_.find("[Error]"), std::string::npos) << err_;
  EXPECT_EQ(err_.find(beam + ": the"), std::string::npos) << err_;

  // Positions of two folders: a start for each folder and format, each file converted beside its position.
  dir_.Write("other/Slab.qxx", quvotest::ReadHostFile(SourceFile("examples/project/Slab.qxx")));
  std::filesystem::remove(dir_.Host("log/starts"));
  EXPECT_EQ(Run({QUVO_HOST_PROGRAM, "--pdf", slab, dir_.Host("other/Slab.qxx")}), 0) << err_;
  EXPECT_EQ(dir_.Read("log/starts"), "start\nstart\n");
  EXPECT_TRUE(dir_.Exists("other/Slab.pdf"));
  std::filesystem::remove(dir_.Host("log/starts"));
  EXPECT_EQ(Run({QUVO_HOST_PROGRAM, "--pdf", "--docx", slab, dir_.Host("other/Slab.qxx")}), 0) << err_;
  EXPECT_EQ(dir_.Read("log/starts"), "start\nstart\nstart\nstart\n");
  EXPECT_TRUE(dir_.Exists("other/Slab.docx"));

  ASSERT_EQ(Run({QUVO_HOST_PROGRAM, "--help"}), 0);
  for (const std::string& text : {out_, quvotest::ReadHostFile(SourceFile("README.md"))}) {
    std::string flat;
    for (const char ch : text) flat += ch == '\n' ? ' ' : ch;
    EXPECT_NE(flat.find("LibreOffice, started once for each folder and format"), std::string::npos) << flat;
  }
}

// The converted files are written through no link that stands at their names: the link is replaced, the file it
// points to keeps its bytes. LibreOffice's own lines stay off the terminal, unless a conversion fails: then
// its last lines are shown.
TEST_F(Conversion, ConvertedFilesReplaceLinksAndLibreOfficeSpeaksOnlyWhenItFails) {
  InstallStandInOffice();
  const std::string beam = Example("Beam.qxx");
  dir_.Write("elsewhere/victim.pdf", "victim's");
  ASSERT_EQ(symlink(dir_.Host("elsewhere/victim.pdf").c_str(), Beam(".pdf").c_str()), 0);
  ASSERT_EQ(symlink(dir_.Host("elsewhere/gone.docx").c_str(), Beam(".docx").c_str()), 0);
  EXPECT_EQ(Run({QUVO_HOST_PROGRAM, "--pdf", "--docx", beam}), 0) << err_;
  EXPECT_EQ(out_, Beam(".rtf") + "\n" + Beam(".pdf") + "\n" + Beam(".docx") + "\n");
  EXPECT_EQ(dir_.Read("elsewhere/victim.pdf"), "victim's");
  EXPECT_FALSE(dir_.Exists("elsewhere/gone.docx"));
  for (const char* extension : {".pdf", ".docx"}) {
    struct stat st;
    ASSERT_EQ(lstat(Beam(extension).c_str(), &st), 0) << extension;
    EXPECT_TRUE(S_ISREG(st.st_mode)) << extension;
  }
  EXPECT_EQ(err_.find("javaldx"), std::string::npos) << err_;
  EXPECT_EQ(err_.find("convert"), std::string::npos) << err_;

  const std::string column = Example("Column.qxx");
  EXPECT_EQ(Run({QUVO_HOST_PROGRAM, "--pdf", column}), 1) << err_;
  EXPECT_NE(err_.find("soffice: javaldx: Could not find a Java Runtime Environment!\nsoffice: convert "),
            std::string::npos)
      << err_;
  EXPECT_NE(err_.find("tragon2005: " + column + ": the PDF " + dir_.Host("proj/Column.pdf") + " was not written: " +
                      kMadeNoFile + "\n"),
            std::string::npos)
      << err_;
}

// A calculation loads neither the desktop (GTK, X11) nor libcurl: the host's memory map, taken once every
// position was calculated and printed, holds none of their libraries.
TEST_F(Conversion, ACalculationMapsNoDesktopOrTransferLibrary) {
  InstallStandInOffice();
  Run({QUVO_HOST_PROGRAM, "--pdf", Example("Beam.qxx"), Example("Column.qxx"), Example("Slab.qxx")});
  const std::string maps = dir_.Read("log/maps");
  ASSERT_NE(maps.find("/libDlgQuvo.so"), std::string::npos) << maps;
  std::istringstream lines(maps);
  for (std::string line; std::getline(lines, line);)
    for (const char* library : {"/libgtk-3.", "/libgdk-3.", "/libX11.", "/libcurl.", "/libplatform_gtk."})
      EXPECT_EQ(line.find(library), std::string::npos) << line;
}

}  // namespace
