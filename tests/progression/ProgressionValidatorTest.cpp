/*
 * Breaks one thing at a time in a private copy of the shipped progression tables and checks that
 * the validator names the place. BrokenCopy makes the temporary folder, offers text edits on its
 * tables and removes the folder again. The test runs through a list of cases: fresh copy, edit,
 * validation, then a search of the reported problems for the expected file, row and column. A
 * fresh copy per case keeps one break from leaking into the next.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <unistd.h>

#include "progression/ProgressionValidator.h"

namespace siege::progression {
namespace {

// Table names are UTF-8 text. Going through u8string tells the path so, where a plain string would
// be read in the platform's own narrow encoding.
std::filesystem::path U8(const std::string& s) {
  return std::filesystem::path(std::u8string(s.begin(), s.end()));
}

// A copy of the shipped tables that one case breaks.
class BrokenCopy {
 public:
  BrokenCopy() {
    // The process id separates test runs going on at the same time, and the counter separates the
    // copies made within one run.
    static int counter = 0;
    root_ = std::filesystem::temp_directory_path() /
            ("siege_progression_validate_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    // A folder left by an earlier process with the same id would make copy_file fail on the
    // existing files, so it goes first.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "tables");
    const auto shipped = std::filesystem::path(SIEGE_SOURCE_DIR) / "assets" / "tables";
    for (const auto& entry : std::filesystem::directory_iterator(shipped))
      std::filesystem::copy_file(entry.path(), root_ / "tables" / entry.path().filename());
  }
  ~BrokenCopy() { std::filesystem::remove_all(root_); }

  std::string Read(const std::string& name) const {
    std::ifstream in(root_ / "tables" / U8(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(root_ / "tables" / U8(name), std::ios::binary | std::ios::trunc) << text;
  }
  // Replaces the first whole line starting with prefix.
  void ReplaceLine(const std::string& name, const std::string& prefix, const std::string& line) const {
    std::string text = Read(name);
    // The search includes the newline before the line, so "2," cannot match inside "12,". It also
    // means the first line of a table cannot be found this way.
    size_t at = text.find("\n" + prefix);
    ASSERT_NE(at, std::string::npos) << prefix;
    size_t end = text.find('\n', at + 1);
    // Both newlines stay in place, so the row count and the rows below keep their positions.
    text.replace(at + 1, end - at - 1, line);
    Write(name, text);
  }
  void DropLine(const std::string& name, const std::string& prefix) const {
    std::string text = Read(name);
    size_t at = text.find("\n" + prefix);
    ASSERT_NE(at, std::string::npos) << prefix;
    // The length takes in the closing newline, so the rows below move up by one. Dropping level 12
    // puts level 13 on row 15.
    text.erase(at + 1, text.find('\n', at + 1) - at);
    Write(name, text);
  }
  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
};

TEST(ProgressionValidatorTest, ReportsEachBreakWithItsPlace) {
  struct Case {
    const char* what;
    std::function<void(const BrokenCopy&)> breakIt;
    std::string file;
    int row;  // -1: any
    std::string column;
  } cases[] = {
      {"unknown skill",
       [](const BrokenCopy& b) {
         b.ReplaceLine("武将说明.csv", "104,", "104,典韦,2,稀有,4242,d,hero_104,b,魏,男,1.3,1");
       },
       "武将说明.csv", 7, "skill_id"},
      {"missing hero column",
       [](const BrokenCopy& b) {
         std::string text = b.Read("武将说明.csv");
         // The new hero has a row here but no column in 武将升级.csv, so the problem is expected on
         // that table's header, row 1, under the hero's id. The text is appended as it stands and
         // relies on the table ending in a newline.
         b.Write("武将说明.csv", text + "309,周瑜,3,史诗,3004,d,hero_309,b,吴,男,1,1\n");
       },
       "武将升级.csv", 1, "309"},
      {"gap in soldier levels", [](const BrokenCopy& b) { b.DropLine("士兵升级表.csv", "12,"); },
       "士兵升级表.csv", 15, "Level"},
      {"top level on a gate", [](const BrokenCopy& b) { b.DropLine("建筑升级.csv", "31,"); }, "建筑升级.csv",
       33, "Level"},
      {"missing grade", [](const BrokenCopy& b) { b.DropLine("武将升星消耗.csv", "3,5,"); },
       "武将升星消耗.csv", -1, "grade"},
      {"bad cell", [](const BrokenCopy& b) { b.ReplaceLine("军事升星表.csv", "2,", "2,8,x"); },
       "军事升星表.csv", 6, ""},
      {"missing table",
       [](const BrokenCopy& b) { std::filesystem::remove(b.Root() / "tables" / U8("技能说明.csv")); },
       "技能说明.csv", 0, ""},
  };
  for (const Case& c : cases) {
    BrokenCopy copy;
    c.breakIt(copy);
    // One break may cause several problems, so extra ones are accepted and a single match is
    // enough. Row -1 and an empty column match anything.
    const auto problems = ValidateProgressionTables(copy.Root());
    bool found = false;
    for (const auto& p : problems)
      if (p.file == c.file && (c.row < 0 || p.row == c.row) && (c.column.empty() || p.column == c.column))
        found = true;
    std::string all;
    for (const auto& p : problems) all += core::FormatProblem(p) + "\n";
    EXPECT_TRUE(found) << c.what << "; got:\n" << all;
  }
}

}  // namespace
}  // namespace siege::progression
