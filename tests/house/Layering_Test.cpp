// Keeps the folders of src/ in their layers: a folder includes only the folders its row lists. The
// tests keep the same order: the tests of a folder include that folder, the folders below it and
// the helpers of tests/support/, and what those helpers include counts as the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Table = std::map<std::string, std::set<std::string>>;

// Each folder and the folders it may include besides itself, lowest layer first:
// - the platform knows nothing of the product;
// - the text table knows only the platform;
// - shared pieces know no page, no shell and no image;
// - the configuration's files (vocabulary, readers, writers, checks) know only the shared pieces;
// - a page knows no other page and no shell window;
// - the image compiler and the command line know no window and no shell;
// - the update pieces know no page and no image;
// - the Modbus talk (the read test and the slave stand-in) knows no window: the Modbus page shows
//   its read test and the command line runs both;
// - the handover report knows no window and no page: it shows the files, the check, the image and
//   the image last sent (update), so it stands above image and update, and the main window and
//   the command line both write it.
const Table Allowed = {
    {"platform", {}},
    {"language", {"platform"}},
    {"common", {"platform", "language"}},
    {"config", {"platform", "language", "common"}},
    {"pages/communication", {"platform", "language", "common", "config"}},
    {"pages/dali", {"platform", "language", "common", "config"}},
    {"pages/modbus_tcp_master", {"platform", "language", "common", "config", "modbus"}},
    {"image", {"platform", "language", "common", "config"}},
    {"update", {"platform", "language", "common", "config"}},
    {"modbus", {"platform", "language", "common", "config"}},
    {"report", {"platform", "language", "common", "config", "image", "update"}},
    {"shell",
     {"platform", "language", "common", "config", "pages/communication", "pages/dali", "pages/modbus_tcp_master",
      "image", "update", "report"}},
    {"app", {"platform", "language", "common", "config", "shell"}},
    {"cli", {"platform", "language", "common", "config", "image", "modbus", "report"}},
};

// What the tests of a folder may include beyond their folder's row: the tests of a page prove
// that the image compiler reads what the page wrote.
const Table Tests_Also = {
    {"pages/communication", {"image"}},
    {"pages/dali", {"image"}},
    {"pages/modbus_tcp_master", {"image"}},
};

// Folders of tests/ that stand for no folder of src/.
const std::set<std::string> Test_Only_Folders = {"support", "data", "house", "fuzz"};

struct Violation
{
    std::string file;
    int line;
    std::string text;
};

// The folder of a path as the table names it: "pages/dali" for pages, else the first part; empty
// for a path without a folder.
std::string Folder_Of(const std::string &relative)
{
    const std::size_t slash = relative.find('/');
    if (slash == std::string::npos)
        return {};
    const std::string first = relative.substr(0, slash);
    if (first != "pages")
        return first;
    const std::size_t second = relative.find('/', slash + 1);
    return second == std::string::npos ? first : relative.substr(0, second);
}

// The project folder an include names, or empty for the system's and the libraries' headers
// (<sys/stat.h>, <gtest/gtest.h>) and for names without a folder. Both "…" and <…> count, and a
// path that climbs ("../shell/x.h") is read from where it lands.
std::string Project_Folder_Of(std::string included, const Table &allowed)
{
    while (included.rfind("./", 0) == 0 || included.rfind("../", 0) == 0)
        included.erase(0, included.find('/') + 1);
    const std::string folder = Folder_Of(included);
    if (allowed.count(folder) || folder.rfind("pages", 0) == 0)
        return folder;
    return {};
}

struct Include
{
    int line;
    std::string text;     // the line as written
    std::string included; // the path between the quotes or the angle brackets
    bool quoted;
};

// The path of an include line, "…" or <…>; false for any other line.
bool Parse_Include(const std::string &text, std::string &included, bool &quoted)
{
    const auto skip_blanks = [&text](std::size_t from) { return text.find_first_not_of(" \t", from); };
    std::size_t at = skip_blanks(0);
    if (at == std::string::npos || text[at] != '#')
        return false;
    at = skip_blanks(at + 1);
    if (at == std::string::npos || text.compare(at, 7, "include") != 0)
        return false;
    at = skip_blanks(at + 7);
    if (at == std::string::npos || (text[at] != '"' && text[at] != '<'))
        return false;
    quoted = text[at] == '"';
    const std::size_t end = text.find(quoted ? '"' : '>', at + 1);
    if (end == std::string::npos)
        return false;
    included = text.substr(at + 1, end - at - 1);
    return true;
}

