/*
 * Builds a delivery note for one visit, a customer and a finishing moment, from the sales
 * database. The visit's orders are the finished ones with exactly that moment, minus discarded
 * backorders. Their nonzero lines are grouped by order kind into at most four titled sections in a
 * fixed order. LastFinishedVisit finds a visit, LoadDeliveryNote reads it, DeliveryNotePath names
 * its PDF in the visit day's folder, and DeliveryNoteDocument lays it out with letterhead,
 * customer address, sections, a signature block and an orders footer.
 */
#include "backoffice/DeliveryNote.h"

#include "context/Settings.h"
#include "store/SalesDM.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {
struct SectionKind {
    const char* levorderref;
    const char* title;
};
// Gives the sections their order and titles on the note; an order kind that is not listed here is
// left off.
constexpr SectionKind kSections[] = {
    {"aanvul", "Geleverd"}, {"restock", "Retour 100 %"}, {"destroy", "Retour 50 %"}, {"backorder", "Nabestelling"}};

// A finished backorder that the representative discarded got its upload moment in the same
// statement as its finishing moment; one that was sent on has none yet, or a later one.
constexpr const char* kVisitOrders =
    " from bestelling where klantnummer=:klantnummer and status=1 and datum=:datum"
    " and not (levorderref='backorder' and uploaddatum<=>datum)";

std::string DatabaseMoment(const LocalTime& t) {
    char text[24];
    // Zero-padded year-month-day hour:minute:second, in the same form as the datum column, so the
    // equality in kVisitOrders finds the visit's orders.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

std::string Cell(const RowData& data, size_t row, const char* field) {
    return std::string(data.Text(row, size_t(data.FieldIndex(field))));
}

// atoi gives 0 for empty or non-numeric text.
int Number(const RowData& data, size_t row, const char* field) { return std::atoi(Cell(data, row, field).c_str()); }

std::vector<SqlValue> VisitValues(const Visit& visit) {
    return {SqlValue::Int(visit.customer), SqlValue::Str(DatabaseMoment(visit.moment))};
}

// A column the customer list left at its default "0" holds nothing.
std::string Given(const std::string& value) { return value == "0" ? std::string() : value; }

std::string Joined(const std::string& first, const std::string& second) {
    // Joined("A", "B") gives "A B"; when either side is empty, only the other one is kept.
    if (first.empty() || second.empty()) return first + second;
    return first + " " + second;
}

std::vector<std::string> CustomerLines(int customer) {
    const RowData data = DMsales->DBsales.Query(
        "select achternaam,straatnaam,huisnummer,postcode,plaats from klantlijst where klantnummer=:klantnummer",
        {SqlValue::Int(customer)});
    // An unknown customer gives no address lines.
    if (data.RowCount() == 0) return {};
    std::vector<std::string> lines{Cell(data, 0, "achternaam"),
                                   Joined(Given(Cell(data, 0, "straatnaam")), Given(Cell(data, 0, "huisnummer"))),
                                   Joined(Given(Cell(data, 0, "postcode")), Given(Cell(data, 0, "plaats")))};
    // Removes lines that came out empty: a customer with neither postcode nor place keeps only the
    // name and street lines.
    std::erase(lines, std::string());
    return lines;
}

// Lines in the order of the order files: category, subcategory, description, line number.
std::map<std::string, DeliverySection> LinesByKind(const Visit& visit) {
    // The subquery gathers the line's serial numbers, sorted and comma-separated, as its batch
    // code. Lines with quantity 0 are left out. The left join keeps lines whose APN is missing
    // from the assortment, with an empty description.
    const RowData data = DMsales->DBsales.Query(
        "select b.levorderref,r.aantal,r.APN,ifnull(a.omschrijving,'') as omschrijving,"
        " (select group_concat(s.serienummer order by s.serienummer separator ', ') from bestelserienrs s"
        "  where s.bestelnummer=r.bestelnummer and s.linenummer=r.linenummer and s.APN=r.APN) as batch"
        " from bestelregels r join bestelling b on b.bestelnummer=r.bestelnummer"
        " left join assortiment a on a.APN=r.APN"
        " where r.aantal<>0 and r.bestelnummer in (select bestelnummer" +
            std::string(kVisitOrders) +
            ")"
            " order by a.cat,a.subcat,a.omschrijving,r.bestelnummer,r.linenummer",
        VisitValues(visit));
    std::map<std::string, DeliverySection> sections;
    for (size_t row = 0; row < data.RowCount(); ++row) {
        // operator[] creates a section the first time an order kind appears; within it, lines keep
        // the query's order.
        DeliverySection& section = sections[Cell(data, row, "levorderref")];
        const DeliveryLine line{Number(data, row, "aantal"), Number(data, row, "APN"), Cell(data, row, "omschrijving"),
                                Cell(data, row, "batch")};
        section.lines.push_back(line);
        // The section's total is the sum of its quantities, shown in its "Totaal" row.
        section.pieces += line.quantity;
    }
    return sections;
}

std::string DayAndTime(const LocalTime& t) {
    char text[24];
    std::snprintf(text, sizeof text, "%02d:%02d", t.hour, t.minute);
    return FormatDmy(t) + " " + text;
}

std::string Pieces(int pieces) { return std::to_string(pieces) + (pieces == 1 ? " stuk" : " stuks"); }

DocumentSection SectionDocument(const DeliverySection& section) {
    // The column widths are relative parts of the page width, 17 in all, and the two numeric
    // columns carry the third field.
    DocumentSection document{section.title,
                             {{"Aantal", 2, true}, {"Artikel", 2, true}, {"Omschrijving", 9}, {"Batchcode", 4}},
                             {},
                             {"Totaal " + Pieces(section.pieces)}};
    for (const DeliveryLine& line : section.lines) {
        document.rows.push_back(
            {std::to_string(line.quantity), std::to_string(line.apn), line.description, line.batchCodes});
    }
    return document;
}

std::string OrdersFooter(const std::vector<int>& orders) {
    std::string footer = orders.size() == 1 ? "Bestelling " : "Bestellingen ";
    for (size_t i = 0; i < orders.size(); ++i) footer += (i ? ", " : "") + std::to_string(orders[i]);
    return footer;
}
}  // namespace

