// Keeps the folders of src/ in their layers: a folder includes only the folders its row lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each folder and the folders it may include besides itself, lowest layer first:
// - the platform knows nothing of the product;
// - the text table knows only the platform;
// - shared pieces know no page, no shell and no image;
// - the configuration's files (vocabulary, readers, writers, checks) know only the shared pieces;
// - a page knows no other page and no shell window;
// - the image compiler and the command line know no window and no shell;
// - the update pieces know no page;
// - the Modbus talk (the read test and the slave stand-in) knows no window: the Modbus page shows
//   its read test and the command line runs both.
const std::map<std::string, std::set<std::string>> Allowed = {
    {"platform", {}},
    {"language", {"platform"}},
    {"common", {"platform", "language"}},
    {"config", {"platform", "language", "common"}},
    {"pages/communication", {"platform", "language", "common", "config"}},
    {"pages/dali", {"platform", "language", "common", "config"}},
    {"pages/modbus_tcp_master", {"platform", "language", "common", "config", "modbus"}},
    {"image", {"platform", "language", "common", "config"}},
    {"update", {"platform", "language", "common", "config", "image"}},
    {"modbus", {"platform", "language", "common", "config"}},
    {"shell", {"platform", "language", "common", "config", "pages/communication", "pages/dali",
               "pages/modbus_tcp_master", "image", "update"}},
    {"app", {"platform", "language", "common", "config", "shell"}},
    {"cli", {"platform", "language", "common", "config", "image", "modbus"}},
};

struct Violation
{
    std::string file;
    int line;
    std::string text;
};

// The folder of a path below src/ as the table names it: "pages/dali" for pages, else the first part.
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

// Every include of a project folder in the files below root that its folder's row does not allow.
std::vector<Violation> Check(const fs::path &root, const std::map<std::string, std::set<std::string>> &allowed)
{
    static const std::regex include_line(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<Violation> found;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        const std::string extension = entry.path().extension().string();
        if (extension != ".h" && extension != ".cpp")
            continue;
        const std::string relative = fs::relative(entry.path(), root).generic_string();
        const std::string folder = Folder_Of(relative);
        const auto row = allowed.find(folder);
        std::ifstream in(entry.path());
        std::string text;
        int number = 0;
        while (std::getline(in, text)) {
            ++number;
            std::smatch match;
            if (!std::regex_search(text, match, include_line))
                continue;
            const std::string target = Folder_Of(match[1].str());
            if (target.empty() || target == folder)
                continue;
            if (row == allowed.end() || !row->second.count(target))
                found.push_back({relative, number, text});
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

TEST(Layering, Every_Folder_Includes_Only_The_Folders_Below_It)
{
    const std::vector<Violation> found = Check(TESSERA_SOURCE_DIR, Allowed);
    EXPECT_TRUE(found.empty()) << Describe(found);
}

TEST(Layering, A_Lower_Folder_Including_A_Higher_One_Is_Named_With_Its_Line)
{
    const fs::path root = fs::path(testing::TempDir()) / "layering_probe";
    fs::remove_all(root);
    fs::create_directories(root / "common");
    fs::create_directories(root / "pages" / "dali");
    std::ofstream(root / "common" / "Piece.h") << "#pragma once\n#include \"platform/Clock.h\"\n#include \"shell/Runtime_State.h\"\n";
    std::ofstream(root / "pages" / "dali" / "Page.cpp") << "#include \"pages/dali/Page.h\"\n#include \"pages/modbus_tcp_master/Other.h\"\n";
    const std::vector<Violation> found = Check(root, Allowed);
    fs::remove_all(root);
    ASSERT_EQ(found.size(), 2u) << Describe(found);
    const std::string text = Describe(found);
    EXPECT_NE(text.find("common/Piece.h:3: #include \"shell/Runtime_State.h\""), std::string::npos) << text;
    EXPECT_NE(text.find("pages/dali/Page.cpp:2: #include \"pages/modbus_tcp_master/Other.h\""), std::string::npos)
        << text;
}

TEST(Layering, Every_Source_Folder_Has_A_Row)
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
}

} // namespace
