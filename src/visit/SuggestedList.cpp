/*
 * Builds the suggested replenishment list for one customer. SuggestionVisits and TakenBackToday
 * read the last visits and the open return orders. SuggestionsOf turns each article delivered at
 * any of those visits into figures (delivered per visit, taken back at the next visit) and a
 * rounded-up mean of what sold. ArticleStates then asks the store what is already listed, set to
 * 0, picked, known or in stock. PlanSuggestions uses those states to keep, cut or name each
 * suggestion, and AddPlannedLines writes the kept lines in one insert. ArticleSuggestion repeats
 * the calculation for a single APN.
 */
#include "visit/SuggestedList.h"

#include "store/SalesDM.h"
#include "visit/ListLineMarks.h"
#include "visit/OrderLines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

namespace {
// Joins the numbers with ", " and gives an empty string for an empty vector.
std::string NumberList(const std::vector<int>& numbers) {
    std::string text;
    for (int number : numbers) text += (text.empty() ? "" : ", ") + std::to_string(number);
    return text;
}

// A mean with at most two decimals after a comma, as the representative writes it: 10,25.
std::string MeanText(int total, int count) {
    // Rounds the mean to hundredths first, so the caller must pass a count above 0. For example,
    // total 41 over 4 visits gives 1025 hundredths, which is printed as "10,25".
    const long long hundredths = std::llround(total * 100.0 / count);
    const long long whole = std::llabs(hundredths) / 100;
    long long fraction = std::llabs(hundredths) % 100;
    std::string text = (hundredths < 0 ? "-" : "") + std::to_string(whole);
    if (fraction == 0) return text;
    // A trailing zero is dropped: 21 over 2 gives 1050 hundredths and prints "10,5". A leading
    // zero is kept: 1 over 20 gives 5 hundredths and prints "0,05".
    if (fraction % 10 == 0) return text + "," + std::to_string(fraction / 10);
    return text + "," + (fraction < 10 ? "0" : "") + std::to_string(fraction);
}

// Commas without spaces, for use inside an SQL "in (...)" list.
std::string ApnList(const std::vector<Suggestion>& suggestions) {
    std::string text;
    for (const Suggestion& s : suggestions) text += (text.empty() ? "" : ",") + std::to_string(s.figures.apn);
    return text;
}

// The open return orders of the customer, per article; with an article, only that one.
TakenBackPieces OpenReturns(int customer, const std::string& articleCondition) {
    // Status 0 marks an open order. Destroy and restock pieces are summed together per APN,
    // because for the suggestion both count as taken back. articleCondition is pasted into the
    // statement as raw SQL text.
    const RowData data = DMsales->DBsales.Query(
        "select r.APN,sum(r.aantal) from bestelregels r join bestelling b on b.bestelnummer=r.bestelnummer"
        " where b.status=0 and b.klantnummer=" +
        std::to_string(customer) + " and b.levorderref in ('destroy','restock')" + articleCondition +
        " group by r.APN");
    TakenBackPieces pieces;
    // The "group by" gives one row per APN, so each map key is written once.
    for (size_t row = 0; row < data.RowCount(); ++row) pieces[data.Number(row, 0)] = data.Number(row, 1);
    return pieces;
}
}  // namespace

// The pieces taken back after visit k are read from visit k+1. After the latest visit they come
// from today's open returns, with 0 when the article is absent. With visits A and B: takenBack[0]
// is B's pieces and takenBack[1] is today's.
ArticleFigures FiguresOf(int apn, const std::vector<FinishedVisit>& visits, const TakenBackPieces& today) {
    ArticleFigures figures{apn, {}, {}, {}};
    for (size_t k = 0; k < visits.size(); ++k) {
        figures.dates.push_back(visits[k].moment);
        figures.delivered.push_back(visits[k].Article(apn).delivered);
        if (k + 1 < visits.size()) {
            figures.takenBack.push_back(visits[k + 1].Article(apn).TakenBack());
        } else {
            const auto returned = today.find(apn);
            figures.takenBack.push_back(returned == today.end() ? 0 : returned->second);
        }
    }
    return figures;
}

