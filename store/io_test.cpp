// Line output, line input and the message printer, driven through redirected terminal
// streams and real files.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <cstring>
#include <memory>
#include <string>

#include "store/io.h"
#include "store/master.h"
#include "store/store.h"
#include "store/work.h"

namespace {

// Message 3 as it follows a prompt.
const std::string kOverlength =
    " \n [Error Code:    3]\n \n  Overlength line, characters may have been lost off end.\n"
    "  Use  carriage  return  to  break  up over several input\n  lines.\n \n \n";

// A master record with the console defaults and the terminal on temporary files.
struct Console {
  std::unique_ptr<MasterRecord> rec = std::make_unique<MasterRecord>();
  MasterRecord& L = *rec;
  Work W;
  FILE* in = std::tmpfile();
  FILE* out = std::tmpfile();
  FILE* err = std::tmpfile();
  explicit Console(const std::string& input = "") {
    std::fputs(input.c_str(), in);
    std::rewind(in);
    trmstreams_(in, out, err);
    L.MAXLIN = 200;
    L.COMCHR = '!';
    L.TABCHR = '\t';
    L.BIGNUM = 1e307;
    L.LINLEN = 76;
    L.LENPAG = 0;
    L.ECHOIN = 0;
    W.w.assign(64, 0);
  }
  ~Console() {
    trmstreams_(nullptr, nullptr, nullptr);
    std::fclose(in);
    std::fclose(out);
    std::fclose(err);
  }
  static std::string slurp(FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string s;
    int c;
    while ((c = std::getc(f)) != EOF) s += (char)c;
    return s;
  }
  std::string output() { return slurp(out); }
  std::string echo() { return slurp(err); }
  // Reads one line the way the command reader does (mode 0: the model entry, into a line
  // of its own, which must hold MAXLIN + 16 characters).
  std::string read(int32_t mode = 1) {
    L.LINEND = 0;
    L.LINCUR = 0;
    if (mode == 0) {
      char line[240];
      int32_t pos = 0, len = 0;
      gettxt_(L, ": ", 1, line, 200, pos, len, mode);
      L.LINCUR = pos;
      return std::string(line, (size_t)len);
    }
    gettxt_(L, ": ", 1, L.LINBUF, 200, L.LINCUR, L.LINEND, mode);
    return std::string(L.LINBUF, (size_t)L.LINEND);
  }
};

std::string file_text(const char* name) {
  FILE* f = std::fopen(name, "r");
  if (!f) return "<none>";
  std::string s = Console::slurp(f);
  std::fclose(f);
  return s;
}

TEST(Int2txt, DigitsOfTheAbsoluteValueLeftAligned) {
  struct Case {
    int32_t v;
    const char* text;
    int32_t len;
  } cases[] = {{-305, "305       ", 3}, {0, "0         ", 1}, {2147483647, "2147483647", 10},
               {-2147483647 - 1, "2147483648", 10}, {7, "7         ", 1}};
  for (const Case& c : cases) {
    char t[11] = {};
    int32_t len = -1;
    int2txt_(c.v, t, len);
    EXPECT_EQ(std::string(t, 10), c.text) << c.v;
    EXPECT_EQ(len, c.len) << c.v;
  }
}

TEST(Lprint, CutsToWidthDropsTrailingBlanksAndKeepsTheBuffer) {
  Console t;
  char line[201];
  std::memset(line, 'x', 200);
  line[200] = 0;
  line[70] = line[71] = line[72] = line[73] = line[74] = line[75] = ' ';
  EXPECT_EQ(lprint_(t.L, 0, line, 200), 32);
  std::string blank(200, ' ');
  lprint_(t.L, 0, blank.data(), 200);
  lprint_(t.L, 0, "  two  ", 7);
  t.L.LINLEN = 64;
  lprint_(t.L, 0, line, 200);
  EXPECT_EQ(t.output(), std::string(70, 'x') + "\n \n  two\n" + std::string(64, 'x') + "\n");
  EXPECT_EQ(line[76], 'x');  // the caller's buffer is untouched
  EXPECT_EQ(t.L.LINCNT, 4);
  EXPECT_EQ(blankl_(t.L, 0, 0), 1);
}

TEST(Lprint, WritesToAFileUnitWithoutPaging) {
  Console t;
  int32_t h = FOPEN_("io_test_unit.txt", "wt");
  ASSERT_GT(h, 0);
  t.L.OUTUNIT = h;
  t.L.LENPAG = 2;
  for (int i = 0; i < 3; ++i) lprint_(t.L, h, "line", 4);
  blankl_(t.L, h, 2);
  EXPECT_EQ(FCLOSE_(h), 0);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(FCLOSE_(h), -1);
  EXPECT_EQ(file_text("io_test_unit.txt"), "line\nline\nline\n \n \n");
  EXPECT_EQ(t.output(), "");
  std::remove("io_test_unit.txt");
}

TEST(Lprint, NoticeAndTextDumpFromTheWorkArray) {
  Console t;
  brbpost_(t.L, 0, "Structural analysis, pass 1 ...");
  const char* stop = "STOP: limit reached";
  t.W.w.assign(64, 0x20202020);  // blanks
  for (int i = 0; stop[i]; ++i) cput(t.W, wbyte(3) + i, stop[i]);
  int32_t st = 9;
  dmpstr_(t.L, t.W, (int32_t)wbyte(3), 4, st);
  EXPECT_EQ(st, 0);
  dmpstr_(t.L, t.W, (int32_t)wbyte(3), 1000, st);  // cut to the width and to the array
  EXPECT_EQ(t.output(), "  Structural analysis, pass 1 ...\n \n STOP\n \n \n STOP: limit reached\n \n");
}

TEST(Paging, PausesBeforeTheLastLineOfEachPage) {
  Console t("\nanything\n");
  t.L.LENPAG = 3;
  for (int i = 1; i <= 5; ++i) lprint_(t.L, 0, std::to_string(i));
  EXPECT_EQ(t.output(), "1\n2\n --- Press <Enter> ---3\n4\n --- Press <Enter> ---5\n");
  EXPECT_EQ(t.L.LINCNT, 1);
  t.L.BATMOD = 1;  // batch mode never pauses
  for (int i = 0; i < 5; ++i) lprint_(t.L, 0, "b", 1);
  EXPECT_EQ(t.output().find("---", 60), std::string::npos);
}

TEST(Gettxt, LinesTabsCommentsAndOverlongLines) {
  std::string longline = std::string(199, 'a') + "bcdefg";  // 205 characters
  Console t("  go\tnow\n" + longline + "\n   ! a comment\nnext one\n\n" + std::string(300, 'z') + "\nlast");
  EXPECT_EQ(t.read(), "  GO NOW");
  EXPECT_EQ(std::string(t.L.LINRAW, 8), "  go now");
  EXPECT_EQ(t.L.LINCUR, 3);
  EXPECT_EQ(t.read(), "");  // a command line that lost characters is refused whole
  EXPECT_EQ(t.L.INPLOST, 1);
  EXPECT_EQ(t.read(), "NEXT ONE");  // the comment line is skipped
  EXPECT_EQ(t.L.INPLOST, 0);
  EXPECT_EQ(t.read(), "");
  EXPECT_EQ(t.L.INPEOF, 0);
  // a model line keeps room for a listing's line-number prefix; the model entry cuts it
  // to 200 characters of text and reports the loss
  EXPECT_EQ(t.read(0), std::string(216, 'z'));
  EXPECT_EQ(t.L.INPLOST, 1);
  EXPECT_EQ(t.read(0), "last");
  EXPECT_EQ(t.L.INPEOF, 0);
  EXPECT_EQ(t.read(), "");
  EXPECT_EQ(t.L.INPEOF, 1);
  EXPECT_EQ(t.read(), "");
  EXPECT_EQ(t.L.INPEOF, 1);
  // The comment line is prompted for too; the cut command line is reported once.
  EXPECT_EQ(t.output(), ": : " + kOverlength + ": : : : : : : ");
}

// A line counts as cut only when more than blanks were lost off its end: a command line is
// then refused with message 3, a model line (mode 0, up to 216 characters) is kept and
// flagged for the model entry.
TEST(Gettxt, OverlengthLinesAreReportedWhenCharactersAreLost) {
  struct Case {
    std::string line;
    bool script, reported;
  } cases[] = {
      {std::string(200, 'a'), false, false},
      {std::string(200, 'a') + "     \t", false, false},
      {std::string(200, 'a') + "\r", true, false},
      {std::string(200, 'a') + "b", false, true},
      {std::string(200, 'a') + "b", true, true},
      {std::string(200, 'a') + "  " + std::string(300, ' ') + "b", true, true},
      {std::string(200, 'a') + "  " + std::string(300, ' ') + "b", false, true},
  };
  for (int32_t mode : {1, 0})
    for (const Case& c : cases) {
      const size_t keep = mode == 1 ? 200 : 216;
      std::string line = std::string(keep - 200, 'a') + c.line;
      FILE* f = std::fopen("io_cut.txt", "w");
      std::fputs((line + "\nnext\n").c_str(), f);
      std::fclose(f);
      Console t(c.script ? "" : line + "\nnext\n");
      if (c.script) {
        t.L.TAKELV = 1;
        t.L.TAKSTK[1] = t.L.INUNIT = FOPEN_("io_cut.txt", "rt");
      }
      std::string want = mode == 1 ? (c.reported ? "" : std::string(keep, 'A')) : std::string(keep, 'a');
      const std::string what = std::to_string(line.size()) + (c.script ? " script" : " terminal") + " mode " +
                               std::to_string(mode);
      EXPECT_EQ(t.read(mode), want) << what;
      EXPECT_EQ(t.L.INPLOST, c.reported ? 1 : 0) << what;
      EXPECT_EQ(t.read(mode), mode == 1 ? "NEXT" : "next") << what;
      bool reported = t.output().find("[Error Code:    3]") != std::string::npos;
      EXPECT_EQ(reported, c.reported && mode == 1) << what;
      int32_t h = t.L.TAKSTK[1];
      FCLOSE_(h);
    }
  std::remove("io_cut.txt");
}

// A command line or an answer holding a control character other than TAB is refused with
// message 239, the character shown as ^ and a letter; a model line (mode 0) is passed on
// for the model entry to judge after it has taken off a listing's prefix or scrambling.
TEST(Gettxt, ControlCharactersRefuseACommandLine) {
  struct Case {
    std::string line, shown;
  } cases[] = {{"LOOK\x1b[A", "^["}, {"GO\x7f", "^?"}, {"\x01GO", "^A"}, {"LO\rOK", "^M"}};
  for (const Case& c : cases) {
    Console t(c.line + "\nlook\tall\n");
    EXPECT_EQ(t.read(), "") << c.shown;
    EXPECT_EQ(t.L.INPLOST, 1) << c.shown;
    EXPECT_EQ(t.read(), "LOOK ALL") << c.shown;  // TAB is a blank, never refused
    EXPECT_NE(t.output().find("control character " + c.shown + " and is ignored"), std::string::npos)
        << t.output();
  }
  Console m("X < 1;\x1b\n");
  EXPECT_EQ(m.read(0), "X < 1;\x1b");
  EXPECT_EQ(ctlbyte_(m.L, "X < 1;\x1b", 7), 7);
  EXPECT_EQ(ctlbyte_(m.L, "a\tb", 3), 0);
}

// After Ctrl-C at the pause prompt the command's terminal output ends; a file unit still
// gets its lines.
TEST(Paging, AnEndedReportPrintsNothingMoreOnTheTerminal) {
  Console t;
  lprint_(t.L, 0, "one", 3);
  t.L.PAGESTOP = 1;
  lprint_(t.L, 0, "two", 3);
  int32_t h = FOPEN_("io_pagestop.txt", "wt");
  ASSERT_GT(h, 0);
  lprint_(t.L, h, "file", 4);
  EXPECT_EQ(FCLOSE_(h), 0);
  EXPECT_EQ(t.output(), "one\n");
  EXPECT_EQ(file_text("io_pagestop.txt"), "file\n");
  std::remove("io_pagestop.txt");
}

TEST(Gettxt, ModeZeroKeepsCommentsAndCaseAndAWordLeftOnTheLineIsNotRead) {
  Console t("   ! kept\n");
  EXPECT_EQ(t.read(0), "   ! kept");
  EXPECT_EQ(t.L.LINCUR, 4);
  std::memcpy(t.L.LINBUF, "SET LINLEN", 10);
  t.L.LINEND = 10;
  t.L.LINCUR = 1;
  gettxt_(t.L, ": ", 1, t.L.LINBUF, 200, t.L.LINCUR, t.L.LINEND, 1);
  EXPECT_EQ(t.L.LINCUR, 5);
  EXPECT_EQ(t.output(), ": ");
}

TEST(Gettxt, ScriptsEndIntoTheEnclosingLevelThenTheTerminal) {
  {
    FILE* f = std::fopen("io_outer.txt", "w");
    std::fputs("outer1\nouter2", f);  // no final line feed
    std::fclose(f);
    f = std::fopen("io_inner.txt", "w");
    std::fputs(("inner1\nx" + std::string(250, 'y') + "\nafter\n").c_str(), f);
    std::fclose(f);
  }
  Console t("typed\n");
  t.L.BATMOD = 1;
  t.L.TAKELV = 2;
  t.L.TAKSTK[1] = FOPEN_("io_outer.txt", "rt");
  t.L.TAKSTK[2] = FOPEN_("io_inner.txt", "rt");
  t.L.INUNIT = t.L.TAKSTK[2];
  EXPECT_EQ(t.read(), "INNER1");
  EXPECT_EQ(t.read(), "");  // cut, so refused
  EXPECT_EQ(t.read(), "AFTER");
  EXPECT_EQ(t.read(), "OUTER1");
  EXPECT_EQ(t.L.TAKELV, 1);
  EXPECT_EQ(t.read(), "OUTER2");
  EXPECT_EQ(t.read(), "");  // the outermost script ended: no line, input is the terminal
  EXPECT_EQ(t.L.TAKELV, 0);
  EXPECT_EQ(t.L.INUNIT, 0);
  EXPECT_EQ(t.L.INPEOF, 0);
  EXPECT_EQ(t.read(), "TYPED");
  EXPECT_EQ(t.output(), kOverlength + ": ");  // prompts only at the terminal
  EXPECT_EQ(t.echo().substr(0, 12), " : inner1\n :");
  std::remove("io_outer.txt");
  std::remove("io_inner.txt");
}

TEST(CommandLineReaders, SignCharacterAndPause) {
  Console t("reply\n");
  std::memcpy(t.L.LINBUF, "X   -5  +", 9);
  t.L.LINEND = 9;
  t.L.LINCUR = 2;
  double s = 9;
  getsgn_(t.L, s);
  EXPECT_EQ(s, -1.0);
  EXPECT_EQ(t.L.LINCUR, 6);
  getsgn_(t.L, s);
  EXPECT_EQ(s, 0.0);
  EXPECT_EQ(t.L.LINCUR, 6);
  char c = 0;
  getch_(t.L, c);
  EXPECT_EQ(c, '+');
  EXPECT_EQ(t.L.LINCUR, 9);
  getch_(t.L, c);
  EXPECT_EQ(c, ' ');
  EXPECT_EQ(t.L.LINCUR, 10);
  int32_t plen = 7;
  paws_(t.L, "Go on? ", plen);
  EXPECT_EQ(plen, 8);
  EXPECT_EQ(t.output(), "Go on?  \r\n");
  EXPECT_EQ(t.L.LINEND, 5);
}

TEST(Files, PrimitivesAndTheHandleTable) {
  int32_t h = FOPEN_("io_prim.txt", "wt");
  ASSERT_GT(h, 0);
  EXPECT_EQ(FPUTS_("", h), 0);
  EXPECT_EQ(FPUTSNOLF("ab", h), 0);
  EXPECT_EQ(FCLOSE_(h), 0);
  EXPECT_EQ(FEXISTS_("io_prim.txt"), 1);
  EXPECT_EQ(file_text("io_prim.txt"), "\nab");
  EXPECT_EQ(FOPEN_("no/such/dir/file", "rt"), 0);
  EXPECT_EQ(FEXISTS_("no/such/dir/file"), 0);
  EXPECT_EQ(STRCMP_("A", "a"), -1);
  EXPECT_EQ(STRCMP_("\xe9", "a"), 1);
  char buf[1100];
  ASSERT_NE(FULLPATH_(buf, ""), nullptr);
  EXPECT_EQ(buf[std::strlen(buf) - 1], '/');
  EXPECT_NE(std::string(buf).find("/"), std::string::npos);
  // Handles are small table slots; the table refuses when full, and slots are reused.
  int32_t hs[MAXFILES + 1];
  int32_t opened = 0;
  for (int i = 0; i <= MAXFILES; ++i) {
    hs[i] = FOPEN_("io_prim.txt", "rt");
    if (hs[i] > 0) ++opened;
    EXPECT_LE(hs[i], MAXFILES);
  }
  EXPECT_LT(opened, MAXFILES + 1);
  for (int i = 0; i <= MAXFILES; ++i) FCLOSE_(hs[i]);
  std::remove("io_prim.txt");
  Console t("q\nrest\n");
  char s[4];
  int32_t st = 9;
  FGETSTD_(s, 1, &st);
  EXPECT_EQ(std::string(s), "q");
  EXPECT_EQ(st, 1);
  FGETSTD_(s, 3, &st);
  EXPECT_EQ(std::string(s), "");
  EXPECT_EQ(st, 0);
}

}  // namespace

