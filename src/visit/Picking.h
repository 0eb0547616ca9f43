// The picking screen's logic: each article of the customer's replenishment list is
// scanned as it is taken from the van; the scan proposes the outstanding quantity and
// checks the van stock, and "OK" moves the quantity from the to-pick list (the open
// "backorder" order) into the picked order (the open "aanvul" order) with the scanned
// code as the line's batch code.
//
// Short codes (up to 14 characters) carry the article number in their first 6
// characters; longer ones are GS1-128 codes whose characters 4 to 16 are the EAN.
#pragma once

#include "context/GuardedStatements.h"
#include "visit/FocusRequest.h"
#include "visit/OrderLines.h"
#include "visit/ScannedCode.h"

#include <functional>
#include <optional>
#include <string>

enum class PickingTab { ToPick, Picked };

// The batch-code column holds at most this many characters.
inline constexpr size_t kBatchCodeLength = 50;

class TPicking {
public:
    // Reads the two order numbers (making a missing order of either kind), opens the
    // to-pick and picked lists, shows "Nog te verzamelen" and empties the scan field.
    void FormShow();
    // The article number of the scan text: a short code's first 6 characters, or the
    // first article (by category, subcategory, description) whose EAN equals a long
    // code's characters 4 to 16 as a number, 0 when none does. When those characters are
    // no number the person is told so and there is no article number.
    std::optional<int> ApnFromScan();
    // Checks the scanned article against the to-pick list and, in scan mode, proposes the
    // outstanding quantity and checks the available stock (asking whether to go on when it
    // is short). Returns the article number when the pick may go ahead; the to-pick list
    // is then on that article's first line.
    std::optional<int> CheckScannedArticle(bool scanMode);
    // "OK": the checked quantity leaves the to-pick line and becomes a new picked line
    // with the scan text as its batch code, all in one unit: a failing statement is shown
    // and logged, and the store stays as it was.
    void RecordPick();
    // "Wijzig" on the picked list: the quantity dialog for the current picked line; when
    // it was confirmed, the new quantity is written and the difference goes back onto the
    // to-pick list, in one unit as a pick. Nothing happens on an empty list.
    void ChangePickedLineQuantity();
    void PageControlVerzamelgridsChange(PickingTab shown);

    std::string ToPickOrderNumber;
    std::string PickedOrderNumber;
    std::string scanText;
    int quantity = 0;
    std::string title = "ZIVO // Verzamelen";
    PickingTab tab = PickingTab::ToPick;
    bool okEnabled = true;
    bool editEnabled = false;
    FocusRequest focus = FocusRequest::None;

    // Told whether each scan was booked, as soon as that is known and before any box
    // about it: a scan is booked when its pick may go ahead, and "OK" when it recorded
    // the pick.
    std::function<void(bool booked)> scanBooked;

private:
    // Where a corrected quantity's difference goes back: the to-pick row that takes it, or
    // the new to-pick line made for it.
    struct PutBack {
        StatementText statement;
        int toPickRow = -1;
        int newLine = 0;
    };

    void RefuseScan();
    PutBack PutBackStatement(const std::string& apn, int difference);
    // Whether both lists show the screen's two orders, so that what a pick or a correction
    // did can be shown in them without reading them again.
    bool ListsShowTheOrders() const;
    void ShowPick(int toPickRow, int left, const std::string& pickedLine, const std::string& apn, int picked);
    void ShowCorrection(int pickedRow, int now, const PutBack& putBack, const std::string& apn, int difference);
    // Tells that the scan was not booked, then shows the person why.
    void TellRefused(const std::string& message);
    void Tell(bool booked) const {
        if (scanBooked) scanBooked(booked);
    }

    std::optional<OrderLineOrder> lineOrder_;  // none: the lists are read again after each change
};

// The van stock of the article less everything in "aanvul" orders plus everything in
// "restock" orders, over every customer and status; 0 without a stock row.
int AvailableStock(int apn);
