// The web shop peer's documents and sample data, read the way the van reads
// them. Links webshop_sim_lib (besides GoogleTest).
#include "van_readers.h"
#include "webshop-sim/info_document.h"
#include "webshop-sim/sample_data.h"

#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using vanreaders::TextLines;

TEST(InfoDocument, GivesTheVanBackItsDataLines) {
    const struct {
        const char* name;
        std::string data;
        std::vector<std::string> extracted;
    } cases[] = {
        {"CR LF lines", "a\r\nb\r\nc\r\n", {"a", "b", "c"}},
        {"LF lines without a final break", "a\nb", {"a", "b"}},
        {"empty line inside", "a\r\n\r\nc\r\n", {"a", "", "c"}},
        {"Latin-1 bytes", "Zo\xEB\r\nCaf\xE9\r\n", {"Zo\xEB", "Caf\xE9"}},
        {"a single line also gives an empty last line", "202401311000\r\n", {"202401311000", ""}},
    };
    // Each data text is wrapped as an information document of type 8 and must come back as the
    // listed lines.
    for (const auto& c : cases) {
        EXPECT_EQ(vanreaders::ExtractDocument(webshopsim::WrapInfoDocument(8, c.data)), c.extracted) << c.name;
    }
}

std::vector<std::string> FileLines(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // Every data file must end in CR LF; that final break is what leaves an empty last element to
    // drop.
    EXPECT_TRUE(text.ends_with("\r\n")) << path;
    std::vector<std::string> lines = TextLines(text);
    lines.pop_back();  // after the final line break
    return lines;
}

bool IsWholeNumber(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// EAN-13 check: the first twelve digits are weighted 1, 3, 1, 3 and so on, and the thirteenth must
// bring the sum to a multiple of ten; a weighted sum of 57 needs 3, one of 60 needs 0, which the
// outer % 10 gives instead of 10.
bool IsEan13(const std::string& ean) {
    if (ean.size() != 13 || !IsWholeNumber(ean)) return false;
    int sum = 0;
    for (std::size_t i = 0; i < 12; ++i) sum += (ean[i] - '0') * (i % 2 == 0 ? 1 : 3);
    return (10 - sum % 10) % 10 == ean[12] - '0';
}

class SampleData : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so each test writes its sample data into a new folder
        // that TearDown removes.
        char pattern[] = "/tmp/webshop-sample-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        webshopsim::WriteSampleData(folder_, "202401311000");
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
};

TEST_F(SampleData, ArticleListCutsIntoSixteenFieldsPerArticle) {
    const std::vector<std::string> lines = FileLines(folder_ / "assortiment.csv");
    std::set<std::string> apns;
    std::map<std::string, std::set<std::string>> subcategories;
    int endOfLife = 0;
    int packingsWithSemicolon = 0;
    // Starts at 1 to skip the header line.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> fields = vanreaders::ArticleFields(lines[i]);
        EXPECT_TRUE(IsWholeNumber(fields[0])) << lines[i];
        EXPECT_TRUE(apns.insert(fields[0]).second) << "APN twice: " << lines[i];
        // Field 16 is the EAN, field 12 the status and field 13 the quoted packing, which may
        // itself hold a ";".
        EXPECT_TRUE(IsEan13(fields[15])) << lines[i];
        EXPECT_FALSE(fields[5].empty()) << lines[i];
        subcategories[fields[3]].insert(fields[4]);
        endOfLife += fields[11] == "EOL";
        packingsWithSemicolon += fields[12].find(';') != std::string::npos;
    }
    // The sample must be broad: at least 200 articles, three categories of at least two
    // subcategories each, some EOL articles and some packings with a semicolon.
    EXPECT_GE(apns.size(), 200u);
    EXPECT_GE(subcategories.size(), 3u);
    for (const auto& [category, names] : subcategories) EXPECT_GE(names.size(), 2u) << category;
    EXPECT_GT(endOfLife, 0);
    EXPECT_GT(packingsWithSemicolon, 0);
}

TEST_F(SampleData, CustomerLinesHoldFifteenValues) {
    const std::vector<std::string> lines = FileLines(folder_ / "klanten.txt");
    std::set<std::string> names;
    for (const std::string& line : lines) {
        const auto values = vanreaders::CustomerValues(line);
        ASSERT_TRUE(values) << line;
        ASSERT_EQ(values->size(), 15u) << line;
        EXPECT_TRUE(values->at(0) && IsWholeNumber(*values->at(0))) << line;
        ASSERT_TRUE(values->at(1)) << line;
        names.insert(*values->at(1));
    }
    EXPECT_GE(lines.size(), 10u);
    // A name that starts with a quote; stored as ""'t Winkeltje"" it becomes ''t Winkeltje' after
    // the replacement, and the doubled quote inside reads back as one.
    EXPECT_TRUE(names.contains("'t Winkeltje"));
}

TEST_F(SampleData, VanStockHasTheStampThenArticlesThatAreSold) {
    std::set<std::string> sold;
    const std::vector<std::string> articles = FileLines(folder_ / "assortiment.csv");
    for (std::size_t i = 1; i < articles.size(); ++i) {
        const std::vector<std::string> fields = vanreaders::ArticleFields(articles[i]);
        // Only articles whose status is not EOL count as sold, and only those may stand in the van
        // stock.
        if (fields[11] != "EOL") sold.insert(fields[0]);
    }
    const std::vector<std::string> lines = FileLines(folder_ / "voorraad.txt");
    ASSERT_FALSE(lines.empty());
    // The stamp is the one SetUp passed to WriteSampleData.
    EXPECT_EQ(lines.front(), "202401311000");
    std::set<std::string> stocked;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string apn = vanreaders::Head(lines[i], ";");
        EXPECT_TRUE(sold.contains(apn)) << lines[i];
        EXPECT_TRUE(stocked.insert(apn).second) << "APN twice: " << lines[i];
        EXPECT_TRUE(IsWholeNumber(vanreaders::Tail(lines[i], ";"))) << lines[i];
    }
    EXPECT_GT(stocked.size(), 0u);
}

}  // namespace
