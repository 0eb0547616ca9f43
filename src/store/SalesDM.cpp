/*
 * Builds the sales data module: each named query gets its SQL as a vector of lines on the one
 * connection DBsales, and each row list takes a snapshot of one query. Master links and cascade
 * handlers keep detail lists in step with the current row of their master. Opening or moving a
 * master closes its detail in the before-handler and opens it again in the after-handler. This
 * keeps three chains in step: order, items and serial numbers; destroy orders and their items;
 * categories, subcategories and articles. LeaveOutBackorderOf and FilterAPNinfo replace single SQL
 * lines by index, so those indexes must match the line functions below.
 */
#include "store/SalesDM.h"

#include "base/Errors.h"
#include "base/WholeNumber.h"

#include <cstdlib>

// Null until start-up assigns it; code that reaches the module through it, such as the schema
// functions, needs it set first.
TDMsales* DMsales = nullptr;

namespace {
// The statements' lines stand one per line, as they are numbered.
// clang-format off
std::vector<std::string> KlantLines() {
    // The pattern '%%' matches every non-null surname, so the list holds all customers, ordered by
    // surname.
    return {"select ",
            "klantnummer,achternaam,",
            "voorvoegsel,voornaam,",
            "straatnaam,huisnummer,adresinfo,",
            "postcode,plaats,land,",
            "tel1,tel2,fax,email,",
            "contactpersoon",
            "from klantlijst",
            "where achternaam like '%%'",
            "order by achternaam"};
}

std::vector<std::string> BestelLines() {
    return {"select",
            "bestelnummer,",
            "klantnummer,",
            "datum,status,uploaddatum,",
            "klantorderreferentie,",
            "levorderref",
            "from bestelling",
            "where klantnummer=325",
            "order by levorderref"};
}

// The constructor makes cdsDBsBestel this query's master, the source of :bestelnummer; the two
// subselects fetch each article's category and subcategory so the lines can be sorted by them.
std::vector<std::string> BestelitemsLines() {
    return {"select",
            "bestelnummer,linenummer,aantal,",
            "apn,(select omschrijving from assortiment where assortiment.apn=bestelregels.apn) as 'omschr',",
            "(select cat from assortiment where assortiment.apn=bestelregels.apn) as 'cat',"
            "(select subcat from assortiment where assortiment.apn=bestelregels.apn) as 'subcat'",
            "from bestelregels",
            "where bestelnummer=:bestelnummer",
            "order by cat,subcat,omschr,linenummer"};
}

// Both parameters come from the master cdsDBsBestelitems, so the rows are the serial numbers of
// one order line.
std::vector<std::string> BestelSNLines() {
    return {"select",
            "bestelnummer,linenummer,",
            "APN,serienummer",
            "from bestelserienrs",
            "where bestelnummer=:bestelnummer and linenummer=:linenummer",
            "order by APN,serienummer"};
}

std::vector<std::string> DestroyLines() {
    return {"select",
            "bestelnummer,",
            "klantnummer,",
            "datum,status,",
            "klantorderreferentie,",
            "levorderref",
            "from bestelling",
            "where klantnummer=522",
            "order by bestelnummer"};
}

// Works like BestelitemsLines, but under the master cdsDBsDestroy, and it leaves out lines whose
// quantity is 0.
std::vector<std::string> DestroyItLines() {
    return {"select ",
            "bestelnummer,linenummer,aantal,",
            "apn,(select omschrijving from assortiment where apn=bestelregels.apn) as 'omschr',",
            "(select cat from assortiment where assortiment.apn=bestelregels.apn) as 'cat',"
            "(select subcat from assortiment where assortiment.apn=bestelregels.apn) as 'subcat'",
            "from bestelregels",
            "where bestelnummer=:bestelnummer and aantal<>0",
            "order by cat,subcat,omschr,linenummer"};
}

// Element 5 is the customer clause that LeaveOutBackorderOf replaces; customer 42 gives " and
// klantnummer=42))", which keeps both closing brackets.
std::vector<std::string> CatLines() {
    return {"select ",
            "distinct cat",
            "from assortiment",
            "where apn not in (select distinct apn from bestelregels where bestelnummer in",
            " (select bestelnummer from bestelling where levorderref='backorder' AND status=0",
            " and klantnummer=1))",
            "order by cat"};
}

// The same customer clause sits at element 6, because the extra "where cat=:cat" line shifts it
// down by one; :cat comes from the master cdsDBsCat.
std::vector<std::string> SubcatLines() {
    return {"select ",
            "distinct subcat",
            "from assortiment",
            "where cat=:cat",
            "and apn not in (select distinct apn from bestelregels where bestelnummer in",
            " (select bestelnummer from bestelling where levorderref='backorder'  AND status=0",
            " and klantnummer=1))",
            "order by subcat"};
}

// Element 7, "where APN>0", is the line FilterAPNinfo replaces; ifnull gives a stock of 0 to
// articles without a voorraad row.
std::vector<std::string> APNinfoLines() {
    return {"select ",
            "APN,omschrijving,",
            "vendorpartnr,EAN,",
            "merk,",
            "cat,subcat,",
            "ifnull((select aantal from voorraad where apn=assortiment.APN),0) as 'voorraad'",
            "from assortiment",
            "where APN>0",
            "order by cat,subcat,omschrijving"};
}

std::vector<std::string> BestelLijstLines() {
    return {"select",
            "bestelnummer,",
            "klantnummer,",
            "(select achternaam from klantlijst where klantnummer=bestelling.klantnummer) as klnaam,",
            "(select plaats from klantlijst where klantnummer=bestelling.klantnummer) as klplaats,",
            "datum,status,",
            "ifnull(uploaddatum,'2000-01-01') as upload,",
            "klantorderreferentie,",
            "levorderref",
            "from bestelling",
            "where klantnummer>0",
            "order by klantnummer,levorderref"};
}
// clang-format on
}  // namespace