Suggestion Suggest(const ArticleFigures& figures) {
    // soldTotal can go negative when more came back than was delivered; the quantity then stays 0.
    Suggestion suggestion{figures, 0, 0};
    for (size_t k = 0; k < figures.delivered.size(); ++k)
        suggestion.soldTotal += figures.delivered[k] - figures.takenBack[k];
    const int visits = static_cast<int>(figures.delivered.size());
    // This is a ceiling division. With delivered 12, 10, 14, 12 and taken back 2, 0, 2, 3,
    // soldTotal is 41, and (41 + 3) / 4 gives 11.
    if (visits > 0 && suggestion.soldTotal > 0) suggestion.quantity = (suggestion.soldTotal + visits - 1) / visits;
    return suggestion;
}

std::string SumText(const Suggestion& suggestion) {
    const ArticleFigures& f = suggestion.figures;
    // Without any visit there is no mean to show, and MeanText would otherwise divide by zero.
    if (f.delivered.empty()) return "Nog geen eerdere bezoeken van deze klant.";
    return "geleverd " + NumberList(f.delivered) + "; terug " + NumberList(f.takenBack) + "; verkocht gemiddeld " +
           MeanText(suggestion.soldTotal, static_cast<int>(f.delivered.size())) + " -> " +
           std::to_string(suggestion.quantity);
}

SuggestionPlan PlanSuggestions(const std::vector<Suggestion>& suggestions,
                               const std::map<int, ArticleState>& articles) {
    SuggestionPlan plan;
    for (const Suggestion& suggestion : suggestions) {
        const int apn = suggestion.figures.apn;
        const auto found = articles.find(apn);
        const ArticleState state = found == articles.end() ? ArticleState{} : found->second;
        // A negative picked count counts as 0. For example, suggestion 11 with 4 already picked
        // leaves 7 missing.
        const int missing = suggestion.quantity - std::max(state.picked, 0);
        // These checks run before the known/ob check, so an unknown article that needs nothing is
        // skipped silently instead of being named.
        if (state.listed || state.setToZero || missing <= 0) continue;
        if (!state.known || state.outOfRange) {
            plan.notDeliverable.push_back("APN " + std::to_string(apn) +
                                          (state.description.empty() ? "" : " " + state.description));
            continue;
        }
        // suggested keeps the full suggestion even when quantity is cut. For example, missing 7
        // with 5 in the van gives quantity 5 and shortInVan set. A negative van figure gives a
        // line of 0, and that line is still added.
        PlannedLine line{apn, missing, suggestion.quantity, false};
        if (state.available < missing) {
            line.quantity = std::max(state.available, 0);
            line.shortInVan = true;
        }
        plan.lines.push_back(line);
    }
    return plan;
}

std::string NotDeliverableText(const std::vector<std::string>& names) {
    std::string text;
    // The first name gets no separator, the last gets " en " and the others get ", ". Three names
    // give "A, B en C". An empty list leaves only the closing phrase.
    for (size_t i = 0; i < names.size(); ++i) text += (i == 0 ? "" : i + 1 == names.size() ? " en " : ", ") + names[i];
    return text + " niet meer leverbaar, niet voorgesteld";
}

std::vector<FinishedVisit> SuggestionVisits(int customer) { return CustomerVisits(customer, kSuggestionVisits); }

TakenBackPieces TakenBackToday(int customer) { return OpenReturns(customer, ""); }

// The std::set drops duplicate APNs and keeps them ascending. An article that was only taken back,
// never delivered, gets no suggestion.
std::vector<Suggestion> SuggestionsOf(const std::vector<FinishedVisit>& visits, const TakenBackPieces& today) {
    std::set<int> delivered;
    for (const FinishedVisit& visit : visits)
        for (const VisitArticle& article : visit.articles)
            if (article.delivered > 0) delivered.insert(article.apn);
    std::vector<Suggestion> suggestions;
    suggestions.reserve(delivered.size());
    for (int apn : delivered) suggestions.push_back(Suggest(FiguresOf(apn, visits, today)));
    return suggestions;
}

