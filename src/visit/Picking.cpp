#include "visit/Picking.h"

#include "base/PersonPort.h"
#include "context/GuardedStatements.h"
#include "context/Selection.h"
#include "store/SalesDM.h"
#include "visit/CustomerSelection.h"
#include "visit/OrderLines.h"
#include "visit/QuantityDialog.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {
constexpr size_t kShortCodeLength = 14;
constexpr size_t kApnDigits = 6;
constexpr size_t kEanStart = 3;
constexpr size_t kEanDigits = 13;
constexpr size_t kEanColumnLength = 16;

// The value of a text made of decimal digits only.
std::optional<long long> DigitsValue(const std::string& text) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string ApnText(int apn) { return std::to_string(apn); }
}  // namespace

void TPicking::FormShow() {
    TDMsales& dm = *DMsales;
    title = "ZIVOSales // Verzamelen - " + SelectedCustomerText;
    LocateVisitOrder("backorder");
    ToPickOrderNumber = dm.cdsDBsBestel.AsString("bestelnummer");
    dm.CloseDestroy();
    dm.CloseBestel();
    dm.DBsDestroy.SetLine(7, "where bestelnummer=" + ToPickOrderNumber);
    dm.OpenDestroy();
    dm.OpenBestel();
    LocateVisitOrder("aanvul");
    PickedOrderNumber = dm.cdsDBsBestel.AsString("bestelnummer");
    PageControlVerzamelgridsChange(PickingTab::ToPick);
    quantity = 1;
    scanText.clear();
    focus = FocusRequest::ScanField;
}

// A numeric comparison of the char column cannot use its index. The texts whose value is
// the number are its digits with up to the column's width in leading zeros, so the
// lookup lists exactly those.
int ApnOfEan(long long ean) {
    TDMsales& dm = *DMsales;
    dm.CloseAPNinfo();
    dm.DBsAPNinfo.ClearParams();
    std::string condition = "where ean in (";
    int index = 0;
    for (std::string digits = std::to_string(ean); digits.size() <= kEanColumnLength; digits.insert(0, "0")) {
        const std::string name = "ean" + std::to_string(index++);
        condition += (index > 1 ? ",:" : ":") + name;
        dm.DBsAPNinfo.SetParam(name, SqlValue::Str(digits));
    }
    dm.DBsAPNinfo.SetLine(7, condition + ")");
    dm.OpenAPNinfo();
    const int apn = dm.cdsDBsAPNinfo.IsEmpty() ? 0 : dm.cdsDBsAPNinfo.AsInteger("APN");
    dm.CloseAPNinfo();
    return apn;
}

std::optional<int> TPicking::ApnFromScan() {
    if (scanText.size() <= kShortCodeLength) {
        const std::string digits = scanText.substr(0, kApnDigits);
        if (const auto apn = DigitsValue(digits)) return static_cast<int>(*apn);
        TellRefused("De gescande code is geen artikelnummer: '" + digits + "' is geen geheel getal.");
        return std::nullopt;
    }
    const std::string digits = scanText.substr(kEanStart, kEanDigits);
    if (const auto ean = DigitsValue(digits)) return ApnOfEan(*ean);
    TellRefused("De gescande code bevat geen EAN: '" + digits + "' is geen getal.");
    return std::nullopt;
}

int AvailableStock(int apn) {
    NamedQuery& calc = DMsales->SQLCalc;
    calc.Close();
    calc.Clear();
    calc.Add("select convert( (select ifnull(aantal,0) from voorraad where apn=assortiment.APN) - ");
    calc.Add("(select ifnull(sum(aantal),0) from bestelregels where apn=assortiment.APN and bestelnummer in "
             "(select bestelnummer from bestelling where levorderref='aanvul')) + ");
    calc.Add("(select ifnull(sum(aantal),0) from bestelregels where apn=assortiment.APN and bestelnummer in "
             "(select bestelnummer from bestelling where levorderref='restock')) ");
    calc.Add(",signed) as 'clc' from assortiment where apn=" + ApnText(apn));
    calc.Open();
    const RowData result = calc.TakeResult();
    calc.Close();
    const int column = result.FieldIndex("clc");
    if (column < 0 || result.RowCount() == 0 || result.IsNull(0, column)) return 0;
    return std::stoi(std::string(result.Text(0, column)));
}