// Members are built in their declaration order in the header: DBsales first, then the queries,
// then the lists. So each reference passed here names an object that is already constructed.
TDMsales::TDMsales()
    : DBsQueryMax(DBsales, "DBsQueryMax", {"select max(bestelnummer) as 'max' from bestelling"}),
      DBsQueryTrans(DBsales, "DBsQueryTrans", {"select max(klantnummer) as 'max' from klanten"}),
      DBsKlant(DBsales, "DBsKlant", KlantLines()),
      DBsBestel(DBsales, "DBsBestel", BestelLines()),
      DBsBestelitems(DBsales, "DBsBestelitems", BestelitemsLines()),
      DBsBestelSN(DBsales, "DBsBestelSN", BestelSNLines()),
      DBsDestroy(DBsales, "DBsDestroy", DestroyLines()),
      DBsDestroyIt(DBsales, "DBsDestroyIt", DestroyItLines()),
      DBsCat(DBsales, "DBsCat", CatLines()),
      DBsSubcat(DBsales, "DBsSubcat", SubcatLines()),
      DBsAPNinfo(DBsales, "DBsAPNinfo", APNinfoLines()),
      DBsBestelLijst(DBsales, "DBsBestelLijst", BestelLijstLines()),
      SQLCalc(DBsales, "SQLCalc", {"select ifnull(aantal,0) as 'clc' from voorraad where apn=511"}),
      cdsDBsKlant("cdsDBsKlant", DBsKlant),
      cdsDBsBestel("cdsDBsBestel", DBsBestel),
      cdsDBsBestelitems("cdsDBsBestelitems", DBsBestelitems),
      cdsDBsBestelSN("cdsDBsBestelSN", DBsBestelSN),
      cdsDBsDestroy("cdsDBsDestroy", DBsDestroy),
      cdsDBsDestroyIt("cdsDBsDestroyIt", DBsDestroyIt),
      cdsDBsCat("cdsDBsCat", DBsCat),
      cdsDBsSubcat("cdsDBsSubcat", DBsSubcat),
      cdsDBsAPNinfo("cdsDBsAPNinfo", DBsAPNinfo),
      cdsDBsBestellijst("cdsDBsBestellijst", DBsBestelLijst) {
    // The article list has no master; FilterAPNinfo binds its parameters itself.
    DBsBestelitems.SetMaster(&cdsDBsBestel);
    DBsBestelSN.SetMaster(&cdsDBsBestelitems);
    DBsDestroyIt.SetMaster(&cdsDBsDestroy);
    DBsSubcat.SetMaster(&cdsDBsCat);
    WireCascades();
}

