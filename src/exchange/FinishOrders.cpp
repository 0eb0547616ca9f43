#include "exchange/FinishOrders.h"

#include "base/PersonPort.h"
#include "base/TextFile.h"
#include "context/DayLog.h"
#include "context/Selection.h"
#include "exchange/OrderFiles.h"
#include "store/SalesDM.h"
#include "visit/CustomerSelection.h"
#include "visit/OrderBackup.h"
#include "visit/VisitHistory.h"

#include <string>
#include <vector>

namespace {
void RunStatement(const std::string& statement) {
    TDMsales& dm = *DMsales;
    dm.ResetQueryTrans();
    dm.DBsQueryTrans.Add(statement);
    dm.DBsQueryTrans.ExecSQL();
}

void ReloadOrders() {
    DMsales->CloseBestel();
    DMsales->OpenBestel();
}

// Lines of quantity 0 go; orders left without lines are finished at once and count as
// uploaded, so the upload never looks for a file of theirs.
void ClearEmptyLinesAndOrders(const std::string& customer) {
    RunStatement(
        "Delete from bestelregels where aantal=0 and bestelnummer in (select bestelnummer from bestelling "
        "where status=0 and klantnummer=" +
        customer + ")");
    RunStatement(
        "update bestelling set status=1,datum=now(),uploaddatum=now() where status=0 and klantnummer=" + customer +
        " and (select count(linenummer) from bestelregels where bestelnummer=bestelling.bestelnummer)=0");
    ReloadOrders();
}

// The representative decides about a backorder that still has lines. Returns false when
// the finishing must stop here.
bool DecideBackorder() {
    RowList& orders = DMsales->cdsDBsBestel;
    if (!orders.Locate("levorderref", "backorder")) return true;
    const Answer answer = Person().Ask(
        "Er is nog een backorder voor deze klant. Kies Yes voor opsturen naar het centrale magazijn, kies No voor "
        "weggooien, Cancel voor terug naar Beheer-Inzien.",
        true);
    if (answer == Answer::Cancel) {
        Person().Inform(
            "De andere bestellingen worden nu ook NIET klaar gemeld, eerst moet er een beslissing komen over deze "
            "backorder!");
        return false;
    }
    if (answer == Answer::No && Person().Ask("Weet u zeker dat u de backorder wilt weggooien?", false) == Answer::Yes) {
        RunStatement("update bestelling set status=1,datum=now(),uploaddatum=now() where bestelnummer=" +
                     orders.AsString("bestelnummer"));
        ReloadOrders();
    }
    return true;
}

// Returns the numbers of the orders written. Their folders reach the disk once, after the
// last file.
std::vector<int> WriteFilesOfEveryOrder() {
    FolderFlushes flushes;
    RowList& orders = DMsales->cdsDBsBestel;
    std::vector<int> written;
    for (orders.First(); !orders.Eof(); orders.Next()) {
        WriteOrderFiles();
        written.push_back(orders.AsInteger("bestelnummer"));
    }
    flushes.Flush();
    return written;
}
}  // namespace

bool FinishCustomerOrders() {
    if (Person().Ask("Bestellingen klaar melden voor deze klant?", false) != Answer::Yes) return false;
    const std::string customer = std::to_string(SelectedCustomer);

    ReopenOrderList(SelectedCustomerOpenOrdersCondition());
    WriteOrderBackup("Bestellingen klaar");
    ClearEmptyLinesAndOrders(customer);
    if (!DecideBackorder()) return false;
    const std::vector<int> written = WriteFilesOfEveryOrder();
    {
        // Only now: both files of every order exist before any order counts as finished.
        // The visit enters the history with it, or neither happens.
        Transaction unit(DMsales->DBsales);
        RunStatement("Update bestelling set status=1,datum=now() where status=0 and klantnummer=" + customer);
        const bool recorded = RecordVisit(written);
        unit.Commit();
        if (!recorded)
            AppendDayLog("Bezoek van klant " + customer +
                         " klaar gemeld zonder bezoekgeschiedenis: de database mist de tabellen ervan");
    }

    Person().Inform("Klaar. Sluit af of selecteer een nieuwe klant.");
    ResumeOpenCustomer();
    return true;
}