namespace {

// Message layout for a table of numbers: the exact terminal output.
TEST(Messages, LayoutOfATableOfNumbers) {
  struct Case {
    int32_t n;
    const char* out;
  } cases[] = {
      {117, " \n [Error Code:  117]\n \n Invalid command: XYZZY\n Type 'COM' to see valid commands.\n \n \n"},
      {9, " \n [Error Code:    9]\n \n"},
      {-4, " \n [Error Code:   -4]\n \n"},
      {240, " \n [Error Code:  240]\n \n"},
      {83, " \n [Error Code:   70]\n \n Subscript out of range on attribute:\n   7\n \n \n"},
      {99999, " \n [Error Code:99999]\n \n  The optimizer failed due to a serious error.  Please refer\n"
              "  to your documentation under Appendix B, \"Error Messages\".\n \n \n"},
      {12, " \n [Error Code:   12]\n \n  Missing right parenthesis.\n \n \n"},
      {29, " \n [Error Code:   29]\n \n  Invalid number of initialization values in a DATA: or an INIT:\n"
           "  statement.  The required number of values is:           7.\n \n \n"},
      {4, " \n [Error Code:    4]\n \n Valid lines are 1 to     0. Type 'ALL' to reference all lines.\n \n \n"},
      {54, " \n [Error Code:   54]\n \n Error (7) reading spreadsheet.\n \n \n"},
      {69, " \n [Error Code:   69]\n \n Undefined arithmetic operation in expression:      12.\n \n \n"},
      {74, " \n [Error Code:   74]\n \n Magnitude of bound exceeds:  0.1000D+308\n on variable: 12\n \n \n"},
      {146, " \n [Error Code:  146]\n \n The following names appeared in the model and the data:\n    12\n    7\n \n"},
      {231, " \n [Error Code:  231]\n \n  Unable to set Bresk API paramter:\n       id:           12\n"
            "     type:       DOUBLE\n    value:    2.50000000000000\n \n \n"},
      {234, " \n [Error Code:  234]\n \n0 large number(s) were truncated to a value of: 1e+307\n \n \n"},
      {236, " \n [Error Code:  236]\n \n  Incorrect @FORMAT() usage in output statement: 12\n \n"
            "  @FORMAT() requires one text argument (the format template) and\n"
            "  one numeric argument (the value to be formatted).\n \n \n"},
      {63, " \n [Error Code:   63]\n \n Model is ill defined.\n \n"
           "  Check for undefined indices and/or conditions in expression:\n    12\n \n"
           "  Note: setting the Fixed Var Reduction option to 'Always' may\n"
           "  eliminate this error.  You may set this option on the General\n"
           "  Solver tab of the QUIRN | Options command.\n \n \n"},
  };
  for (const Case& c : cases) {
    Console t;
    std::strcpy(t.L.ERRSTR, "XYZZY");
    t.L.ERRARG = 12;
    t.L.ERRARG2 = 7;
    t.L.ERRARG3 = 0;
    t.L.ERRDBL = 2.5;
    t.L.SHOWPOS = 0;
    t.L.LASTERR = -1;
    if (c.n == 146) t.L.ERRARG2 = 0, t.L.ERRARG3 = 7;
    if (c.n == 63) t.L.ERRARG2 = 0;
    errmsh_(t.W, t.L, c.n);
    EXPECT_EQ(t.output(), c.out) << "message " << c.n;
    EXPECT_EQ(t.L.LASTERR, c.n == 83 ? 70 : c.n);
  }
}

TEST(Messages, DivertedTwiceSilencedAndCutToWidth) {
  Console t;
  int32_t h = FOPEN_("io_divert.txt", "wt");
  ASSERT_GT(h, 0);
  t.L.OUTUNIT = h;
  errmsh_(t.W, t.L, 61);
  const char* once = " \n [Error Code:   61]\n \n Command disregarded.\n \n \n";
  t.L.OUTUNIT = 0;
  FCLOSE_(h);
  EXPECT_EQ(t.output(), once);
  EXPECT_EQ(file_text("io_divert.txt"), once);
  std::remove("io_divert.txt");

  Console q;
  q.L.MSGOFF = -1;
  q.L.LASTERR = 5;
  errmsh_(q.W, q.L, 117);
  EXPECT_EQ(q.output(), "");
  EXPECT_EQ(q.L.LASTERR, 5);

  Console w;
  w.L.LINLEN = 63;  // the 64-character line loses its full stop
  errmsh_(w.W, w.L, 8);
  EXPECT_EQ(w.output(), " \n [Error Code:    8]\n \n  Too many consecutive command errors. Revert to terminal input\n \n \n");
}

TEST(Messages, ModelLineWithCaret) {
  Console t;
  // Line 3 of the model, a short one, then line 300 of 300 characters (positions 1-based).
  const char esc3[4] = {0, 3, 0, 0}, esc300[4] = {0, (char)(300 & 255), (char)(300 >> 8), 0};
  std::string text = std::string(esc3, 4) + "MAX = 2*X + ;" + std::string(esc300, 4);
  for (int i = 0; i < 300; ++i) text += (char)('a' + i % 26);
  std::string ext = text.substr(0, 350);  // what the buffer holds
  std::memcpy(t.L.SCANBUF + 1, ext.data(), ext.size());
  t.L.SCANLEN = (int32_t)ext.size();
  t.L.SHOWPOS = 1;
  pt2err_(t.L, 0, 16);       // the '+' of line 3
  pt2err_(t.L, 0, 22 + 150);  // character 151 of the long line
  std::string out = t.output();
  std::string l1 = "      3] MAX = 2*X + ;\n" + std::string(16 - 5 + 9, ' ') + "^\n";
  ASSERT_EQ(out.substr(0, l1.size()), l1);
  std::string rest = out.substr(l1.size());
  size_t nl = rest.find('\n');
  std::string line = rest.substr(0, nl), caret = rest.substr(nl + 1);
  EXPECT_EQ(line.substr(0, 9), "    300] ");
  EXPECT_LE(line.size(), 76u);
  size_t col = caret.find('^');
  ASSERT_LT(col, line.size());
  EXPECT_EQ(line[col], (char)('a' + 150 % 26));
  EXPECT_EQ(caret.size(), col + 2);
  t.L.HIDDEN = 1;
  pt2err_(t.L, 0, 16);
  t.L.HIDDEN = 0;
  t.L.SHOWPOS = 0;
  pt2err_(t.L, 0, 16);
  EXPECT_EQ(t.output(), out);
}

// Messages that name a model object check the index against its table and print the
// number when it lies outside.
TEST(Messages, NamesLookedUpByIndexWithFallbackToTheNumber) {
  Console t;
  init_(t.L);
  t.W.w.assign(4097, 0);
  t.L.TOTWRD = 4096;
  intmem_(t.W, t.L);
  auto names = [&](int32_t& h, std::initializer_list<const char*> list) {
    int32_t n = (int32_t)list.size() * t.L.NAMEWD, st = -1;
    setblk_(7, n, t.W, t.L, h, st);
    ASSERT_EQ(st, 0);
    int32_t i = 0;
    for (const char* nm : list) {
      for (int k = 0; k < 32; ++k)
        cput(t.W, wbyte(t.L.START[h]) + 32 * i + k, k < (int)std::strlen(nm) ? nm[k] : ' ');
      ++i;
    }
  };
  names(t.L.KSNAME, {"PLANTS", "CITIES"});
  t.L.NSETS = 2;
  names(t.L.KANAME, {"CAP", "DEMAND", "COST"});
  t.L.NATTRS = 3;
  int32_t n = 3, st = -1;
  setblk_(2, n, t.W, t.L, t.L.LASTUB, st);
  wput(t.W, t.L.START[t.L.LASTUB], 1);      // set 1: attribute 1
  wput(t.W, t.L.START[t.L.LASTUB] + 1, 2);  // set 2: attributes 2 and 3
  wput(t.W, t.L.START[t.L.LASTUB] + 2, 4);
  struct Case {
    int32_t msg, a, b;
    const char* line;
  } cases[] = {
      {125, 2, 0, "  The following set contains no members: CITIES\n"},
      {125, 3, 0, "  The following set contains no members: 3\n"},
      {125, -1, 0, "  The following set contains no members: -1\n"},
      {42, 0, 1, "\n    PLANTS\n"},
      {177, 0, 0, "\n    0\n"},
      {70, 2, 2, "\n   COST\n"},
      {70, 2, 5, "\n   5\n"},
      {70, 9, 1, "\n   1\n"},
      {86, 4, 0, "\n    4\n"},  // no generated model: the row number
  };
  for (const Case& c : cases) {
    Console o;
    o.L = t.L;
    o.W = t.W;
    o.L.ERRARG = c.a;
    o.L.ERRARG2 = c.b;
    errmsh_(o.W, o.L, c.msg);
    EXPECT_NE(o.output().find(c.line), std::string::npos) << c.msg << " " << c.a << " " << c.b << "\n"
                                                          << o.output();
  }
}

}  // namespace