std::optional<int> TPicking::CheckScannedArticle(bool scanMode) {
    if (scanText.size() > kBatchCodeLength) {
        TellRefused("De gescande code is langer dan " + std::to_string(kBatchCodeLength) +
                    " tekens en kan niet als batchcode bewaard worden.");
        focus = FocusRequest::ScanField;
        return std::nullopt;
    }
    const std::optional<int> apn = ApnFromScan();
    if (!apn) {
        focus = FocusRequest::ScanField;
        return std::nullopt;
    }
    RowList& toPick = DMsales->cdsDBsDestroyIt;
    if (!toPick.Locate("apn", ApnText(*apn))) {
        TellRefused("Dit product (APN " + ApnText(*apn) + ") moest niet meer gepakt worden.");
        RefuseScan();
        return std::nullopt;
    }
    const int outstanding = toPick.AsInteger("aantal");
    if (scanMode) quantity = outstanding;
    if (outstanding < quantity) {
        TellRefused("Van dit product (APN " + ApnText(*apn) + ") moesten er maar " + std::to_string(outstanding) +
                    " gepakt worden.");
        quantity = outstanding;
        focus = FocusRequest::QuantityField;
        return std::nullopt;
    }
    if (!scanMode) return apn;

    const int available = AvailableStock(*apn);
    if (available < quantity) {
        Tell(false);
        const Answer answer = Person().Ask("Van dit product (APN " + ApnText(*apn) + ") zijn er maar " +
                                               std::to_string(available) +
                                               " op voorraad. Toch doorgaan met uitleveren (zelf juiste aantal "
                                               "invullen)?",
                                           false);
        if (answer != Answer::Yes) {
            RefuseScan();
            return std::nullopt;
        }
        quantity = available;
    } else {
        Tell(true);
    }
    focus = FocusRequest::QuantityField;
    return apn;
}

void TPicking::TellRefused(const std::string& message) {
    Tell(false);
    Person().Inform(message);
}

void TPicking::RefuseScan() {
    quantity = 1;
    focus = FocusRequest::ScanField;
}

void TPicking::RecordPick() {
    const std::optional<int> apn = CheckScannedArticle(false);
    if (!apn) return;
    if (quantity < 0) {
        TellRefused("Een aantal kleiner dan 0 kan niet");
        focus = FocusRequest::QuantityField;
        return;
    }
    TDMsales& dm = *DMsales;
    const RowList& toPick = dm.cdsDBsDestroyIt;
    const std::string toPickLine = toPick.AsString("linenummer");
    const int outstanding = toPick.AsInteger("aantal");
    // Read before anything is written: a failing read must not leave the to-pick line
    // reduced without its picked line.
    const std::string pickedLine = std::to_string(NextLineNumber(PickedOrderNumber));

    dm.ResetQueryTrans();
    dm.DBsQueryTrans.Add(quantity < outstanding ? "update bestelregels set aantal=" + std::to_string(outstanding - quantity)
                                                : std::string("delete from bestelregels "));
    dm.DBsQueryTrans.Add(" where bestelnummer=" + ToPickOrderNumber + " and linenummer=" + toPickLine);
    bool written = ExecQueryTransGuarded(dm);

    dm.ResetQueryTrans();
    dm.DBsQueryTrans.Add("insert into bestelregels values(" + PickedOrderNumber + "," + pickedLine + "," +
                         ApnText(*apn) + "," + std::to_string(quantity) + ")");
    written = ExecQueryTransGuarded(dm) && written;

    dm.ResetQueryTrans();
    dm.DBsQueryTrans.Add("insert into bestelserienrs values(" + PickedOrderNumber + "," + pickedLine + "," +
                         ApnText(*apn) + ",:serienummer)");
    dm.DBsQueryTrans.SetParam("serienummer", SqlValue::Str(scanText));
    written = ExecQueryTransGuarded(dm) && written;

    dm.ReopenDestroyIt();
    dm.ReopenBestelitems();
    scanText.clear();
    quantity = 1;
    focus = FocusRequest::ScanField;
    Tell(written);
}

void TPicking::ChangePickedLineQuantity() {
    TDMsales& dm = *DMsales;
    RowList& picked = dm.cdsDBsBestelitems;
    if (picked.IsEmpty()) return;
    const std::string apn = picked.AsString("apn");
    const int old = picked.AsInteger("aantal");
    if (EditLineQuantity(picked, " uit aanvul-bestelling") != 1) return;
    PutBackOnToPickList(apn, old - QuantityDialog.quantity);
    dm.ReopenBestelitems();
    picked.Locate("apn", apn);
    dm.ReopenDestroyIt();
    dm.cdsDBsDestroyIt.Locate("apn", apn);
}

// A to-pick line of the article takes the difference; an article that was picked
// completely gets a new to-pick line with it.
void TPicking::PutBackOnToPickList(const std::string& apn, int difference) {
    TDMsales& dm = *DMsales;
    RowList& toPick = dm.cdsDBsDestroyIt;
    if (toPick.Locate("apn", apn)) {
        dm.ResetQueryTrans();
        dm.DBsQueryTrans.Add("update bestelregels set aantal= aantal+ " + std::to_string(difference));
        dm.DBsQueryTrans.Add(" where bestelnummer=" + ToPickOrderNumber + " and linenummer=" +
                             toPick.AsString("linenummer"));
    } else {
        const int line = NextLineNumber(ToPickOrderNumber);
        dm.ResetQueryTrans();
        dm.DBsQueryTrans.Add("insert into bestelregels values(" + ToPickOrderNumber + "," + std::to_string(line) +
                             "," + apn + "," + std::to_string(difference) + ")");
    }
    ExecQueryTransGuarded(dm);
}

void TPicking::PageControlVerzamelgridsChange(PickingTab shown) {
    tab = shown;
    okEnabled = shown == PickingTab::ToPick;
    editEnabled = shown == PickingTab::Picked;
}
