// The host program as a user runs it on position files: the build's installation, a private settings file
// and positions in a temporary project folder, some built from small sheets with the example tool.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/win/winplat_files.h"
#include "tests/host/SourceFile.h"
#include "tests/support/Programs.h"
#include "tests/support/TempDir.h"

namespace {

struct Outcome {
  int status;
  std::string out, err;
};

// A calculation sheet as the editor writes it: Arial and Symbol, colour 1 the formula colour.
std::string Sheet(const std::string& body) {
  return "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial;}"
         "{\\f1\\froman\\fprq2\\fcharset2 Symbol;}}\r\n{\\colortbl ;\\red7\\green13\\blue255;\\red0\\green0\\blue0;}\r\n"
         "{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind4\\uc1\\pard\\lang1031\\f0\\fs20 " +
         body + "\\par\r\n}\r\n";
}

// The names in a folder, sorted.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The summary line of a position.
std::string Summary(const std::string& path, const std::string& counts) {
  return "tragon2005: " + path + ": " + counts + "\n";
}

class Host : public ::testing::Test {
 protected:
  void SetUp() override {
    SuppressFontLibraryLeaksOfHostRuns();
    setenv("QUVO_REGISTRY_FILE", dir_.Host("registry.reg").c_str(), 1);
    dir_.MakeFolder("proj");
  }
  // A run that takes longer than timeoutSeconds (0: no limit) is killed and gives status -1.
  Outcome Run(std::vector<std::string> args, int timeoutSeconds = 0) {
    Outcome r;
    r.status = quvotest::RunProgram(args, dir_.Host("out.txt"), dir_.Host("err.txt"), timeoutSeconds);
    r.out = dir_.Read("out.txt");
    r.err = dir_.Read("err.txt");
    return r;
  }
  Outcome Tragon(std::vector<std::string> args, int timeoutSeconds = 0) {
    args.insert(args.begin(), QUVO_HOST_PROGRAM);
    return Run(args, timeoutSeconds);
  }
  std::string Example(const std::string& name) {
    const std::string bytes = quvotest::ReadHostFile(SourceFile("examples/project/" + name));
    dir_.Write("proj/" + name, bytes);
    return dir_.Host("proj/" + name);
  }
  // Builds proj/<name>.qxx from the sheet with the example tool and its options (--export, --import).
  std::string Position(const std::string& name, const std::string& sheet, std::vector<std::string> options = {}) {
    dir_.Write("sheets/" + name + ".rtf", sheet);
    std::vector<std::string> args = {QUVO_MAKE_EXAMPLE, dir_.Host("proj/" + name + ".qxx"),
                                     dir_.Host("sheets/" + name + ".rtf")};
    args.insert(args.end(), options.begin(), options.end());
    tool_ = Run(args);
    EXPECT_EQ(tool_.status, 0) << tool_.err;
    return dir_.Host("proj/" + name + ".qxx");
  }

  // A private installation in the folder: a copy of the program (which finds its installation from its own
  // path), the build installation's files linked, its program descriptions copied, no output template; no
  // common data folder. The program's path.
  std::string PrivateInstallation(const std::string& relative) {
    const std::filesystem::path program = QUVO_HOST_PROGRAM;
    const std::filesystem::path built = program.parent_path().parent_path();
    const std::filesystem::path root = dir_.Host(relative);
    std::filesystem::create_directories(root / "bin");
    std::filesystem::create_directories(root / "pi");
    for (const auto& entry : std::filesystem::directory_iterator(built)) {
      const std::string name = entry.path().filename();
      if (name != "bin" && name != "pi" && name != "Standard Vorlage.rtf")
        std::filesystem::create_symlink(entry.path(), root / name);
    }
    for (const auto& entry : std::filesystem::directory_iterator(built / "bin"))
      if (entry.path().filename() != program.filename())
        std::filesystem::create_symlink(entry.path(), root / "bin" / entry.path().filename());
    for (const auto& entry : std::filesystem::directory_iterator(built / "pi"))
      std::filesystem::copy_file(entry.path(), root / "pi" / entry.path().filename());
    std::filesystem::copy_file(program, root / "bin" / program.filename());
    dir_.MakeFolder("common");
    setenv("QUVO_FOLDER_COMMON_APPDATA", dir_.Host("common").c_str(), 1);
    return (root / "bin" / program.filename()).string();
  }

  quvotest::TempDir dir_{"quvo-host"};
  Outcome tool_;
};

TEST_F(Host, CalculatesTheExampleProjectAndWritesTheOutput) {
  const std::string beam = Example("Beam.qxx"), column = Example("Column.qxx"), slab = Example("Slab.qxx");
  const Outcome r = Tragon({"--output", beam, column, slab});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, dir_.Host("proj/Beam.rtf") + "\n" + dir_.Host("proj/Column.rtf") + "\n" + dir_.Host("proj/Slab.rtf") +
                       "\n");
  const std::string clean = "0 error marks, 0 checks not met, 0 imported values not refreshed, 0 exports of undefined names";
  EXPECT_NE(r.err.find(Summary(beam, "18 formulas, " + clean)), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(Summary(column, "10 formulas, " + clean)), std::string::npos) << r.err;
  const std::string text = dir_.Read("proj/Beam.rtf");
  EXPECT_NE(text.find("Md = pd*l^2/8 = 93.51 [kNm]"), std::string::npos) << text.substr(0, 3000);
  EXPECT_NE(dir_.Read("proj/Column.rtf").find("Nd = 2*(1,35*Ag + 1,5*Aq) = 149.62 [kN]"), std::string::npos);
  EXPECT_NE(dir_.Read("proj/Slab.rtf").find("fyd = @Fyd(500) = 43.48 [kN/cm2]"), std::string::npos);
  EXPECT_EQ(r.err.find("C:\\"), std::string::npos) << r.err;

