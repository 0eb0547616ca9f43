#include "exchange/InfoDocument.h"
#include "exchange/ListFormats.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {
// An article as "apn|vendorpartnr|omschrijving|merk|cat|subcat|ean|tag", or "-" for none.
std::string Article(const std::string& line) {
    std::optional<ArticleRow> row = ReadArticleLine(line);
    if (!row) return "-";
    return std::to_string(row->apn) + "|" + row->vendorpartnr + "|" + row->omschrijving + "|" + row->merk + "|" +
           row->cat + "|" + row->subcat + "|" + row->ean + "|" + row->tag;
}

// Customer values joined with "|": texts in <>, numbers bare, NULL; "-" for no list.
std::string Customer(const std::string& line) {
    std::optional<std::vector<SqlValue>> values = ReadCustomerLine(line);
    if (!values) return "-";
    std::string text;
    for (const SqlValue& value : *values) {
        if (!text.empty()) text += "|";
        switch (value.kind) {
            case SqlValue::Kind::Null:
                text += "NULL";
                break;
            case SqlValue::Kind::Integer:
                text += std::to_string(value.integer);
                break;
            case SqlValue::Kind::Text:
                text += "<" + value.text + ">";
                break;
        }
    }
    return text;
}

std::string Stock(const std::string& line) {
    std::optional<StockRow> row = ReadStockLine(line);
    return row ? std::to_string(row->apn) + "|" + std::to_string(row->aantal) : "-";
}

struct Case {
    std::string input;
    std::string expected;
};
}  // namespace

TEST(ArticleLineTest, FieldsAreCutAsTheyStand) {
    const std::vector<Case> cases = {
        {"4711;Coca;VP-1;Dranken;Fris;Cola 33cl;7;8;9;10;11;EOL;\"Tray 24\";14;15;8712345678901",
         "4711|VP-1|Cola 33cl|Coca|Dranken|Fris|8712345678901|ob"},
        {"4711;Coca;VP-1;Dranken;Fris;Cola 33cl;7;8;9;10;11;eol;\"Tray\";14;15;871",
         "4711|VP-1|Cola 33cl|Coca|Dranken|Fris|871|00"},
        {"4711;Coca;VP-1;Dranken;Fris;Cola 33cl;7;8;9;10;11; EOL;\"Tray\";14;15;871",
         "4711|VP-1|Cola 33cl|Coca|Dranken|Fris|871|00"},
        {"4711;Coca;VP-1;Dranken;Fris;Cola 33cl;7;8;9;10;11;;\"Tray\";14;15;871",
         "4711|VP-1|Cola 33cl|Coca|Dranken|Fris|871|00"},
        // A semicolon inside the quoted packing text; field 16 still is the EAN, what follows is not used.
        {"12;Spa;S1;Water;Plat;Spa blauw;7;8;9;10;11;EOL;\"Fris; 6 x 1,5 l\";14;15;8710000000012;extra;more",
         "12|S1|Spa blauw|Spa|Water|Plat|8710000000012|ob"},
        // Quotes around other fields stay; blanks are not trimmed; Latin-1 bytes pass.
        {"7;\"Merk\"; V ;Caf\xE9;S;Omschr ;7;8;9;10;11;x;\"p\";14;15;E", "7| V |Omschr |\"Merk\"|Caf\xE9|S|E|00"},
        // No semicolon-quote after field 12: the rest of the line is field 12, later fields stay empty.
        {"8;M;V;C;S;O;7;8;9;10;11;EOL;Tray;14;15;871", "8|V|O|M|C|S||00"},
        {"9;Merk", "9|||Merk||||00"},
        {"-3;M", "-3|||M||||00"},
        // Lines that give no article.
        {"", "-"},
        {"HEADER;merk", "-"},
        {" 4711;M", "-"},
        {"4711x;M", "-"},
        {"99999999999;M", "-"},
        {"+-1;M", "-"},
        {std::string("\0", 1), "-"},
    };
    for (const Case& c : cases) EXPECT_EQ(Article(c.input), c.expected) << c.input;
}

