// Generates the demo data files; every text here is Latin-1 (hence the \x
// escapes) and every line ends in CR LF, as the web shop delivers them.
#include "webshop-sim/sample_data.h"

#include "webshop-sim/data_folder.h"
#include "webshop-sim/file_bytes.h"

#include <optional>
#include <string>
#include <vector>

namespace webshopsim {
namespace {

struct Subcategory {
    std::string name;
    std::vector<std::string> products;
};

struct Category {
    std::string name;
    std::vector<std::string> sizes;
    std::vector<Subcategory> subcategories;
};

constexpr int kArticlesPerSubcategory = 20;
constexpr int kFirstApn = 1001;

const std::vector<std::string> kBrands = {"Vrijbuiter", "De Molen",      "Zonnestraal",
                                          "Noordkaap",  "Caf\xE9 Royal", "H\xE9lice"};

const std::vector<Category>& Categories() {
    static const std::vector<Category> categories = {
        {"Dranken",
         {"33 cl", "50 cl", "1 l", "1,5 l"},
         {{"Frisdrank", {"Cola", "Sinas", "Cassis", "Tonic", "Ginger ale"}},
          {"Sappen", {"Appelsap", "Sinaasappelsap", "Multivruchtensap", "Tomatensap"}},
          {"Water", {"Bronwater", "Bruisend water", "Mineraalwater citroen"}}}},
        {"Zoetwaren",
         {"100 g", "200 g", "250 g", "400 g"},
         {{"Chocolade",
           {"Melkchocolade", "Pure chocolade", "Hazelnootreep",
            "Cr\xE8me br\xFBl\xE9"
            "e reep"}},
          {"Drop", {"Zoete drop", "Zoute drop", "Muntdrop"}},
          {"Koek", {"Stroopwafels", "Speculaas", "Ontbijtkoek", "Gevulde koek"}}}},
        {"Zuivel",
         {"200 g", "450 g", "500 ml", "1 l"},
         {{"Melk", {"Halfvolle melk", "Volle melk", "Karnemelk"}},
          {"Kaas", {"Jonge kaas", "Belegen kaas", "Brie", "Ch\xE8vre"}},
          {"Toetjes",
           {"Griekse yoghurt", "Vla vanille",
            "Cr\xE8me fra\xEE"
            "che"}}}},
        {"Verzorging",
         {"75 ml", "250 ml", "300 ml", "2 stuks"},
         {{"Tandpasta", {"Tandpasta fris", "Tandpasta whitening", "Tandenborstels"}},
          {"Haar", {"Shampoo", "Conditioner", "Haargel"}},
          {"Zeep", {"Handzeep", "Douchegel", "Zeeptabletten"}}}},
        {"Huishouden",
         {"500 ml", "750 ml", "4 stuks", "10 stuks"},
         {{"Schoonmaak", {"Allesreiniger", "Glasreiniger", "Schuurmiddel"}},
          {"Batterijen", {"Batterij AA", "Batterij AAA", "Knoopcel CR2032"}},
          {"Afwas", {"Afwasmiddel", "Vaatwastabletten", "Sponzen"}}}},
    };
    return categories;
}

// An EAN-13 built from the article number, with its check digit.
std::string Ean(int apn) {
    std::string digits = "871" + std::string(9 - std::to_string(apn).size(), '0') + std::to_string(apn);
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) sum += (digits[i] - '0') * (i % 2 == 0 ? 1 : 3);
    return digits + static_cast<char>('0' + (10 - sum % 10) % 10);
}

// A price in euro cents written with a decimal comma.
std::string Price(int cents) {
    const std::string rest = std::to_string(cents % 100);
    return std::to_string(cents / 100) + "," + (rest.size() == 1 ? "0" + rest : rest);
}

// True for the articles the sample marks as end of life.
bool IsEndOfLife(int index) { return index % 23 == 7; }

// One article list line: sixteen fields, the quoted packing text as field 13
// (it may hold semicolons) and a picture name after the EAN.
std::string ArticleLine(int index, const Category& category, const Subcategory& subcategory, int inSubcategory) {
    const int apn = kFirstApn + index;
    const std::string& size = category.sizes[inSubcategory % category.sizes.size()];
    const std::string description = kBrands[index % kBrands.size()] + " " +
                                    subcategory.products[inSubcategory % subcategory.products.size()] + " " + size;
    const std::string packing =
        inSubcategory % 3 == 0 ? "Los" : "Doos; " + std::to_string(6 * (1 + index % 4)) + " x " + size;
    const int cost = 45 + (index * 37) % 900;
    return std::to_string(apn) + ";" + kBrands[index % kBrands.size()] + ";VP" + std::to_string(50000 + index * 13) +
           ";" + category.name + ";" + subcategory.name + ";" + description + ";" + Price(cost) + ";" +
           Price(cost * 3 / 2) + ";9;st;" + std::to_string(1 + index % 6) + ";" + (IsEndOfLife(index) ? "EOL" : "") +
           ";\"" + packing + "\";" + Price(20 + index % 180) + ";" + (index % 5 == 0 ? "BE" : "NL") + ";" + Ean(apn) +
           ";img/" + std::to_string(apn) + ".jpg";
}

// The header line, then every article of every subcategory.
std::string ArticleList() {
    std::string text =
        "APN;Merk;Leveranciercode;Categorie;Subcategorie;Omschrijving;Inkoopprijs;Verkoopprijs;BTW;Eenheid;"
        "Bestelminimum;Status;\"Verpakking\";Gewicht;Land;EAN;Afbeelding\r\n";
    int index = 0;
    for (const Category& category : Categories()) {
        for (const Subcategory& subcategory : category.subcategories) {
            for (int i = 0; i < kArticlesPerSubcategory; ++i)
                text += ArticleLine(index++, category, subcategory, i) + "\r\n";
        }
    }
    return text;
}

// A text value of a customer line: enclosed in doubled double quotes, which
// the van reads as single quotes, an apostrophe inside written twice.
std::string CustomerText(const std::optional<std::string>& value) {
    if (!value) return "NULL";
    std::string quoted = "\"\"";
    for (const char c : *value) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "\"\"";
}

struct Customer {
    int number;
    std::vector<std::optional<std::string>> texts;  // the fourteen text columns
};

// A dozen shops, one a line, with Latin-1 names and apostrophes among them.
std::string CustomerList() {
    using std::nullopt;
    const std::vector<Customer> customers = {
        {101,
         {"Jansen", "van", "Piet", "Dorpsstraat", "14a", nullopt, "Utrecht", "3511 AB", "Nederland", "030-2314455",
          nullopt, nullopt, "info@jansen-utrecht.nl", "Piet Jansen"}},
        {102,
         {"'t Winkeltje", nullopt, "Anke", "Kerkplein", "3", nullopt, "Zeist", "3701 CE", "Nederland", "030-6917722",
          "06-12345678", nullopt, "winkeltje@example.nl", "Anke de Vries"}},
        {103,
         {"Caf\xE9 De Kroon", nullopt, nullopt, "Markt", "1", "achteringang", "Amersfoort", "3811 AA", "Nederland",
          "033-4612233", nullopt, "033-4612234", nullopt, "Zo\xEB Bakker"}},
        {104,
         {"Supermarkt Hoek", nullopt, "Gert", "Hoekstraat", "27", nullopt, "Houten", "3991 BA", "Nederland",
          "030-6371188", nullopt, nullopt, "hoek@example.nl", "Gert Hoek"}},
        {105,
         {"Bakker", "de", "Marja", "Molenweg", "8", nullopt, "Nieuwegein", "3431 HN", "Nederland", "030-6045566",
          nullopt, nullopt, nullopt, "Marja de Bakker"}},
        {106,
         {"Tankstation De Vaart", nullopt, nullopt, "Vaartsche Rijn", "112", "shop", "Utrecht", "3523 AK", "Nederland",
          "030-2889900", nullopt, nullopt, "vaart@example.nl", nullopt}},
        {107,
         {"Dijk", "van", "Henk", "Lange Nieuwstraat", "45", nullopt, "Utrecht", "3512 PG", "Nederland", "030-2331100",
          "06-87654321", nullopt, nullopt, "Henk van Dijk"}},
        {108,
         {"Kiosk Station", nullopt, nullopt, "Stationsplein", "2", "perron 1", "Driebergen", "3971 GD", "Nederland",
          "0343-515151", nullopt, nullopt, nullopt, "Fran\xE7ois Leroy"}},
        {109,
         {"Drogisterij Smit", nullopt, "Els", "Voorstraat", "61", nullopt, "Wijk bij Duurstede", "3961 BG", "Nederland",
          "0343-571212", nullopt, nullopt, "smit@example.nl", "Els Smit"}},
        {110,
         {"Sportkantine VVZ", nullopt, nullopt, "Sportlaan", "10", nullopt, "Zeist", "3705 AC", "Nederland", nullopt,
          nullopt, nullopt, nullopt, "Ren\xE9 Visser"}},
        {111,
         {"Mertens", nullopt, "Luc", "Grote Markt", "9", nullopt, "Turnhout", "2300", "Belgi\xEB", "+32 14 412233",
          nullopt, nullopt, "mertens@example.be", "Luc Mertens"}},
        {1024,
         {"Buurtwinkel 't Hart", nullopt, "Ingrid", "Hartweg", "5b", nullopt, "Bunnik", "3981 AB", "Nederland",
          "030-6561010", nullopt, nullopt, nullopt, "Ingrid Hart"}},
    };
    std::string text;
    for (const Customer& customer : customers) {
        text += std::to_string(customer.number);
        for (const auto& value : customer.texts) text += "," + CustomerText(value);
        text += "\r\n";
    }
    return text;
}

// The stamp line, then most articles that are not end of life with a count.
std::string VanStock(std::string_view stockStamp) {
    std::string text = std::string(stockStamp) + "\r\n";
    int articleCount = 0;
    for (const Category& category : Categories()) {
        articleCount += static_cast<int>(category.subcategories.size()) * kArticlesPerSubcategory;
    }
    for (int index = 0; index < articleCount; ++index) {
        if (IsEndOfLife(index) || index % 3 == 2) continue;
        text += std::to_string(kFirstApn + index) + ";" + std::to_string(1 + (index * 7) % 24) + "\r\n";
    }
    return text;
}

}  // namespace

void WriteSampleData(const std::filesystem::path& folder, std::string_view stockStamp) {
    std::filesystem::create_directories(folder);
    WriteFileBytes(folder / kArticleListFile, ArticleList());
    WriteFileBytes(folder / kCustomerListFile, CustomerList());
    WriteFileBytes(folder / kVanStockFile, VanStock(stockStamp));
}

}  // namespace webshopsim