  // A second run changes nothing: not the position; calculating changes no setting, so there is no settings
  // file; a silent run of clean positions says nothing about them.
  const std::string saved = dir_.Read("proj/Beam.qxx");
  EXPECT_EQ(Tragon({beam}).status, 0);
  EXPECT_EQ(dir_.Read("proj/Beam.qxx"), saved);
  EXPECT_FALSE(dir_.Exists("registry.reg"));
  const Outcome silent = Tragon({"--silent", beam, column});
  EXPECT_EQ(silent.status, 0) << silent.err;
  EXPECT_EQ(silent.err.find("tragon2005:"), std::string::npos) << silent.err;

  // Without its source the column calculates with the last values it read: that is reported.
  std::remove(beam.c_str());
  const Outcome alone = Tragon({column});
  EXPECT_EQ(alone.status, 3);
  EXPECT_NE(alone.err.find("2 imported values not refreshed (Beam\\Auflagerkraft g, Beam\\Auflagerkraft q)"),
            std::string::npos)
      << alone.err;
}

// What the host shows for each kind of position: its summary line (none: nothing about the position) and
// its exit status, alone in one run.
TEST_F(Host, SummaryAndExitStatusTellWhatEachPositionShows) {
  const std::string clean = Sheet("\\cf1 a = 2 = 0 [m]\\cf0  L\\'e4nge");
  Position("Clean", clean, {"--export", "Laenge|a|m"});
  Position("SilentClean", clean);
  Position("Check", Sheet("\\cf1 n = @checkmax(2) = 0.00\\cf0  Nachweis"));
  Position("SilentCheck", Sheet("\\cf1 n = @checkmax(2) = 0.00\\cf0  Nachweis"));
  Position("Undefined", Sheet("\\cf1 e = zz + 1 = 0.00 [m]\\cf0"));
  Position("FormulaError", Sheet("\\cf1 f = 1/0 = 0.00\\cf0"));
  Position("SourceMissing", Sheet("\\cf1 N = 2*A = 0.00 [kN]\\cf0"), {"--import", "Gone\\Auflager|A|kN"});
  Position("Source", Sheet("\\cf1 A = 5 = 0 [kN]\\cf0"), {"--export", "Auflager|A|kN"});
  Position("SourceNotCalculated", Sheet("\\cf1 N = 2*A = 0.00 [kN]\\cf0"), {"--import", "Source\\Auflager|A|kN"});
  Position("ExportUndefined", Sheet("\\cf1 a = 2 = 0\\cf0"), {"--export", "Nichts|nope|kN"});
  Position("NoFormula", Sheet("Nur Text, \\cf2 schwarz\\cf0  und ohne Formel."));
  EXPECT_NE(tool_.err.find("NoFormula.rtf holds no formula"), std::string::npos) << tool_.err;
  // The example beam saved by LibreOffice: its formula runs are brace groups, of which the engine reads two
  // fragments (cut at the Symbol letter and behind a result without unit) and marks both with errors.
  Position("LibreOffice", quvotest::ReadHostFile(SourceFile("tests/host/fixtures/BeamLibreOffice.rtf")));
  EXPECT_NE(tool_.err.find("LibreOffice.rtf: 22 of 22 runs of the formula colour are written inside brace groups"),
            std::string::npos)
      << tool_.err;
  // A formula read only in part is marked, never printed with the part's value: a character outside the
  // language (a middle dot, a superscript two), a result field behind a name lost in a paste.
  Position("Cut", Sheet("\\cf1 M = 3\\par\r\nx = 2\\'b7M = 0.00\\par\r\ny = M\\'b2/8 = 0.00\\par\r\n?1 = 3*M = 0.00\\cf0"));
  // Paragraph ends followed by LF alone, in one formula-coloured run.
  Position("LineFeeds", Sheet("\\cf1 a = 2\\par\nb = a*2 = 0.00\\par\nc = b + 1 = 0.00\\cf0"));
  // Paragraph ends followed by their blank or another control word, as other writers store them.
  Position("Blanks", Sheet("\\cf1 a = 1 = 0.00\\par b = a*2 = 0.00\\par\\pard c = b*2 = 0.00\\cf0\\par"));
  // Results in place of placeholders: the summary reads the calculated text.
  Position("Placeholders", Sheet("\\cf1 a = 2 * 3 = #.##\\par\r\nd = zz = #.## [m]\\cf0"));
  Position("ReadOnlyOutput", clean);
  dir_.Write("proj/ReadOnlyOutput.rtf", "{\\rtf1 old}");
  chmod(dir_.Host("proj/ReadOnlyOutput.rtf").c_str(), 0444);

  const std::string none = "0 imported values not refreshed, 0 exports of undefined names";
  const struct {
    const char* position;
    const char* option;  // "" for none
    std::string counts;  // "" when nothing is printed about the position
    int status;
  } cases[] = {
      {"Clean", "", "1 formula, 0 error marks, 0 checks not met, " + none, 0},
      {"SilentClean", "--silent", "", 0},
      {"Check", "", "1 formula, 0 error marks, 1 check not met, " + none, 3},
      {"SilentCheck", "--silent", "1 formula, 0 error marks, 1 check not met, " + none, 3},
      {"Undefined", "", "1 formula, 1 error mark, 0 checks not met, " + none, 3},
      {"FormulaError", "", "1 formula, 1 error mark, 0 checks not met, " + none, 3},
      {"SourceMissing", "",
       "1 formula, 0 error marks, 0 checks not met, 1 imported value not refreshed (Gone\\Auflager), "
       "0 exports of undefined names",
       3},
      {"SourceNotCalculated", "",
       "1 formula, 0 error marks, 0 checks not met, 1 imported value not refreshed (Source\\Auflager), "
       "0 exports of undefined names",
       3},
      {"ExportUndefined", "",
       "1 formula, 0 error marks, 0 checks not met, 0 imported values not refreshed, 1 export of an undefined name "
       "(nope)",
       3},
      {"NoFormula", "", "0 formulas, 0 error marks, 0 checks not met, " + none, 0},
      {"LibreOffice", "", "2 formulas, 2 error marks, 0 checks not met, " + none, 3},
      {"Cut", "", "4 formulas, 3 error marks, 0 checks not met, " + none, 3},
      {"LineFeeds", "", "3 formulas, 0 error marks, 0 checks not met, " + none, 0},
      {"Blanks", "", "3 formulas, 0 error marks, 0 checks not met, " + none, 0},
      {"Placeholders", "", "2 formulas, 1 error mark, 0 checks not met, " + none, 3},
      {"ReadOnlyOutput", "--output", "1 formula, 0 error marks, 0 checks not met, " + none, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    const std::string path = dir_.Host(std::string("proj/") + c.position + ".qxx");
    std::vector<std::string> args;
    if (*c.option) args.push_back(c.option);
    args.push_back(path);
    const Outcome r = Tragon(args);
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.counts.empty())
      EXPECT_EQ(r.err.find("tragon2005:"), std::string::npos) << r.err;
    else
      EXPECT_NE(r.err.find(Summary(path, c.counts)), std::string::npos) << r.err;
  }

  // The read-only output is no file written: named by the path given, not listed, left as it was.
  const Outcome r = Tragon({"--output", dir_.Host("proj/ReadOnlyOutput.qxx")});
  EXPECT_NE(r.err.find("tragon2005: " + dir_.Host("proj/ReadOnlyOutput.qxx") + ": the printable document " +
                       dir_.Host("proj/ReadOnlyOutput.rtf") + " could not be written: Access is denied."),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(dir_.Read("proj/ReadOnlyOutput.rtf"), "{\\rtf1 old}");

  // Problems and failures in one run: 1 wins over 3.
  EXPECT_EQ(Tragon({"--output", dir_.Host("proj/Check.qxx"), dir_.Host("proj/ReadOnlyOutput.qxx")}).status, 1);
  EXPECT_EQ(Tragon({dir_.Host("proj/Clean.qxx"), dir_.Host("proj/Check.qxx")}).status, 3);
}

// A formula whose result replaces a placeholder, with its unit written behind it without brackets, is a formula
// every time it is calculated: made with --new --from and calculated again and again, the position shows the
// same counts and exit status, and the printable document its results.
TEST_F(Host, AFormulaWithAPlaceholderAndAUnitIsOneEveryTime) {
  dir_.Write("sheets/Unit.rtf", Sheet("\\cf1 h = 2\\par\r\nb = 3\\par\r\nA = h*b = #.## m\\par\r\nU = zz = #.## m\\cf0"));
  const std::string position = dir_.Host("proj/Unit.qxx");
  const std::string counts = "4 formulas, 1 error mark, 0 checks not met, 0 imported values not refreshed, "
                             "0 exports of undefined names";
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    const Outcome r = run == 0 ? Tragon({"--output", "--new", position, "--from", dir_.Host("sheets/Unit.rtf")})
                               : Tragon({"--output", position});
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.err.find(Summary(position, counts)), std::string::npos) << r.err;
    const std::string printable = dir_.Read("proj/Unit.rtf");
    EXPECT_NE(printable.find("A = h*b = 6.00 m"), std::string::npos) << printable;
    EXPECT_NE(printable.find("U = zz = 0.00[('zz' nicht definiert)] m"), std::string::npos) << printable;
  }
}