TEST(CustomerLineTest, ValuesAfterDoubledQuotesBecameSingle) {
    const std::string rest = ",NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL";  // values 6 to 15
    const std::vector<Case> cases = {
        {"12,\"\"Jansen\"\",\"\"van\"\",\"\"Piet\"\",\"\"Dorpsstraat\"\"" + rest,
         "12|<Jansen>|<van>|<Piet>|<Dorpsstraat>|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL"},
        {"13,\"\"O''Brien\"\",'d''Arc',\"Quote\",\"\"\"\"" + rest,
         "13|<O'Brien>|<d'Arc>|<Quote>|<>|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL"},
        {" 14 , 'Bakker, en zoon' ,null,-2,1.50" + rest,
         "14|<Bakker, en zoon>|NULL|-2|<1.50>|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL"},
        {"15,'Caf\xE9',NULL,NULL,NULL" + rest.substr(0, rest.size() - 5), "-"},  // 14 values
        {"15,'a',NULL,NULL,NULL" + rest + ",NULL", "-"},                         // 16 values
        {"15,'Jansen,NULL,NULL,NULL" + rest, "-"},                               // quote never closed
        {"15,Jansen,NULL,NULL,NULL" + rest, "-"},                                // bare word
        {"15,'a'b,NULL,NULL,NULL" + rest, "-"},
        {"15,,NULL,NULL,NULL" + rest, "-"},
        {"", "-"},
    };
    for (const Case& c : cases) EXPECT_EQ(Customer(c.input), c.expected) << c.input;
}

TEST(StockLineTest, TwoWholeNumbers) {
    const std::vector<Case> cases = {
        {"4711;12", "4711|12"}, {"4711;-3", "4711|-3"}, {"4711;+3", "4711|3"}, {"4711", "-"},  {"4711;12;5", "-"},
        {"4711; 12", "-"},      {"a;1", "-"},           {";1", "-"},           {"4711;", "-"}, {"", "-"},
        {"1;99999999999", "-"}, {"1;1\xB2", "-"},
    };
    for (const Case& c : cases) EXPECT_EQ(Stock(c.input), c.expected) << c.input;
}

TEST(InfoDocumentTest, DataOfTheLastDocument) {
    using Outcome = DocumentData::Outcome;
    const std::string head = "<?xml version=\"1.0\"?>\r\n<info>\r\n";
    struct DocumentCase {
        std::string body;
        Outcome outcome;
        std::string text;
    };
    const std::vector<DocumentCase> cases = {
        {head + "<document "
                "type=\"8\">\r\n<data><![CDATA[202401311000\r\n4711;12\r\n42;3]]></data>\r\n</document>\r\n</info>\r\n",
         Outcome::Complete, "202401311000\r\n4711;12\r\n42;3\r\n"},
        {head + "<document type=\"7\">\r\n<data><![CDATA[first\r\n]]></data>\r\n</document>\r\n"
                "<document type=\"7\">\r\n<data><![CDATA[second\r\nmore]]></data>\r\n</document>\r\n</info>\r\n",
         Outcome::Complete, "second\r\nmore\r\n"},
        // Without a final line break the last line is still read when it closes the data.
        {"<document a>\n<![CDATA[x\ny]]>", Outcome::Complete, "x\r\ny\r\n"},
        {head + "<error>geen data</error>\r\n</info>\r\n", Outcome::NoDocument, ""},
        {"", Outcome::NoDocument, ""},
        // Data that never end; the text gathered so far is of no use.
        {head + "<document type=\"7\">\r\n<data><![CDATA[first\r\nsecond\r\n", Outcome::Unterminated, ""},
        {head +
             "<document type=\"7\">\r\n<data><![CDATA[a\r\n]]></data>\r\n<document type=\"7\">\r\n<data><![CDATA[b\r\n",
         Outcome::Unterminated, ""},
        // The section must open and close on different lines.
        {head + "<document type=\"7\">\r\n<data><![CDATA[x]]></data>\r\n</document>\r\n</info>\r\n",
         Outcome::Unterminated, ""},
    };
    for (const DocumentCase& c : cases) {
        DocumentData data = ExtractDocumentData(c.body);
        EXPECT_EQ(data.outcome, c.outcome) << c.body;
        if (c.outcome != Outcome::Unterminated) {
            EXPECT_EQ(data.text, c.text) << c.body;
        }
    }
}