std::vector<Include> Includes_Of(const fs::path &file)
{
    std::vector<Include> found;
    std::ifstream in(file);
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        std::string included;
        bool quoted = false;
        if (Parse_Include(text, included, quoted))
            found.push_back({number, text, included, quoted});
    }
    return found;
}

bool Is_Source(const fs::path &path)
{
    const std::string extension = path.extension().string();
    return extension == ".h" || extension == ".cpp";
}

// Every include of a project folder in the files below src_root that its folder's row does not allow.
std::vector<Violation> Check(const fs::path &src_root, const Table &allowed)
{
    std::vector<Violation> found;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(src_root)) {
        if (!entry.is_regular_file() || !Is_Source(entry.path()))
            continue;
        const std::string relative = fs::relative(entry.path(), src_root).generic_string();
        const std::string folder = Folder_Of(relative);
        const auto row = allowed.find(folder);
        for (const Include &include : Includes_Of(entry.path())) {
            const std::string target = Project_Folder_Of(include.included, allowed);
            if (target.empty() || target == folder)
                continue;
            if (row == allowed.end() || !row->second.count(target))
                found.push_back({relative, include.line, include.text});
        }
    }
    return found;
}

// The project folders a helper of tests/support/ reaches, with the include that reaches each,
// through the helpers it includes in turn.
void Reached_Through_Support(const fs::path &support, const std::string &name, const Table &allowed,
                             std::set<std::string> &seen, std::vector<std::pair<std::string, std::string>> &reached)
{
    if (!seen.insert(name).second)
        return;
    for (const Include &include : Includes_Of(support / name)) {
        const std::string target = Project_Folder_Of(include.included, allowed);
        if (!target.empty())
            reached.emplace_back(target, name + " includes " + include.included);
        else if (include.quoted && fs::is_regular_file(support / include.included))
            Reached_Through_Support(support, include.included, allowed, seen, reached);
    }
}

// Every include of the tests below tests_root that reaches a folder above the tested one, directly
// or through a helper of support/.
std::vector<Violation> Check_Tests(const fs::path &tests_root, const Table &allowed, const Table &tests_also)
{
    const fs::path support = tests_root / "support";
    std::vector<Violation> found;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(tests_root)) {
        if (!entry.is_regular_file() || !Is_Source(entry.path()))
            continue;
        const std::string relative = fs::relative(entry.path(), tests_root).generic_string();
        const std::string top = relative.substr(0, relative.find('/'));
        if (top == "support" || top == "data")
            continue;
        const std::string folder = Folder_Of(relative);
        std::set<std::string> may = {folder};
        if (const auto row = allowed.find(folder); row != allowed.end())
            may.insert(row->second.begin(), row->second.end());
        if (const auto also = tests_also.find(folder); also != tests_also.end())
            may.insert(also->second.begin(), also->second.end());
        for (const Include &include : Includes_Of(entry.path())) {
            std::vector<std::pair<std::string, std::string>> reached;
            if (const std::string target = Project_Folder_Of(include.included, allowed); !target.empty()) {
                reached.emplace_back(target, std::string());
            } else if (include.quoted && fs::is_regular_file(support / include.included)) {
                std::set<std::string> seen;
                Reached_Through_Support(support, include.included, allowed, seen, reached);
            }
            for (const auto &[target, through] : reached) {
                if (!may.count(target))
                    found.push_back(
                        {relative, include.line, through.empty() ? include.text : include.text + " (" + through + ")"});
            }
        }
    }
    return found;
}

std::string Describe(const std::vector<Violation> &found)
{
    std::ostringstream out;
    for (const Violation &v : found)
        out << v.file << ":" << v.line << ": " << v.text << "\n";
    return out.str();
}