std::map<int, ArticleState> ArticleStates(const std::vector<Suggestion>& suggestions, int customer,
                                          const std::string& listOrder) {
    std::map<int, ArticleState> states;
    // Returning early avoids building an empty "()" list in the queries below.
    if (suggestions.empty()) return states;
    Connection& db = DMsales->DBsales;
    const std::string apns = "(" + ApnList(suggestions) + ")";
    // listOrder is pasted into the statement as raw SQL text.
    const RowData listed = db.Query("select APN from bestelregels where bestelnummer=" + listOrder);
    // operator[] also creates states for listed APNs that have no suggestion; PlanSuggestions
    // never looks those up.
    for (size_t row = 0; row < listed.RowCount(); ++row) states[listed.Number(row, 0)].listed = true;
    for (int apn : ArticlesSetToZero(listOrder)) states[apn].setToZero = true;
    // A full pick takes the line off the list: what this visit, and an earlier one of the
    // same working day, picked for the shop is not brought twice.
    const RowData picked = db.Query(
        "select r.APN,sum(r.aantal) from bestelregels r join bestelling b on b.bestelnummer=r.bestelnummer"
        " where b.klantnummer=" +
        std::to_string(customer) + " and b.levorderref='aanvul' and (b.status=0 or b.datum>='" +
        FormatDatabaseDateTime(WorkingDayStart(CurrentWorkingDay())) + "') and r.APN in " + apns + " group by r.APN");
    // Open "aanvul" orders count, and so do those dated from the start of the current working day,
    // finished or not.
    for (size_t row = 0; row < picked.RowCount(); ++row) states[picked.Number(row, 0)].picked = picked.Number(row, 1);
    // The article list leaves out what is tagged "ob", compared as the server compares.
    const RowData known = db.Query(
        "select APN,tag is not null and tag='ob',ifnull(omschrijving,'') from assortiment"
        " where APN in " +
        apns);
    for (size_t row = 0; row < known.RowCount(); ++row) {
        ArticleState& state = states[known.Number(row, 0)];
        state.known = true;
        // The second column is the 0/1 result of the tag test.
        state.outOfRange = known.Number(row, 1) != 0;
        state.description = std::string(known.Text(row, 2));
    }
    // As picking works it out: the van stock less every "aanvul" line plus every "restock"
    // line still in the store; 0 without a stock row.
    const RowData stock = db.Query(
        "select v.APN,v.aantal-ifnull(sum(if(b.levorderref='aanvul',r.aantal,0)),0)"
        "+ifnull(sum(if(b.levorderref='restock',r.aantal,0)),0)"
        " from voorraad v left join bestelregels r on r.APN=v.APN"
        " left join bestelling b on b.bestelnummer=r.bestelnummer and b.levorderref in ('aanvul','restock')"
        " where v.APN in " +
        apns + " group by v.APN,v.aantal");
    // An APN without a voorraad row returns no row, so its available stays at the default 0.
    for (size_t row = 0; row < stock.RowCount(); ++row) states[stock.Number(row, 0)].available = stock.Number(row, 1);
    return states;
}

void AddPlannedLines(const std::string& order, const std::vector<PlannedLine>& lines) {
    if (lines.empty()) return;
    // Line numbers run on consecutively from NextLineNumber. The values follow the table's column
    // order, since the insert names no columns.
    int line = NextLineNumber(order);
    std::string values;
    for (const PlannedLine& planned : lines)
        values += std::string(values.empty() ? "" : ",") + "(" + order + "," + std::to_string(line++) + "," +
                  std::to_string(planned.apn) + "," + std::to_string(planned.quantity) + ")";
    TDMsales& dm = *DMsales;
    // The query is reset before the statement is added, so only this insert runs.
    dm.ResetQueryTrans();
    dm.DBsQueryTrans.Add("insert into bestelregels values" + values);
    dm.DBsQueryTrans.ExecSQL();
}

Suggestion ArticleSuggestion(int customer, int apn) {
    const std::vector<FinishedVisit> visits = CustomerVisits(customer, kSuggestionVisits, apn);
    // Both the history and the open returns are limited to this one APN, so the result matches
    // what SuggestionsOf would give for it.
    return Suggest(FiguresOf(apn, visits, OpenReturns(customer, " and r.APN=" + std::to_string(apn))));
}
