// The replenishment screen's logic: at the shop the representative chooses articles by
// category and subcategory, each with a quantity; they become the lines of the selected
// customer's open "backorder" order, which the picking screen later picks from.
#pragma once

#include "visit/FocusRequest.h"
#include "visit/OrderLines.h"
#include "visit/SuggestedList.h"

#include <optional>
#include <set>
#include <string>

enum class ReplenishmentTab { ToDo, List };

// What a line cut to the van's stock says, in its own row of "Aanvullijst" and in its sum.
inline const std::string kShortInVan = "te weinig in de bus";

class TReplenishment {
public:
    // Binds the category lists to the selected customer (leaving out what is on the
    // customer's list) and puts the order list on the "backorder" order, made when missing.
    // The tab, the buttons and the quantity stay as they were.
    void FormShow();
    // "OK" and Enter released in the quantity field: adds the current article of "Te doen"
    // with the quantity, or refuses an article that is already listed; then refreshes the
    // lists on the same category, subcategory and article. Nothing happens without an article.
    void AddToReplenishmentList();
    // "Wijzig": the quantity dialog for the current list line, then the lists refreshed.
    // Nothing happens on an empty list.
    void ChangeListLineQuantity();
    void PageControlAanvullenChange(ReplenishmentTab shown);
    // "Voorstel": the articles the shop received in its last visits go onto the list with
    // what it sold after them, less what was picked for it today, each as an ordinary line;
    // an article already listed keeps its quantity, one set to 0 on this list stays off,
    // and a line above what the van holds is cut to that and marked. Articles no longer
    // delivered are named. Without earlier visits, or without the history, nothing changes.
    void SuggestList();
    // Follows the current line of "Aanvullijst": its article's last visits and the sum that
    // gives (or would give) its suggestion. Reads the store only when the line changed.
    void FollowListLine();
    // Whether "Voorstel" cut this article's line to what the van holds; kept with the list,
    // so also after a restart.
    bool IsShortInVan(const std::string& apn) const;

    std::string title = "ZIVOSales // Aanvullen";
    int quantity = 1;
    ReplenishmentTab tab = ReplenishmentTab::ToDo;
    bool okEnabled = true;
    bool editEnabled = false;
    FocusRequest focus = FocusRequest::None;
    // The current list line's history (none without a line) and its sum in words.
    std::optional<Suggestion> lineHistory;
    std::string lineSum;

private:
    // Adds the article's line to the order; returns its line number.
    int InsertListLine(const std::string& order, const std::string& apn);
    bool ShowAddedLine(const std::string& order, int line, const std::string& apn);
    void ShowListsAt(const std::string& category, const std::string& subcategory, const std::string& apn);
    void ShowListsOn(const std::string& category, const std::string& subcategory);

    std::string listOrder_;                    // the backorder order shown
    std::optional<OrderLineOrder> lineOrder_;  // read at the first line added after opening
    std::string shownLine_;                    // order and article whose history is shown
    std::set<int> cutLines_;                   // articles of the list whose line was cut to the van's stock
};
