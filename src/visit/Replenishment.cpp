#include "visit/Replenishment.h"

#include "base/PersonPort.h"
#include "base/WholeNumber.h"
#include "context/Selection.h"
#include "store/SalesDM.h"
#include "visit/CustomerSelection.h"
#include "visit/ListLineMarks.h"
#include "visit/OrderLines.h"
#include "visit/QuantityDialog.h"

#include <algorithm>

void TReplenishment::FormShow() {
    TDMsales& dm = *DMsales;
    title = "ZIVOSales // Aanvullen - " + SelectedCustomerText;
    dm.CloseCat();
    dm.CloseSubcat();
    dm.LeaveOutBackorderOf(SelectedCustomer);
    dm.OpenCat();
    dm.OpenSubcat();
    LocateVisitOrder("backorder");
    listOrder_ = dm.cdsDBsBestel.AsString("bestelnummer");
    cutLines_ = LinesCutToVanStock(listOrder_);
    lineOrder_.reset();
    // The shelf check may have changed today's returns since the screen was last open.
    shownLine_.clear();
}

void TReplenishment::AddToReplenishmentList() {
    TDMsales& dm = *DMsales;
    if (dm.cdsDBsAPNinfo.IsEmpty()) return;
    const std::string apn = dm.cdsDBsAPNinfo.AsString("APN");
    const std::string category = dm.cdsDBsCat.AsString("cat");
    const std::string subcategory = dm.cdsDBsSubcat.AsString("subcat");
    if (dm.cdsDBsBestelitems.Locate("apn", apn)) {
        Person().Inform("Dit artikel is al geweest, gebruik wijzigen op het andere tabblad.");
        ShowListsAt(category, subcategory, apn);
    } else {
        const std::string order = dm.cdsDBsBestel.AsString("bestelnummer");
        const int line = InsertListLine(order, apn);
        if (!ShowAddedLine(order, line, apn)) ShowListsAt(category, subcategory, apn);
    }
    quantity = 1;
    focus = FocusRequest::QuantityField;
}

int TReplenishment::InsertListLine(const std::string& order, const std::string& apn) {
    TDMsales& dm = *DMsales;
    const int line = NextLineNumber(order);
    dm.ResetQueryTrans();
    dm.DBsQueryTrans.Add("insert into bestelregels values(" + order + "," + std::to_string(line) + "," + apn + "," +
                         std::to_string(quantity) + ")");
    dm.DBsQueryTrans.ExecSQL();
    return line;
}

// What adding a line did, shown without reading the large lists again: the article leaves
// "Te doen" and its line joins "Aanvullijst" where reading the list would put it. The
// category and subcategory lists keep their rows as long as the subcategory still offers
// another article. Returns false, changing nothing, when that cannot be told from the lists.
bool TReplenishment::ShowAddedLine(const std::string& order, int line, const std::string& apn) {
    TDMsales& dm = *DMsales;
    RowList& articles = dm.cdsDBsAPNinfo;
    RowList& lines = dm.cdsDBsBestelitems;
    if (!articles.Active() || articles.RecordCount() < 2 || articles.AsString("APN") != apn) return false;
    if (!lines.Active() || dm.cdsDBsBestel.AsString("bestelnummer") != order) return false;
    if (!lineOrder_) lineOrder_ = OrderLineOrder::Read();
    if (!lineOrder_) return false;

    const std::string lineText = std::to_string(line), quantityText = std::to_string(quantity);
    const std::string description = articles.AsString("omschrijving"), category = articles.AsString("cat"),
                      subcategory = articles.AsString("subcat");
    const std::pair<std::string_view, std::string_view> cells[] = {
        {"bestelnummer", order}, {"linenummer", lineText}, {"aantal", quantityText}, {"apn", apn},
        {"omschr", description}, {"cat", category},        {"subcat", subcategory}};
    RowData& lineRows = lines.Rows();
    OrderLineOrder::Row row;
    for (const FieldInfo& field : lineRows.fields) {
        const auto cell =
            std::find_if(std::begin(cells), std::end(cells), [&](const auto& c) { return c.first == field.name; });
        row.push_back(cell == std::end(cells) ? std::nullopt : std::optional<std::string_view>(cell->second));
    }
    lineRows.InsertRow(lineOrder_->PlaceOf(lineRows, row), row);
    articles.Rows().EraseRow(static_cast<size_t>(articles.RecNo()));
    articles.ChangedInPlace();
    lines.ChangedInPlace();
    lines.Locate("apn", apn);
    return true;
}