void TDMsales::WireCascades() {
    // When a master opens with rows, AfterOpen and then AfterMove both run, so the detail's open
    // operation is called twice. On the second call the list is already open and its own Open does
    // nothing. When a master is empty, only AfterOpen runs, and the detail's empty-master guard
    // returns.
    auto wire = [](RowList& master, std::function<void()> closeDetail, std::function<void()> openDetail) {
        master.BeforeOpen = closeDetail;
        master.BeforeMove = closeDetail;
        master.AfterOpen = openDetail;
        master.AfterMove = openDetail;
    };
    // clang-format off
    wire(cdsDBsBestel, [this] { CloseBestelitems(); }, [this] { OpenBestelitems(); });
    wire(cdsDBsBestelitems, [this] { CloseBestelSN(); }, [this] { OpenBestelSN(); });
    wire(cdsDBsDestroy, [this] { CloseDestroyIt(); }, [this] { OpenDestroyIt(); });
    wire(cdsDBsCat, [this] { CloseSubcat(); }, [this] { OpenSubcat(); });
    // Opening the subcategories runs both after-handlers: the articles are read once.
    wire(cdsDBsSubcat, [this] { CloseAPNinfo(); }, [this] {
        if (!cdsDBsAPNinfo.Active()) FilterAPNinfo(backorderCustomer_);
    });
    // clang-format on
}

bool TDMsales::ConnectDatabase(const ConnectionParams& params) {
    // Disconnecting first lets this call also serve to reconnect with new values.
    DBsales.Disconnect();
    return DBsales.Connect(params);
}

int TDMsales::ReadQueryMax() {
    // The guard closes the query on every way out, including when Open or TakeResult throws.
    struct CloseOnExit {
        NamedQuery& query;
        ~CloseOnExit() { query.Close(); }
    } closer{DBsQueryMax};
    DBsQueryMax.Open();
    RowData data = DBsQueryMax.TakeResult();
    int column = data.FieldIndex("max");
    // A missing column, no row, or a null max all read as 0; a max over an empty bestelling table
    // gives a null.
    if (column < 0 || data.RowCount() == 0 || data.IsNull(0, column)) return 0;
    return static_cast<int>(LeadingWholeNumber(data.Text(0, column)));
}

void TDMsales::ResetQueryMax() {
    DBsQueryMax.Close();
    DBsQueryMax.Clear();
}

void TDMsales::ResetQueryTrans() {
    // Clearing the lines and parameters leaves DBsQueryTrans empty. RunCreationScript builds each
    // statement from that state by adding lines.
    DBsQueryTrans.Close();
    DBsQueryTrans.Clear();
    DBsQueryTrans.ClearParams();
}

void TDMsales::CloseAllQueries() {
    for (NamedQuery* query : {&DBsQueryMax, &DBsQueryTrans, &DBsKlant, &DBsBestel, &DBsBestelitems, &DBsBestelSN,
                              &DBsDestroy, &DBsDestroyIt, &DBsCat, &DBsSubcat, &DBsAPNinfo, &DBsBestelLijst, &SQLCalc})
        query->Close();
}

void TDMsales::OpenList(RowList& list) {
    // The query is opened before the list so that the list's Open finds rows to take; the list's
    // BeforeOpen handler therefore runs with the query already open.
    list.Query().Open();
    list.Open();
}

void TDMsales::CloseList(RowList& list) {
    list.Close();
    list.Query().Close();
}