TEST_F(Host, BadFilesGiveAMessageAndStayUnchanged) {
  dir_.Write("proj/notxml.qxx", "this is no position");
  const std::string beam = quvotest::ReadHostFile(Example("Beam.qxx"));
  dir_.Write("proj/truncated.qxx", beam.substr(0, beam.size() / 2));
  std::string other = beam;
  other.replace(other.find("progname=\"Quvo\""), 15, "progname=\"ZZZZ\"");
  dir_.Write("proj/other.qxx", other);
  std::string newer = beam;
  newer.replace(newer.find("version=\"2.10\""), 14, "version=\"9.00\"");
  dir_.Write("proj/newer.qxx", newer);
  dir_.Write("proj/readonly.qxx", beam);
  dir_.Write("proj/broken.qxx", beam.substr(0, beam.find('\n') + 1) + "\t<input>\n\t</inptu>\n</root>\n");
  chmod(dir_.Host("proj/readonly.qxx").c_str(), 0444);

  struct Case {
    const char* file;
    const char* message;
  } cases[] = {
      {"proj/notxml.qxx", "position file"},
      {"proj/truncated.qxx", "position file"},
      {"proj/broken.qxx", "cannot be read as a position file: line 3, column 4: Start-end tags mismatch"},
      {"proj/other.qxx", "position file"},
      {"proj/newer.qxx", "written by version 9.00"},
      {"proj/readonly.qxx", "could not be saved"},
      {"proj/missing/P1.qxx", "no such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const bool exists = dir_.Exists(c.file);
    const std::string before = exists ? dir_.Read(c.file) : "";
    const Outcome r = Tragon({dir_.Host(c.file)});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    if (exists) {
      EXPECT_EQ(dir_.Read(c.file), before);
    }
  }
}

// Named pipes (FIFOs) where the host expects files: the source position of imported values, the printable
// output, the position itself. Each is refused as a missing or unwritable file is, and nothing waits for a
// program at the pipe's other end (a run that blocks is killed after a minute and fails the test).
TEST_F(Host, NamedPipesInPlaceOfFilesAreRefusedWithoutBlocking) {
  constexpr int kLimit = 60;
  // Column imports its loads from Beam: first with Beam missing, then with a FIFO named Beam.qxx.
  const std::string column = Example("Column.qxx");
  const Outcome missing = Tragon({column}, kLimit);
  ASSERT_EQ(missing.status, 3) << missing.err;  // the imported values are not refreshed
  const std::string calculated = dir_.Read("proj/Column.qxx");
  Example("Column.qxx");
  ASSERT_EQ(mkfifo(dir_.Host("proj/Beam.qxx").c_str(), 0600), 0);
  Outcome r = Tragon({column}, kLimit);
  EXPECT_EQ(r.status, 3) << (r.status < 0 ? "blocked on the FIFO" : r.err);
  EXPECT_EQ(r.err, missing.err);
  EXPECT_EQ(dir_.Read("proj/Column.qxx"), calculated);

  // The printable output: calcFunc does not write into it; the pipeline, which deletes an old output
  // before it makes the new one, removes it.
  ASSERT_EQ(mkfifo(dir_.Host("proj/Column.rtf").c_str(), 0600), 0);
  r = Tragon({"--output", column}, kLimit);
  EXPECT_EQ(r.status, 1) << (r.status < 0 ? "blocked on the FIFO" : r.err);
  EXPECT_EQ(r.out, "");  // no output written
  EXPECT_NE(r.err.find("could not be written"), std::string::npos) << r.err;
  struct stat st;
  ASSERT_EQ(stat(dir_.Host("proj/Column.rtf").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  r = Tragon({"--silent", column}, kLimit);
  EXPECT_EQ(r.status, 3) << (r.status < 0 ? "blocked on the FIFO" : r.err);

  // A FIFO given as the position.
  r = Tragon({dir_.Host("proj/Beam.qxx")}, kLimit);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("not a file"), std::string::npos) << r.err;
}

// The printable document is written through no link that stands at its name: the link is replaced, the file
// it points to (another user's, say) keeps its bytes. The position itself, which the user names, is still
// saved through its link.
TEST_F(Host, OutputsReplaceALinkAtTheirNameAndWriteThroughNone) {
  const std::string beam = Example("Beam.qxx");
  dir_.Write("elsewhere/victim.rtf", "victim's");
  ASSERT_EQ(symlink(dir_.Host("elsewhere/victim.rtf").c_str(), dir_.Host("proj/Beam.rtf").c_str()), 0);
  dir_.Write("elsewhere/Slab.qxx", quvotest::ReadHostFile(SourceFile("examples/project/Slab.qxx")));
  ASSERT_EQ(symlink(dir_.Host("elsewhere/Slab.qxx").c_str(), dir_.Host("proj/Slab.qxx").c_str()), 0);
  const Outcome r = Tragon({"--output", beam, dir_.Host("proj/Slab.qxx")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, dir_.Host("proj/Beam.rtf") + "\n" + dir_.Host("proj/Slab.rtf") + "\n");
  EXPECT_EQ(dir_.Read("elsewhere/victim.rtf"), "victim's");
  struct stat st;
  ASSERT_EQ(lstat(dir_.Host("proj/Beam.rtf").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_NE(dir_.Read("proj/Beam.rtf").find("Md = pd*l^2/8 = 93.51 [kNm]"), std::string::npos);
  ASSERT_EQ(lstat(dir_.Host("proj/Slab.qxx").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(Names(dir_.Host("elsewhere")), (std::vector<std::string>{"Slab.qxx", "victim.rtf"}));
}

// Names as the user gives them: a name that is no UTF-8 keeps its bytes from the argument to every file
// written (beside a UTF-8 name that reads the same, which stays another position's); a printable document is
// made under its name as written beside another position's that differs in case only; a name of 255 bytes
// is saved. Names the system cannot carry are refused with a message about the name, and nothing they would
// stand for (a file outside the folder, in a sub-folder) is calculated or written.
TEST_F(Host, NamesKeepTheirBytesAndNamesTheSystemCannotCarryAreRefused) {
  const std::string beam = quvotest::ReadHostFile(SourceFile("examples/project/Beam.qxx"));
  const std::string slab = quvotest::ReadHostFile(SourceFile("examples/project/Slab.qxx"));
  const std::string latin1 = "caf\xe9", utf8 = "caf\xc3\xa9";
  dir_.Write("proj/" + latin1 + ".qxx", beam);
  dir_.Write("proj/" + utf8 + ".qxx", slab);
  dir_.Write("proj/P.qxx", beam);
  dir_.Write("proj/p.rtf", "another position's");
  const std::string longName = std::string(251, 'L');
  dir_.Write("proj/" + longName + ".qxx", beam);
  Outcome r = Tragon({"--output", dir_.Host("proj/" + latin1 + ".qxx"), dir_.Host("proj/P.qxx"),
                      dir_.Host("proj/" + longName + ".qxx")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, dir_.Host("proj/" + latin1 + ".rtf") + "\n" + dir_.Host("proj/P.rtf") + "\n" +
                       dir_.Host("proj/" + longName + ".rtf") + "\n");
  EXPECT_NE(dir_.Read("proj/" + latin1 + ".rtf").find("93.51 [kNm]"), std::string::npos);
  EXPECT_FALSE(dir_.Exists("proj/" + utf8 + ".rtf"));
  EXPECT_EQ(dir_.Read("proj/" + utf8 + ".qxx"), slab);
  EXPECT_NE(dir_.Read("proj/P.rtf").find("93.51 [kNm]"), std::string::npos);
  EXPECT_EQ(dir_.Read("proj/p.rtf"), "another position's");
  EXPECT_NE(dir_.Read("proj/" + longName + ".rtf").find("93.51 [kNm]"), std::string::npos);

  // Written by their own paths: the test folder's paths take a backslash for a separator.
  const std::string proj = dir_.Host("proj") + "/";
  dir_.Write("victim.qxx", beam);
  dir_.Write("proj/sub/P.qxx", beam);
  const struct {
    const char* name;
    const char* shown;  // in the message, its control characters escaped
    const char* what;
  } refused[] = {
      {"..\\victim.qxx", "..\\victim.qxx", "a backslash"},
      {"sub\\P.qxx", "sub\\P.qxx", "a backslash"},
      {"line\nfeed.qxx", "line\\nfeed.qxx", "a line feed"},
      {"a\ttab.qxx", "a\\ttab.qxx", "a tab"},
      {"co:lon.qxx", "co:lon.qxx", "':'"},
      {"quo\"te.qxx", "quo\"te.qxx", "'\"'"},
      {"\xcf\x83.qxx", "\xcf\x83.qxx", "U+03C3 (a character code page 1252 lacks)"},
      // Control characters, which the host's lines escape, in each spelling: DEL, C1 as UTF-8, and the five
      // bytes code page 1252 leaves undefined, whose characters are C1 controls.
      {"del\x7f.qxx", "del\\x7f.qxx", "the control character U+007F"},
      {"nel\xc2\x85.qxx", "nel\\u0085.qxx", "the control character U+0085"},
      {"pad\xc2\x80.qxx", "pad\\u0080.qxx", "the control character U+0080"},
      {"csi\xc2\x9b.qxx", "csi\\u009b.qxx", "the control character U+009B"},
      {"hop\xc2\x81.qxx", "hop\\u0081.qxx", "the control character U+0081"},
      {"b81\x81.qxx", "b81\\x81.qxx",
       "the control character U+0081 (the byte 0x81, which code page 1252 leaves undefined)"},
      {"b8d\x8d.qxx", "b8d\\x8d.qxx",
       "the control character U+008D (the byte 0x8D, which code page 1252 leaves undefined)"},
      {"b8f\x8f.qxx", "b8f\\x8f.qxx",
       "the control character U+008F (the byte 0x8F, which code page 1252 leaves undefined)"},
      {"b90\x90.qxx", "b90\\x90.qxx",
       "the control character U+0090 (the byte 0x90, which code page 1252 leaves undefined)"},
      {"b9d\x9d.qxx", "b9d\\x9d.qxx",
       "the control character U+009D (the byte 0x9D, which code page 1252 leaves undefined)"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    const std::string file = proj + c.name;
    quvotest::WriteHostFile(file, beam);
    r = Tragon({"--output", file});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, Summary(proj + c.shown, std::string("cannot be used: the system's file names cannot hold ") + c.what));
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(quvotest::ReadHostFile(file), beam);
  }
  EXPECT_FALSE(dir_.Exists("victim.rtf"));
  EXPECT_EQ(dir_.Read("victim.qxx"), beam);
  EXPECT_EQ(Names(dir_.Host("proj/sub")), std::vector<std::string>{"P.qxx"});
}

// What a position prints reaches the terminal with its control characters escaped: a script's message box (its
// text and title) and the names of imported values, so that no text of a file somebody else wrote changes the
// title, clears the screen or forges a line of the host's own.
TEST_F(Host, WhatAPositionPrintsReachesTheTerminalEscaped) {
  dir_.Write("sheets/Forged.vbs", "Sub OnStartCalculation(name, folder)\r\n"
                                  "  MsgBox Chr(27) & \"]0;owned\" & Chr(7) & Chr(13) & \"tragon2005: forged -> OK\" & "
                                  "Chr(10) & \"tragon2005: forged too\", 0, \"T\" & Chr(27) & \"[2J\"\r\n"
                                  "End Sub\r\n");
  const std::string position =
      Position("Forged", Sheet("\\cf1 N = 2*A = 0.00 [kN]\\cf0"),
               {"--script", dir_.Host("sheets/Forged.vbs"), "--import", "Gone\x1b[2J\\Auflager|A|kN"});
  const Outcome r = Tragon({position});
  EXPECT_EQ(r.status, 3) << r.err;
  for (const char control : {'\x1b', '\x07', '\r'}) EXPECT_EQ(r.err.find(control), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("[T\\x1b[2J] \\x1b]0;owned\\x07\\rtragon2005: forged -> OK\\ntragon2005: forged too -> OK\n"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("1 imported value not refreshed (Gone\\x1b[2J\\Auflager)"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("\ntragon2005: forged"), std::string::npos) << r.err;
}

// A user function of the document script computes as VBScript does: the sign binds tighter than ^.
TEST_F(Host, UserFunctionsComputeAsVBScriptDoes) {
  dir_.Write("sheets/Square.vbs", "Function F(v): F = -v^2: End Function\r\n");
  const std::string position =
      Position("Square", Sheet("\\cf1 y = @F(3) = 0.00\\cf0  Quadrat"), {"--script", dir_.Host("sheets/Square.vbs")});
  const Outcome r = Tragon({"--output", position});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(dir_.Read("proj/Square.rtf").find("y = @F(3) = 9.00"), std::string::npos) << dir_.Read("proj/Square.rtf");
}

// The user's macro file defines a class (a section with its properties and a method); the formulas calling
// its user functions, which build an object of it, get its numbers.
TEST_F(Host, FormulasCalculateWithAClassOfTheUsersMacroFile) {
  dir_.Write("user.bas",
             "Class Rect\r\n  Public B, H\r\n"
             "  Public Property Get Area\r\n    Area = B * H\r\n  End Property\r\n"
             "  Public Function W()\r\n    W = B * H ^ 2 / 6\r\n  End Function\r\nEnd Class\r\n"
             "Function Section(b, h)\r\n  Set Section = New Rect\r\n  Section.B = b: Section.H = h\r\nEnd Function\r\n"
             "Function SectionArea(b, h)\r\n  SectionArea = Section(b, h).Area\r\nEnd Function\r\n"
             "Function Modulus(b, h)\r\n  Dim r\r\n  Set r = Section(b, h)\r\n  Modulus = r.W()\r\nEnd Function\r\n");
  const std::string winUser = "C:" + std::string(dir_.Host("user.bas"));
  std::string escaped;
  for (const char ch : winUser) escaped += ch == '/' ? std::string("\\\\") : std::string(1, ch);
  dir_.Write("registry.reg", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\software\\Orvan\\Tragon2005\\Quvo]\r\n"
                             "\"userMacroFile\"=\"" + escaped + "\"\r\n");
  const std::string position =
      Position("Section", Sheet("\\cf1 A = @SectionArea(30;60) = 0.00 [cm2]\\cf0\\par\r\n"
                                "\\cf1 W = @Modulus(30;60) = 0.00 [cm3]\\cf0"));
  const Outcome r = Tragon({"--output", position});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string text = dir_.Read("proj/Section.rtf");
  EXPECT_NE(text.find("A = @SectionArea(30;60) = 1800.00 [cm2]"), std::string::npos) << text.substr(0, 3000);
  EXPECT_NE(text.find("W = @Modulus(30;60) = 18000.00 [cm3]"), std::string::npos) << text.substr(0, 3000);
}

// A script source that does not load whole (its top-level code stops, or it does not compile) is named with
// its error's line, column and text, the formula calling its function is marked with that error, and the
// run ends with 3; a hook the scripts do not define says nothing.
TEST_F(Host, ScriptsThatFailToLoadAreNamedAndExitThree) {
  const std::string ok = "Function Ok(x)\r\n  Ok = y + x\r\nEnd Function\r\n";
  const std::string sheet = Sheet("\\cf1 a = @Ok(1) = 0.00\\cf0");
  const std::string marked = "1 formula, 1 error mark, 0 checks not met, 0 imported values not refreshed, "
                             "0 exports of undefined names";
  const struct {
    const char* rule;
    std::string script;
    std::string said;  // behind "the document script did not load "
  } cases[] = {
      {"a refused call", "Execute \"y = 5\"\r\n" + ok, "(line 1, column 1): Im Skript nicht zul\xC3\xA4ssig: 'Execute'"},
      {"an object", "o = CreateObject(\"Scripting.FileSystemObject\")\r\n" + ok,
       "(line 1, column 1): Im Skript nicht zul\xC3\xA4ssig: 'CreateObject'"},
      {"a division by zero", "y = 5\r\nz = 1 / 0\r\n" + ok, "(line 2, column 1): Division durch Null"},
      {"an endless loop", "y = 5\r\nDo\r\nLoop\r\n" + ok, "(line 2, column 1): Zu viele Schritte: Skript abgebrochen"},
      {"a deep recursion", "Function R(n)\r\n  R = R(n + 1)\r\nEnd Function\r\ny = R(1)\r\n" + ok,
       "(line 2, column 3): Zu tiefe Rekursion"},
      {"a syntax error", "y = 5\r\nIf y Then\r\n" + ok, "(line 6, column 1): Erwartet: 'End If'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    dir_.Write("sheets/Failing.vbs", c.script);
    const std::string position = Position("Failing", sheet, {"--script", dir_.Host("sheets/Failing.vbs")});
    const Outcome r = Tragon({position});
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.err.find("tragon2005: " + position + ": the document script did not load " + c.said + "\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(Summary(position, marked)), std::string::npos) << r.err;
    std::remove(position.c_str());
  }

  // The same from the user's macro file, which begins with a byte-order mark: its columns count characters.
  dir_.Write("user.bas", "\xEF\xBB\xBFy = \"\xC3\xA4\" +* 1\r\n" + ok);
  const std::string winUser = "C:" + std::string(dir_.Host("user.bas"));
  std::string escaped;
  for (const char ch : winUser) escaped += ch == '/' ? std::string("\\\\") : std::string(1, ch);
  dir_.Write("registry.reg", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\software\\Orvan\\Tragon2005\\Quvo]\r\n"
                             "\"userMacroFile\"=\"" + escaped + "\"\r\n");
  const std::string position = Position("FromMacroFile", sheet);
  Outcome r = Tragon({position});
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_NE(r.err.find("tragon2005: " + position + ": the macro file " + dir_.Host("user.bas") +
                       " did not load (line 1, column 10): Syntaxfehler\n"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find(Summary(position, marked)), std::string::npos) << r.err;

  // Loaded whole, with hooks the scripts do not define: nothing is said but the summary.
  dir_.Write("user.bas", "y = 5\r\n" + ok);
  r = Tragon({position});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, Summary(position, "1 formula, 0 error marks, 0 checks not met, 0 imported values not refreshed, "
                                     "0 exports of undefined names"));

  // A hook that is defined and fails is named; a run that also fails ends with 1.
  dir_.Write("user.bas", "y = 5\r\n" + ok + "Sub OnEndCalculation(name, folder)\r\n  z = 1 / 0\r\nEnd Sub\r\n");
  r = Tragon({position});
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_NE(r.err.find("tragon2005: " + position + ": the hook OnEndCalculation of the macro file " +
                       dir_.Host("user.bas") + " failed (line 6, column 3): Division durch Null\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(Tragon({position, dir_.Host("proj/Missing.qxx")}).status, 1);

  // A macro file over the limit of its kind (sparse: it takes no room on the disk) is the run's: it is said
  // once, naming the limit, as the other files of a run that cannot be read are; each position that calls
  // its functions is marked.
  std::filesystem::resize_file(dir_.Host("user.bas"), (uintmax_t{64} << 20) + 1);
  const std::string second = Position("AlsoFromMacroFile", sheet);
  r = Tragon({position, second});
  EXPECT_EQ(r.status, 3) << r.err;
  const std::string said = "tragon2005: " + dir_.Host("user.bas") + ": cannot be read as a macro file: it is larger "
                           "than the 64 MB the system reads of a macro file; the formulas that call its functions "
                           "are marked\n";
  EXPECT_NE(r.err.find(said), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find(said), r.err.rfind(said)) << r.err;
  EXPECT_EQ(r.err.find("did not load"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(Summary(position, marked)), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(Summary(second, marked)), std::string::npos) << r.err;
}

// Every file the host reads whole that is larger than the limit of its kind (sparse: it takes no room on the
// disk) or reads longer than its size says (a link into the proc file system; the process's page map reads
// as hundreds of gigabytes) is refused at once, before it is read, and said once on standard error, naming
// the file and the limit of its kind or that it reads longer than its size says: exit status 3 where the
// positions still calculate, 1 where one cannot. A run that still reads after a minute is killed and fails
// the test.
TEST_F(Host, EveryFileOverItsLimitOrReadingLongerThanItsSizeIsSaidOnce) {
  constexpr int kLimit = 60;
  const auto sparse = [&](const std::string& relative, winplat::FileKind kind) {
    dir_.Write(relative, "");
    std::filesystem::resize_file(dir_.Host(relative), winplat::LimitOf(kind).maxBytes + 1);
    return dir_.Host(relative);
  };
  const auto link = [&](const std::string& relative, const char* target) {
    std::filesystem::remove(dir_.Host(relative));
    EXPECT_EQ(symlink(target, dir_.Host(relative).c_str()), 0);
    return dir_.Host(relative);
  };
  const std::string tooLarge = "it is larger than the ";
  const std::string readsLonger = "it reads longer than its size says";
  const std::string stale = "2 imported values not refreshed (Beam\\Auflagerkraft g, Beam\\Auflagerkraft q)";
  struct Case {
    const char* rule;
    // Prepares the row's installation and project folder "<row>/"; the files to calculate and the lines
    // that are to stand once on standard error.
    std::function<void(const std::string& row, std::vector<std::string>& args, std::vector<std::string>& lines)> make;
    int status;
    const char* named;  // how --help and the README name the file where they say what gives that status
  } cases[] = {
      {"a settings store over its limit: the defaults are used",
       [&](const std::string& row, auto& args, auto& lines) {
         const std::string store = sparse(row + "/registry.reg", winplat::FileKind::kSettings);
         setenv("QUVO_REGISTRY_FILE", store.c_str(), 1);
         args = {dir_.Host(row + "/Beam.qxx")};
         lines = {store + ": cannot be read: " + tooLarge +
                  "16 MB the system reads of a settings store; the settings' defaults are used"};
       },
       3, "the settings store"},
      {"a settings store that reads longer than its size says",
       [&](const std::string& row, auto& args, auto& lines) {
         const std::string store = link(row + "/registry.reg", "/proc/self/pagemap");
         setenv("QUVO_REGISTRY_FILE", store.c_str(), 1);
         args = {dir_.Host(row + "/Beam.qxx")};
         lines = {store + ": cannot be read: " + readsLonger + "; the settings' defaults are used"};
       },
       3, "the settings store"},
      {"the printable documents' template over its limit: the built-in layout, said once for the run",
       [&](const std::string& row, auto& args, auto& lines) {
         const std::string tmpl = sparse(row + "/inst/Standard Vorlage.rtf", winplat::FileKind::kTemplate);
         args = {"--output", dir_.Host(row + "/Beam.qxx"), dir_.Host(row + "/Slab.qxx")};
         lines = {tmpl + ": cannot be read: " + tooLarge +
                  "64 MB the system reads of a template; the printable documents have the built-in layout"};
       },
       3, "the printable documents' template"},
      {"a program description over its limit: its program is unknown",
       [&](const std::string& row, auto& args, auto& lines) {
         const std::string pi = sparse(row + "/inst/pi/Quvo.pi", winplat::FileKind::kProgramDescription);
         args = {dir_.Host(row + "/Beam.qxx")};
         lines = {pi + ": cannot be read as a program description: " + tooLarge +
                      "1 MB the system reads of a program description; its program is unknown to this installation",
                  dir_.Host(row + "/Beam.qxx") + ": not a position file of a program this installation knows"};
       },
       1, "the program description of its own program"},
      {"a position that reads longer than its size says",
       [&](const std::string&, auto& args, auto& lines) {
         args = {"/proc/self/status"};
         lines = {"/proc/self/status: cannot be read as a position file: " + readsLonger};
       },
       1, ""},
      {"a position over its limit, whose head is a position's",
       [&](const std::string& row, auto& args, auto& lines) {
         const std::string large = dir_.Host(row + "/Large.qxx");
         dir_.Write(row + "/Large.qxx", dir_.Read(row + "/Column.qxx"));
         std::filesystem::resize_file(large, winplat::LimitOf(winplat::FileKind::kPosition).maxBytes + 1);
         args = {large};
         lines = {large + ": cannot be read as a position file: " + tooLarge +
                  "1024 MB the system reads of a position file"};
       },
       1, ""},
      {"the source position of imported values over its limit",
       [&](const std::string& row, auto& args, auto& lines) {
         const std::string beam = sparse(row + "/Beam.qxx", winplat::FileKind::kPosition);
         args = {dir_.Host(row + "/Column.qxx")};
         lines = {beam + ": cannot be read as a position file: " + tooLarge +
                  "1024 MB the system reads of a position file"};
       },
       3, "the source position of imported values"},
      {"the source position of imported values that reads longer than its size says",
       [&](const std::string& row, auto& args, auto& lines) {
         const std::string beam = link(row + "/Beam.qxx", "/proc/self/pagemap");
         args = {dir_.Host(row + "/Column.qxx")};
         lines = {beam + ": cannot be read as a position file: " + readsLonger};
       },
       3, "the source position of imported values"},
      {"the program description of another program than a position's: that program is unknown",
       [&](const std::string& row, auto& args, auto& lines) {
         const std::string pi = sparse(row + "/inst/pi/Other.pi", winplat::FileKind::kProgramDescription);
         args = {dir_.Host(row + "/Beam.qxx")};
         lines = {pi + ": cannot be read as a program description: " + tooLarge +
                  "1 MB the system reads of a program description; its program is unknown to this installation"};
       },
       3, "the program description of another program"},
      {"a macro file over its limit: said once for the positions that load it",
       [&](const std::string& row, auto& args, auto& lines) {
         const std::string bas = sparse(row + "/user.bas", winplat::FileKind::kMacroFile);
         std::string win;
         for (const char ch : "C:" + bas) win += ch == '/' ? std::string("\\\\") : std::string(1, ch);
         dir_.Write(row + "/registry.reg", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\software\\Orvan\\Tragon2005\\Quvo]\r\n"
                                            "\"userMacroFile\"=\"" + win + "\"\r\n");
         args = {dir_.Host(row + "/Beam.qxx"), dir_.Host(row + "/Slab.qxx")};
         lines = {bas + ": cannot be read as a macro file: " + tooLarge +
                  "64 MB the system reads of a macro file; the formulas that call its functions are marked"};
       },
       3, "a macro file"},
  };
  // The part of an exit status text (from "Exit status:" on, white space as blanks) that names what gives
  // the status: from "N when" to the next status.
  const auto statusPart = [](const std::string& text, int status) {
    std::string flat;
    for (const char ch : text.substr(text.find("Exit status:"))) {
      const bool blank = ch == ' ' || ch == '\n';
      if (!blank || (!flat.empty() && flat.back() != ' ')) flat += blank ? ' ' : ch;
    }
    const size_t from = flat.find(std::to_string(status) + " when");
    const size_t to = from == std::string::npos ? from : flat.find("; ", from);
    return from == std::string::npos ? std::string() : flat.substr(from, to - from);
  };
  const std::string help = Tragon({"--help"}).out;
  const std::string readme = quvotest::ReadHostFile(SourceFile("README.md"));
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    const std::string row = "row" + std::to_string(++n);
    const std::string program = PrivateInstallation(row + "/inst");
    for (const char* name : {"Beam.qxx", "Column.qxx", "Slab.qxx"})
      dir_.Write(row + "/" + name, quvotest::ReadHostFile(SourceFile(std::string("examples/project/") + name)));
    setenv("QUVO_REGISTRY_FILE", dir_.Host(row + "/registry.reg").c_str(), 1);
    std::vector<std::string> args, lines;
    c.make(row, args, lines);
    args.insert(args.begin(), program);
    const Outcome r = Run(args, kLimit);
    EXPECT_EQ(r.status, c.status) << (r.status < 0 ? "still reading" : r.err);
    for (const std::string& line : lines) {
      const std::string said = "tragon2005: " + line + "\n";
      size_t count = 0;
      for (size_t at = r.err.find(said); at != std::string::npos; at = r.err.find(said, at + 1)) ++count;
      EXPECT_EQ(count, 1u) << said << "\n" << r.err;
    }
    if (std::string(c.rule).find("imported values") != std::string::npos) {
      EXPECT_NE(r.err.find(stale), std::string::npos) << r.err;
    }
    if (*c.named) {
      EXPECT_NE(statusPart(help, c.status).find(c.named), std::string::npos) << help;
      EXPECT_NE(statusPart(readme, c.status).find(c.named), std::string::npos) << statusPart(readme, c.status);
    }
  }
  unsetenv("QUVO_FOLDER_COMMON_APPDATA");
}

TEST_F(Host, CommandLine) {
  Outcome r = Tragon({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Usage: tragon2005"), std::string::npos);
  EXPECT_EQ(Tragon({}).status, 2);
  // A wrong option is named in one line, its control characters escaped, with where the options are listed.
  const struct {
    std::string option, shown;
  } wrong[] = {{"--frobnicate", "--frobnicate"}, {"--fro\x1b[2J\nb", "--fro\\x1b[2J\\nb"},
               {"-\xc2\x9b\xe2\x82\xac\x9b", "-\\u009b\xe2\x82\xac\\x9b"}};
  for (const auto& w : wrong) {
    r = Tragon({w.option, "x.qxx"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "tragon2005: unknown option " + w.shown + " (tragon2005 --help lists the options)\n");
    EXPECT_EQ(r.out, "");
  }
  // A sheet given where a position belongs: the message says how to make a position of it.
  dir_.Write("proj/sheet.rtf", Sheet("\\cf1 a = 2 = 0 [m]\\cf0"));
  r = Tragon({dir_.Host("proj/sheet.rtf")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("; a sheet becomes a position with --new NAME.qxx --from " + dir_.Host("proj/sheet.rtf") + "\n"),
            std::string::npos)
      << r.err;
}

// A silent run writes the printable document when it is out of date and lists it, as every run lists the
// files it writes; it lists nothing when it writes nothing.
TEST_F(Host, ASilentRunListsThePrintableDocumentsItWrites) {
  const std::string beam = Example("Beam.qxx");
  Outcome r = Tragon({"--silent", beam});
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(dir_.Exists("proj/Beam.rtf"));
  EXPECT_EQ(r.out, dir_.Host("proj/Beam.rtf") + "\n");
  EXPECT_EQ(r.err, "");
}

// The interactive mode needs a display: without one it says so in one line and exits with 2, having changed
// and made nothing; wrong combinations are refused before that.
TEST_F(Host, EditingWithoutADisplayExitsWithOneLine) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  const std::string beam = Example("Beam.qxx");
  const std::string before = dir_.Read("proj/Beam.qxx");
  for (const auto& args : std::vector<std::vector<std::string>>{{"--edit", beam}, {"--new", dir_.Host("proj/Neu.qxx")}}) {
    SCOPED_TRACE(args[0]);
    const Outcome r = Tragon(args, 60);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("tragon2005: cannot open a window: ", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(dir_.Read("proj/Beam.qxx"), before);
  EXPECT_FALSE(dir_.Exists("proj/Neu.qxx"));

  const std::vector<std::string> wrong[] = {
      {"--edit", beam, beam}, {"--edit", beam, "--output"}, {"--edit", beam, "--new", dir_.Host("proj/Neu.qxx")},
      {"--edit"},            {"--edit", beam, "--edit", beam},
  };
  for (const auto& args : wrong) {
    const Outcome r = Tragon(args, 60);
    EXPECT_EQ(r.status, 2) << args.size();
    EXPECT_NE(r.err.find("Usage: tragon2005"), std::string::npos) << r.err;
  }
  // The calculating mode needs no display.
  EXPECT_EQ(Tragon({beam}, 60).status, 0);
}

// Calculating changes no setting: where no settings file can be written (a home folder that cannot be
// written) nothing is said about settings.
TEST_F(Host, ARunWhereNoSettingsFileCanBeWrittenSaysNothingOfIt) {
  const std::string beam = Example("Beam.qxx");
  dir_.Write("home-is-a-file", "");
  setenv("QUVO_REGISTRY_FILE", dir_.Host("home-is-a-file/.config/quvo/registry.reg").c_str(), 1);
  const Outcome r = Tragon({beam}, 60);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("[Error]"), std::string::npos) << r.err;
}

}  // namespace