void Write(const fs::path &file, const std::string &text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(Layering, Every_Folder_Includes_Only_The_Folders_Below_It)
{
    const std::vector<Violation> found = Check(TESSERA_SOURCE_DIR, Allowed);
    EXPECT_TRUE(found.empty()) << Describe(found);
}

TEST(Layering, The_Tests_Of_A_Folder_Include_Only_It_The_Folders_Below_And_The_Support)
{
    const std::vector<Violation> found = Check_Tests(TESSERA_TESTS_DIR, Allowed, Tests_Also);
    EXPECT_TRUE(found.empty()) << Describe(found);
}

TEST(Layering, An_Upward_Include_Is_Named_With_Its_Line_However_It_Is_Written)
{
    const fs::path root = fs::path(testing::TempDir()) / "layering_probe";
    fs::remove_all(root);
    Write(root / "common" / "Piece.h",
          "#pragma once\n#include \"platform/Clock.h\"\n#include \"shell/Runtime_State.h\"\n");
    Write(root / "common" / "Piece.cpp",
          "#include <QString>\n#include <sys/stat.h>\n#include <platform/Clock.h>\n#  include <shell/Runtime_State.h>\n"
          "#include \"../shell/Program_Windows.h\"\n");
    Write(root / "pages" / "dali" / "Page.cpp",
          "#include \"pages/dali/Page.h\"\n#include \"pages/modbus_tcp_master/Other.h\"\n");
    const std::vector<Violation> found = Check(root, Allowed);
    fs::remove_all(root);
    const std::string text = Describe(found);
    EXPECT_EQ(found.size(), 4u) << text;
    for (const char *line : {"common/Piece.h:3: #include \"shell/Runtime_State.h\"",
                             "common/Piece.cpp:4: #  include <shell/Runtime_State.h>",
                             "common/Piece.cpp:5: #include \"../shell/Program_Windows.h\"",
                             "pages/dali/Page.cpp:2: #include \"pages/modbus_tcp_master/Other.h\""})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

TEST(Layering, A_Test_Reaching_Above_Its_Folder_Is_Named_Also_Through_A_Helper)
{
    const fs::path root = fs::path(testing::TempDir()) / "layering_tests_probe";
    fs::remove_all(root);
    Write(root / "support" / "Fake_Clock.h", "#pragma once\n#include \"platform/Clock.h\"\n");
    Write(root / "support" / "Fake_Server.h",
          "#pragma once\n#include \"Fake_Clock.h\"\n#include \"shell/Version_Check.h\"\n");
    Write(root / "support" / "Page_Helper.h", "#pragma once\n#include \"Fake_Server.h\"\n");
    Write(root / "pages" / "dali" / "Page_Test.cpp",
          "#include \"pages/dali/UDALI_Access.h\"\n#include \"image/Image_Compiler.h\"\n#include \"Fake_Clock.h\"\n"
          "#include <shell/Program_Windows.h>\n");
    Write(root / "common" / "Piece_Test.cpp", "#include \"common/Piece.h\"\n#include \"Page_Helper.h\"\n");
    Write(root / "shell" / "Server_Test.cpp", "#include \"Fake_Server.h\"\n#include \"update/UBoot.h\"\n");
    Write(root / "house" / "Probe_Test.cpp", "#include <gtest/gtest.h>\n#include \"platform/Clock.h\"\n");
    const std::vector<Violation> found = Check_Tests(root, Allowed, Tests_Also);
    fs::remove_all(root);
    const std::string text = Describe(found);
    EXPECT_EQ(found.size(), 3u) << text;
    for (const char *line : {"pages/dali/Page_Test.cpp:4: #include <shell/Program_Windows.h>",
                             "common/Piece_Test.cpp:2: #include \"Page_Helper.h\" (Fake_Server.h includes "
                             "shell/Version_Check.h)",
                             "house/Probe_Test.cpp:2: #include \"platform/Clock.h\""})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

TEST(Layering, Every_Source_And_Test_Folder_Has_A_Row)
{
    for (const fs::directory_entry &entry : fs::directory_iterator(TESSERA_SOURCE_DIR)) {
        if (!entry.is_directory())
            continue;
        const std::string name = entry.path().filename().string();
        if (name == "pages") {
            for (const fs::directory_entry &page : fs::directory_iterator(entry.path())) {
                if (page.is_directory()) {
                    EXPECT_TRUE(Allowed.count("pages/" + page.path().filename().string())) << page.path();
                }
            }
        } else {
            EXPECT_TRUE(Allowed.count(name)) << entry.path();
        }
    }
    for (const fs::directory_entry &entry : fs::directory_iterator(TESSERA_TESTS_DIR)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && name != "pages") {
            EXPECT_TRUE(Allowed.count(name) || Test_Only_Folders.count(name)) << entry.path();
        }
    }
}

} // namespace