// Each move of the category and subcategory lists reloads the lists below them, so the
// lists end on the remembered rows while those are still listed, else on the first.
void TReplenishment::ShowListsAt(const std::string& category, const std::string& subcategory, const std::string& apn) {
    TDMsales& dm = *DMsales;
    dm.ReopenCat();
    dm.cdsDBsCat.Locate("cat", category);
    dm.ReopenSubcat();
    // Without categories left there are no subcategories either.
    if (dm.cdsDBsSubcat.Active()) dm.cdsDBsSubcat.Locate("subcat", subcategory);
    dm.ReopenAPNinfo();
    dm.cdsDBsAPNinfo.Locate("APN", apn);
    dm.ReopenBestelitems();
    dm.cdsDBsBestelitems.Locate("apn", apn);
}

// The lists once more on the same category and subcategory while they are still listed,
// each reloaded once (a move reloads the lists below it; a move to the row already
// current is left out).
void TReplenishment::ShowListsOn(const std::string& category, const std::string& subcategory) {
    TDMsales& dm = *DMsales;
    dm.ReopenCat();
    if (dm.cdsDBsCat.AsString("cat") != category && !dm.cdsDBsCat.Locate("cat", category)) dm.ReopenSubcat();
    RowList& subcategories = dm.cdsDBsSubcat;
    if (subcategories.Active() && subcategories.AsString("subcat") != subcategory &&
        !subcategories.Locate("subcat", subcategory))
        dm.FilterAPNinfo(SelectedCustomer);
    dm.ReopenBestelitems();
}

void TReplenishment::ChangeListLineQuantity() {
    TDMsales& dm = *DMsales;
    RowList& list = dm.cdsDBsBestelitems;
    if (list.IsEmpty()) return;
    const std::string apn = list.AsString("apn");
    const TQuantityDialog dialog = EditLineQuantity(list, " uit aanvullijst");
    dm.ReopenCat();
    dm.ReopenBestelitems();
    const bool stillListed = list.Locate("apn", apn);
    // Set to 0 is the representative's word: no suggestion brings the article back.
    if (!stillListed && dialog.Tag == 1 && dialog.quantity == 0)
        RememberSetToZero(listOrder_, static_cast<int>(LeadingWholeNumber(apn)));
    dm.ReopenAPNinfo();
    dm.cdsDBsAPNinfo.Locate("APN", apn);
}

void TReplenishment::PageControlAanvullenChange(ReplenishmentTab shown) {
    tab = shown;
    okEnabled = shown == ReplenishmentTab::ToDo;
    editEnabled = shown == ReplenishmentTab::List;
}

void TReplenishment::SuggestList() {
    TDMsales& dm = *DMsales;
    if (!VisitHistoryAvailable()) {
        Person().Inform(kNoVisitHistory + ": er is niets voor te stellen.");
        return;
    }
    const std::vector<FinishedVisit> visits = SuggestionVisits(SelectedCustomer);
    if (visits.empty()) {
        Person().Inform("Nog geen eerdere bezoeken van deze klant: er is niets voor te stellen.");
        return;
    }
    const std::string order = dm.cdsDBsBestel.AsString("bestelnummer");
    const std::vector<Suggestion> suggestions = SuggestionsOf(visits, TakenBackToday(SelectedCustomer));
    const SuggestionPlan plan = PlanSuggestions(suggestions, ArticleStates(suggestions, SelectedCustomer, order));
    AddPlannedLines(order, plan.lines);
    std::vector<int> cut;
    for (const PlannedLine& line : plan.lines)
        if (line.shortInVan) cut.push_back(line.apn);
    RememberCutToVanStock(order, cut);
    cutLines_.insert(cut.begin(), cut.end());
    ShowListsOn(dm.cdsDBsCat.AsString("cat"), dm.cdsDBsSubcat.AsString("subcat"));
    shownLine_.clear();
    FollowListLine();
    if (!plan.notDeliverable.empty()) Person().Inform(NotDeliverableText(plan.notDeliverable));
}

void TReplenishment::FollowListLine() {
    const RowList& lines = DMsales->cdsDBsBestelitems;
    const std::string apn = lines.Active() && !lines.IsEmpty() ? lines.AsString("apn") : std::string();
    const std::string line = listOrder_ + "/" + apn;
    if (line == shownLine_) return;
    shownLine_ = line;
    lineHistory.reset();
    lineSum.clear();
    if (apn.empty()) return;
    if (!VisitHistoryAvailable()) {
        lineSum = kNoVisitHistory + ".";
        return;
    }
    lineHistory = ArticleSuggestion(SelectedCustomer, static_cast<int>(LeadingWholeNumber(apn)));
    lineSum = SumText(*lineHistory) + (IsShortInVan(apn) ? "; " + kShortInVan : "");
}

bool TReplenishment::IsShortInVan(const std::string& apn) const {
    return cutLines_.count(static_cast<int>(LeadingWholeNumber(apn))) > 0;
}