std::optional<Visit> LastFinishedVisit(std::optional<int> customer) {
    std::vector<SqlValue> values;
    // A visit is identified by its finishing moment, so orders without one are never chosen.
    std::string sql = "select klantnummer,datum from bestelling where status=1 and datum is not null";
    if (customer) {
        sql += " and klantnummer=:klantnummer";
        values.push_back(SqlValue::Int(*customer));
    }
    // The latest finishing moment wins; when orders finished together, the higher order number
    // breaks the tie.
    const RowData data = DMsales->DBsales.Query(sql + " order by datum desc,bestelnummer desc limit 1", values);
    if (data.RowCount() == 0) return std::nullopt;
    const std::optional<LocalTime> finished = ParseDatabaseDateTime(Cell(data, 0, "datum"));
    // A datum that the parser cannot read yields no visit.
    if (!finished) return std::nullopt;
    return Visit{Number(data, 0, "klantnummer"), *finished};
}

DeliveryNote LoadDeliveryNote(const Visit& visit) {
    DeliveryNote note;
    note.visit = visit;
    note.customerLines = CustomerLines(visit.customer);
    note.persnr = Settings.persnr;
    note.filiaalnummer = Settings.filiaalnummer;

    const RowData orders = DMsales->DBsales.Query(
        "select bestelnummer" + std::string(kVisitOrders) + " order by bestelnummer", VisitValues(visit));
    for (size_t row = 0; row < orders.RowCount(); ++row) note.orders.push_back(Number(orders, row, "bestelnummer"));

    std::map<std::string, DeliverySection> byKind = LinesByKind(visit);
    // Walking kSections gives the note its fixed order and titles. Kinds absent from the visit are
    // skipped, and kinds absent from kSections are dropped.
    for (const SectionKind& kind : kSections) {
        auto found = byKind.find(kind.levorderref);
        if (found == byKind.end()) continue;
        found->second.title = kind.title;
        note.sections.push_back(std::move(found->second));
    }
    return note;
}

std::string DeliveryNotePath(const DeliveryNote& note) {
    // The customer and the lowest order number name the file, or "0" when no order was found.
    // Customer 55 with orders 812 and 815 gives "Pakbon55-812.pdf" in the visit day's folder.
    const std::string lowest = note.orders.empty() ? "0" : std::to_string(note.orders.front());
    return Settings.ExeFolder + "/bestel/" + FormatYmd(note.visit.moment) + "/Pakbon" +
           std::to_string(note.visit.customer) + "-" + lowest + ".pdf";
}

Document DeliveryNoteDocument(const DeliveryNote& note, const std::string& signerName) {
    Document document;
    document.title = "Pakbon";
    // Empty company lines are left out of the letterhead.
    for (const std::string& line : {Settings.companyName, Settings.companyAddress}) {
        if (!line.empty()) document.letterhead.push_back(line);
    }
    document.headerLines.push_back("Klant " + std::to_string(note.visit.customer));
    document.headerLines.insert(document.headerLines.end(), note.customerLines.begin(), note.customerLines.end());
    // An empty line separates the address from the date and employee lines.
    document.headerLines.push_back("");
    document.headerLines.push_back("Datum " + DayAndTime(note.visit.moment));
    document.headerLines.push_back("Medewerker " + std::to_string(note.persnr) + ", filiaal " +
                                   std::to_string(note.filiaalnummer));
    for (const DeliverySection& section : note.sections) document.sections.push_back(SectionDocument(section));
    document.signature = DocumentSignature{"Voor ontvangst getekend", "Naam: " + signerName, "Niet getekend"};
    // One order gives "Bestelling 812"; several give "Bestellingen 812, 815".
    document.footer = OrdersFooter(note.orders);
    return document;
}