void TDMsales::OpenBestel() { OpenList(cdsDBsBestel); }
void TDMsales::CloseBestel() { CloseList(cdsDBsBestel); }

void TDMsales::OpenBestelitems() {
    // A closed master also counts as empty, because RecordCount is 0 when the list is not active.
    // The detail then stays closed, and reading it throws DatabaseError.
    if (cdsDBsBestel.IsEmpty()) return;
    OpenList(cdsDBsBestelitems);
}
void TDMsales::CloseBestelitems() { CloseList(cdsDBsBestelitems); }
void TDMsales::ReopenBestelitems() {
    CloseBestelitems();
    OpenBestelitems();
}

void TDMsales::OpenBestelSN() {
    if (cdsDBsBestelitems.IsEmpty()) return;
    OpenList(cdsDBsBestelSN);
}
void TDMsales::CloseBestelSN() { CloseList(cdsDBsBestelSN); }

void TDMsales::OpenDestroy() { OpenList(cdsDBsDestroy); }
void TDMsales::CloseDestroy() { CloseList(cdsDBsDestroy); }

void TDMsales::OpenDestroyIt() { OpenList(cdsDBsDestroyIt); }
void TDMsales::CloseDestroyIt() { CloseList(cdsDBsDestroyIt); }
void TDMsales::ReopenDestroyIt() {
    CloseDestroyIt();
    OpenDestroyIt();
}

void TDMsales::OpenCat() { OpenList(cdsDBsCat); }
void TDMsales::CloseCat() { CloseList(cdsDBsCat); }
void TDMsales::ReopenCat() {
    CloseCat();
    OpenCat();
}

void TDMsales::OpenSubcat() {
    if (cdsDBsCat.IsEmpty()) return;
    OpenList(cdsDBsSubcat);
}
void TDMsales::CloseSubcat() { CloseList(cdsDBsSubcat); }
void TDMsales::ReopenSubcat() {
    CloseSubcat();
    OpenSubcat();
}

void TDMsales::OpenAPNinfo() { OpenList(cdsDBsAPNinfo); }
void TDMsales::CloseAPNinfo() { CloseList(cdsDBsAPNinfo); }
void TDMsales::ReopenAPNinfo() {
    CloseAPNinfo();
    OpenAPNinfo();
}

void TDMsales::LeaveOutBackorderOf(int customer) {
    // The customer is kept for the subcategory after-handler, which passes it to FilterAPNinfo.
    // The rewritten lines take effect only when the category and subcategory lists are opened
    // again, because their snapshots do not change until then.
    backorderCustomer_ = customer;
    const std::string customerLine = " and klantnummer=" + std::to_string(customer) + "))";
    DBsCat.SetLine(5, customerLine);
    DBsSubcat.SetLine(6, customerLine);
}

void TDMsales::FilterAPNinfo(int customer) {
    // Returns without touching the article list when there is no subcategory row; in the cascade,
    // the subcategory's before-handler has already closed that list.
    if (cdsDBsSubcat.IsEmpty()) return;
    CloseAPNinfo();
    DBsAPNinfo.ClearParams();
    // The customer number is written into the text, while category and subcategory are bound as
    // parameters. "tag is null" is needed because tag<>'ob' is not true for a null tag, so those
    // articles would otherwise be dropped.
    DBsAPNinfo.SetLine(7,
                       "where cat=:cat and subcat=:subcat"
                       " and APN not in (select apn from bestelregels where bestelnummer in"
                       " (select bestelnummer from bestelling where levorderref='backorder' and status=0"
                       " and klantnummer=" +
                           std::to_string(customer) +
                           "))"
                           " and (tag is null or tag<>'ob')");
    // AsValue binds a number for number fields and text otherwise, and null when the list has no
    // current row.
    DBsAPNinfo.SetParam("cat", cdsDBsCat.AsValue("cat"));
    DBsAPNinfo.SetParam("subcat", cdsDBsSubcat.AsValue("subcat"));
    // Later calls to ReopenAPNinfo read with this line and these parameters until they are set
    // again.
    OpenAPNinfo();
}
