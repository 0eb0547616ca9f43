// The data module: the one connection DBsales, the named queries with their SQL lines,
// the row lists over them, the master-detail cascades and the store operations.
// One instance per process (DMsales); screens never edit the lists, every change is a
// statement run through DBsQueryTrans, after which the screens reopen what they show.
#pragma once

#include "store/Connection.h"
#include "store/MissingTables.h"
#include "store/NamedQuery.h"
#include "store/RowList.h"

#include <string>

class TDMsales {
public:
    TDMsales();
    TDMsales(const TDMsales&) = delete;
    TDMsales& operator=(const TDMsales&) = delete;

    Connection DBsales;

    NamedQuery DBsQueryMax;
    NamedQuery DBsQueryTrans;
    NamedQuery DBsKlant;
    NamedQuery DBsBestel;
    NamedQuery DBsBestelitems;
    NamedQuery DBsBestelSN;
    NamedQuery DBsDestroy;
    NamedQuery DBsDestroyIt;
    NamedQuery DBsCat;
    NamedQuery DBsSubcat;
    NamedQuery DBsAPNinfo;
    NamedQuery DBsBestelLijst;
    NamedQuery SQLCalc;

    RowList cdsDBsKlant;
    RowList cdsDBsBestel;
    RowList cdsDBsBestelitems;
    RowList cdsDBsBestelSN;
    RowList cdsDBsDestroy;
    RowList cdsDBsDestroyIt;
    RowList cdsDBsCat;
    RowList cdsDBsSubcat;
    RowList cdsDBsAPNinfo;
    RowList cdsDBsBestellijst;

    // The added tables the connected database lacks (the account could not make them).
    MissingTables missingTables;

    // (Re)connects with these values (an empty database: the server only). Failure is
    // reported by the result only, the server's text in DBsales.LastError().
    bool ConnectDatabase(const ConnectionParams& params);

    // Runs DBsQueryMax and reads its field max (null reads as 0); closes it also on failure.
    int ReadQueryMax();
    void ResetQueryMax();
    void ResetQueryTrans();
    // Closes every query of the connection; the lists keep their rows.
    void CloseAllQueries();

    void OpenBestel();
    void CloseBestel();
    void OpenBestelitems();
    void CloseBestelitems();
    void ReopenBestelitems();
    void OpenBestelSN();
    void CloseBestelSN();
    void OpenDestroy();
    void CloseDestroy();
    void OpenDestroyIt();
    void CloseDestroyIt();
    void ReopenDestroyIt();
    void OpenCat();
    void CloseCat();
    void ReopenCat();
    void OpenSubcat();
    void CloseSubcat();
    void ReopenSubcat();
    void OpenAPNinfo();
    void CloseAPNinfo();
    void ReopenAPNinfo();
    // The category, subcategory and article lists leave out the articles already on this
    // customer's open backorder order (sets the customer lines of DBsCat and DBsSubcat).
    void LeaveOutBackorderOf(int customer);
    // The article list of the current category and subcategory, without "ob" articles and
    // without those already on the customer's open backorder order.
    void FilterAPNinfo(int customer);

    // Opens a list whose query has no operation of its own: the query, then the copy.
    static void OpenList(RowList& list);
    // Closes the copy, then the query.
    static void CloseList(RowList& list);

private:
    void WireCascades();

    int backorderCustomer_ = -1;
};

// The process-wide data module, created first at start-up (tests create their own).
extern TDMsales* DMsales;