TEST(Files, DirectoryIsNotOpened) {
  // Reading a directory would fail at the first line and stop the session.
  EXPECT_EQ(FOPEN_(".", "rt"), 0);
  EXPECT_EQ(FOPEN_("/", "wt"), 0);
}

namespace {

// Runs f with the process's file size limit at `bytes` (writes past it fail with EFBIG).
template <class F>
void with_size_limit(rlim_t bytes, F f) {
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  void (*was)(int) = std::signal(SIGXFSZ, SIG_IGN);
  rlimit lim = old;
  lim.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &lim);
  f();
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, was);
}

// A new version replaces its file only when it was written and closed whole; a failed or
// dropped one leaves the old file (and no scratch file) behind. A file with a second name is
// written in place, so that both names see the new text, and a failed or dropped version
// puts its old text back.
TEST(Files, NewVersionReplacesTheFileOnlyWhenWrittenWhole) {
  const std::string big(100000, 'x');
  struct Case {
    const char* what;
    bool fail, drop;
    const char* want;
  } cases[] = {
      {"written whole", false, false, "new\n"},
      {"write fails", true, false, "old\n"},
      {"dropped", false, true, "old\n"},
  };
  for (bool linked : {false, true})
    for (const Case& c : cases) {
      const std::string what = std::string(c.what) + (linked ? ", two names" : "");
      { std::ofstream("io_new.txt") << "old\n"; }
      chmod("io_new.txt", 0640);
      if (linked) {
        ASSERT_EQ(link("io_new.txt", "io_second_name"), 0);
      }
      int32_t h = FOPENNEW_("io_new.txt");
      ASSERT_GT(h, 0) << what;
      if (!linked) {
        EXPECT_EQ(file_text("io_new.txt"), "old\n") << what;  // untouched while written
      }
      int32_t rc = 0;
      if (c.fail) {
        with_size_limit(4096, [&] {
          FPUTS_(big.c_str(), h);
          rc = FCLOSE_(h);
        });
        EXPECT_NE(rc, 0) << what;
        FDROP_(h);
      } else {
        FPUTS_("new", h);
        if (c.drop) {
          FDROP_(h);
        } else {
          EXPECT_EQ(FCLOSE_(h), 0) << what;
        }
      }
      EXPECT_EQ(h, 0) << what;
      EXPECT_EQ(file_text("io_new.txt"), c.want) << what;
      struct stat st, second;
      ASSERT_EQ(stat("io_new.txt", &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0640u) << what;
      if (linked) {
        ASSERT_EQ(stat("io_second_name", &second), 0);
        EXPECT_EQ(st.st_ino, second.st_ino) << what;
        std::remove("io_second_name");
      }
      // Nothing else is left beside the file.
      int others = 0;
      if (DIR* d = opendir(".")) {
        while (dirent* e = readdir(d))
          if (std::strstr(e->d_name, "io_new.txt") && std::strcmp(e->d_name, "io_new.txt")) ++others;
        closedir(d);
      }
      EXPECT_EQ(others, 0) << what;
    }
  std::remove("io_new.txt");
  EXPECT_EQ(FOPENNEW_("."), 0);
  EXPECT_EQ(FOPENNEW_("no/such/dir/file"), 0);
}

// The kind of a path as lstat sees it, its mode bits and its contents.
std::string describe(const char* path) {
  struct stat st;
  if (lstat(path, &st) != 0) return "missing";
  std::string kind = S_ISREG(st.st_mode)   ? "file"
                     : S_ISLNK(st.st_mode) ? "link"
                     : S_ISDIR(st.st_mode) ? "dir"
                     : S_ISCHR(st.st_mode) ? "chr"
                     : S_ISFIFO(st.st_mode) ? "fifo"
                                            : "other";
  char mode[8];
  std::snprintf(mode, sizeof mode, " %o ", (unsigned)(st.st_mode & 07777));
  return kind + mode + (S_ISREG(st.st_mode) ? file_text(path) : std::string());
}

// What a new version may write: a regular file that may be written (its mode kept, also
// when appended to), a name not yet in use, through symbolic links their targets, a FIFO
// (its reader gets the text) and a device (a write that fails there is reported). A file
// without a write bit (refused even for the superuser), a directory and a loop of links are
// refused and stay exactly as they were.
TEST(Files, NewVersionRefusesWhatItMayNotReplace) {
  mkdir("fx", 0755);
  { std::ofstream("fx/plain") << "old\n"; }
  chmod("fx/plain", 0604);
  { std::ofstream("fx/ro") << "old\n"; }
  chmod("fx/ro", 0444);
  { std::ofstream("fx/real") << "old\n"; }
  chmod("fx/real", 0644);
  symlink("real", "fx/link");
  symlink("loop", "fx/loop");
  mkdir("fx/dir", 0755);
  mkfifo("fx/fifo", 0644);
  int reader = open("fx/fifo", O_RDONLY | O_NONBLOCK);  // so that opening it to write does not wait
  ASSERT_GE(reader, 0);
  // a node for a full device made here, where device nodes may be made
  bool dev = mknod("fx/dev", S_IFCHR | 0666, makedev(1, 7)) == 0;
  struct Case {
    const char* path;
    bool append, opens, closes;
    const char* look;  // the path looked at afterwards
    const char* want;  // its description afterwards; nullptr: as it was
  } cases[] = {
      {"fx/plain", false, true, true, "fx/plain", "file 604 new\n"},
      {"fx/plain", true, true, true, "fx/plain", "file 604 new\nnew\n"},
      {"fx/fresh", false, true, true, "fx/plain", "file 604 new\nnew\n"},
      {"fx/link", false, true, true, "fx/real", "file 644 new\n"},
      {"fx/link", true, true, true, "fx/real", "file 644 new\nnew\n"},
      {"fx/ro", false, false, false, "fx/ro", nullptr},
      {"fx/ro", true, false, false, "fx/ro", nullptr},
      {"fx/dir", false, false, false, "fx/dir", nullptr},
      {"fx/fifo", false, true, true, "fx/fifo", nullptr},
      {"fx/dev", true, true, false, "fx/dev", nullptr},
      {"fx/loop", false, false, false, "fx/loop", nullptr},
  };
  for (const Case& c : cases) {
    if (!dev && std::strcmp(c.path, "fx/dev") == 0) continue;
    std::string before = describe(c.look);
    int32_t h = FOPENNEW_(c.path, c.append);
    EXPECT_EQ(h > 0, c.opens) << c.path;
    if (h > 0) {
      FPUTS_("new", h);
      EXPECT_EQ(FCLOSE_(h) == 0, c.closes) << c.path;
      FDROP_(h);
    }
    EXPECT_EQ(describe(c.look), c.want ? std::string(c.want) : before) << c.path;
  }
  char got[16] = {};
  EXPECT_EQ(read(reader, got, sizeof got - 1), 4);
  EXPECT_STREQ(got, "new\n");
  close(reader);
  EXPECT_EQ(describe("fx/link").substr(0, 4), "link");  // still a link after two writes
  EXPECT_EQ(file_text("fx/real"), "new\nnew\n");
  EXPECT_EQ(file_text("fx/fresh"), "new\n");
  // nothing is left beside the files
  int scratch = 0;
  if (DIR* d = opendir("fx")) {
    while (dirent* e = readdir(d)) scratch += e->d_name[0] == '.' && std::strlen(e->d_name) > 2;
    closedir(d);
  }
  EXPECT_EQ(scratch, 0);
}

}  // namespace
