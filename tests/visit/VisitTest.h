// The fixture of the visit screens' workflow tests: a store test with a selected
// customer whose four visit orders exist, and readers that render a list without moving
// its cursor (a move would run the cascades).
#pragma once

#include "store/RowList.h"
#include "support/TestDatabase.h"
#include "visit/CustomerSelection.h"

#include <initializer_list>
#include <string>
#include <vector>

// Every row of a result, a cell per field ("<null>" for null), a line per row.
inline std::string RenderRows(const RowData& rows) {
    std::string text;
    for (size_t row = 0; row < rows.RowCount(); ++row) {
        for (size_t column = 0; column < rows.fields.size(); ++column)
            text += rows.IsNull(row, column) ? "<null>|" : std::string(rows.Text(row, column)) + "|";
        text += "\n";
    }
    return text;
}

// Each list with its cursor (or "closed") and its rows.
inline std::string RenderLists(std::initializer_list<const RowList*> lists) {
    std::string text;
    for (const RowList* list : lists)
        text += list->Name() + (list->Active() ? " at " + std::to_string(list->RecNo()) + "\n" : " closed\n") +
                RenderRows(list->Data());
    return text;
}

class VisitTest : public StoreTest {
protected:
    // Adds the customer to the customer list and selects it as the customer list does.
    void SelectNewCustomer(int number, const std::string& name) {
        Exec("insert into klantlijst (klantnummer,achternaam,straatnaam,huisnummer,plaats) values(" +
             std::to_string(number) + ",'" + name + "','Dorpsstraat','1','Utrecht')");
        SearchCustomers(name);
        ASSERT_TRUE(SelectCustomer());
    }
    int OrderOfKind(const std::string& kind) {
        return QueryInt("select bestelnummer from bestelling where status=0 and levorderref='" + kind + "'");
    }
    // The lines of an order as "linenummer|apn|aantal", by line number.
    std::vector<std::string> OrderLines(int order) {
        return QueryRows("select linenummer,apn,aantal from bestelregels where bestelnummer=" + std::to_string(order) +
                         " order by linenummer");
    }
    // One field of every row, in list order.
    static std::vector<std::string> Column(const RowList& list, const std::string& field) {
        std::vector<std::string> values;
        const int column = list.Data().FieldIndex(field);
        for (size_t row = 0; row < list.Data().RowCount(); ++row) values.emplace_back(list.Data().Text(row, column));
        return values;
    }
};
