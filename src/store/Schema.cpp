#include "store/Schema.h"

#include "base/Errors.h"
#include "store/SalesDM.h"

#include <algorithm>

const std::vector<std::string> MemoCreateTabels = {
    "CREATE TABLE IF NOT EXISTS `assortiment` (",
    "  `APN` int(11) NOT NULL,",
    "  `vendorpartnr` char(30) DEFAULT '0',",
    "  `omschrijving` char(254) DEFAULT '0',",
    "  `merk` char(254) DEFAULT '0',",
    "  `cat` char(254) DEFAULT '0',",
    "  `subcat` char(254) DEFAULT '0',",
    "  `ean` char(16) DEFAULT NULL,",
    "  `tag` char(2) DEFAULT '00',",
    "  UNIQUE KEY `APNindex` (`APN`),",
    "  KEY `merkindex` (`merk`(10)),",
    "  KEY `catindex` (`cat`(10))",
    ") DEFAULT CHARSET=latin1;",
    "GO",
    "CREATE TABLE IF NOT EXISTS `voorraad` (",
    "  `APN` int(11) NOT NULL,",
    "  `aantal` int(11) NOT NULL DEFAULT '0',",
    "  UNIQUE KEY `VrdAPNindex` (`APN`)",
    ") DEFAULT CHARSET=latin1;",
    "GO",
    "CREATE TABLE IF NOT EXISTS `klantlijst` (",
    "  `klantnummer` int(3) NOT NULL DEFAULT '0',",
    "  `achternaam` varchar(100) NOT NULL,",
    "  `voorvoegsel` varchar(15) DEFAULT '0',",
    "  `voornaam` varchar(35) DEFAULT '0',",
    "  `straatnaam` varchar(75) DEFAULT '0',",
    "  `huisnummer` varchar(10) DEFAULT '0',",
    "  `adresinfo` varchar(75) DEFAULT '0',",
    "  `plaats` varchar(35) DEFAULT '0',",
    "  `postcode` varchar(10) DEFAULT '0',",
    "  `land` varchar(35) DEFAULT '0',",
    "  `tel1` varchar(20) DEFAULT '0',",
    "  `tel2` varchar(20) DEFAULT '0',",
    "  `fax` varchar(20) DEFAULT '0',",
    "  `email` varchar(75) DEFAULT '0',",
    "  `contactpersoon` varchar(255) DEFAULT '0',",
    "  UNIQUE KEY `klantnummer` (`klantnummer`)",
    ") DEFAULT CHARSET=latin1;",
    "GO",
    "CREATE TABLE IF NOT EXISTS `bestelling` (",
    "  `bestelnummer` int(10) NOT NULL AUTO_INCREMENT,",
    "  `klantnummer` int(10) NOT NULL,",
    "  `datum` datetime DEFAULT NULL,",
    "  `status` int(11) DEFAULT NULL,",
    "  `klantorderreferentie` varchar(50) DEFAULT NULL,",
    "  `levorderref` varchar(15) DEFAULT NULL,",
    "  `uploaddatum` datetime DEFAULT NULL,",
    "  PRIMARY KEY (`bestelnummer`)",
    ") DEFAULT CHARSET=latin1;",
    "GO",
    "CREATE TABLE IF NOT EXISTS `bestelregels` (",
    "  `bestelnummer` int(10) NOT NULL DEFAULT '0',",
    "  `linenummer` int(10) NOT NULL,",
    "  `APN` int(11) NOT NULL,",
    "  `aantal` int(10) NOT NULL DEFAULT '0'",
    ") DEFAULT CHARSET=latin1;",
    "GO",
    "CREATE TABLE IF NOT EXISTS `bestelserienrs` (",
    "  `bestelnummer` int(10) NOT NULL,",
    "  `linenummer` int(10) NOT NULL,",
    "  `APN` int(11) NOT NULL,",
    "  `serienummer` varchar(50) NOT NULL",
    ") DEFAULT CHARSET=latin1;",
    "GO",
};

const std::vector<std::string> kAddedTables = {
    "CREATE TABLE IF NOT EXISTS `dagtelling` ("
    "  `APN` int(11) NOT NULL,"
    "  `aantal` int(11) NOT NULL DEFAULT '0',"
    "  `gescand` datetime DEFAULT NULL,"
    "  PRIMARY KEY (`APN`)"
    ") DEFAULT CHARSET=latin1",
    // The load check's count, as the day close's.
    "CREATE TABLE IF NOT EXISTS `laadtelling` ("
    "  `APN` int(11) NOT NULL,"
    "  `aantal` int(11) NOT NULL DEFAULT '0',"
    "  `gescand` datetime DEFAULT NULL,"
    "  PRIMARY KEY (`APN`)"
    ") DEFAULT CHARSET=latin1",
    // The load check saved on a day, with its figures at that moment.
    "CREATE TABLE IF NOT EXISTS `laadcontrole` ("
    "  `dag` date NOT NULL,"
    "  `opgeslagen` datetime NOT NULL,"
    "  `regels` int(11) NOT NULL,"
    "  `stuks` int(11) NOT NULL,"
    "  `tekort` int(11) NOT NULL,"
    "  `teveel` int(11) NOT NULL,"
    "  PRIMARY KEY (`dag`)"
    ") DEFAULT CHARSET=latin1",
    // A finished visit's orders: those of one customer finished together, sharing their
    // finishing moment `datum`.
    "CREATE TABLE IF NOT EXISTS `bezoekbestelling` ("
    "  `klantnummer` int(10) NOT NULL,"
    "  `datum` datetime NOT NULL,"
    "  `bestelnummer` int(10) NOT NULL,"
    "  `levorderref` varchar(15) DEFAULT NULL,"
    "  PRIMARY KEY (`klantnummer`,`datum`,`bestelnummer`),"
    "  KEY `bezoekdatum` (`datum`)"
    ") DEFAULT CHARSET=latin1",
    // Per article of a finished visit: the pieces delivered and taken back at 50 % and 100 %.
    "CREATE TABLE IF NOT EXISTS `bezoekartikel` ("
    "  `klantnummer` int(10) NOT NULL,"
    "  `datum` datetime NOT NULL,"
    "  `APN` int(11) NOT NULL,"
    "  `aanvul` int(11) NOT NULL DEFAULT '0',"
    "  `destroy` int(11) NOT NULL DEFAULT '0',"
    "  `restock` int(11) NOT NULL DEFAULT '0',"
    "  PRIMARY KEY (`klantnummer`,`datum`,`APN`),"
    "  KEY `bezoekdatum` (`datum`)"
    ") DEFAULT CHARSET=latin1",
    // The representative's order of the shops of a weekday (1 is Monday).
    "CREATE TABLE IF NOT EXISTS `routevolgorde` ("
    "  `weekdag` int(11) NOT NULL,"
    "  `klantnummer` int(10) NOT NULL,"
    "  `positie` int(11) NOT NULL,"
    "  PRIMARY KEY (`weekdag`,`klantnummer`)"
    ") DEFAULT CHARSET=latin1",
    // A day's shops added by hand to the route, and why a shop was not visited that day.
    "CREATE TABLE IF NOT EXISTS `routedag` ("
    "  `datum` date NOT NULL,"
    "  `klantnummer` int(10) NOT NULL,"
    "  `toegevoegd` int(11) NOT NULL DEFAULT '0',"
    "  `reden` varchar(30) DEFAULT NULL,"
    "  PRIMARY KEY (`datum`,`klantnummer`)"
    ") DEFAULT CHARSET=latin1",
    // The codes of the load check's count that counted nothing, with why and how often,
    // in the order they were first scanned.
    "CREATE TABLE IF NOT EXISTS `laadonbekend` ("
    "  `volgnummer` int(11) NOT NULL AUTO_INCREMENT,"
    "  `code` varchar(255) NOT NULL,"
    "  `reden` varchar(255) NOT NULL,"
    "  `keer` int(11) NOT NULL DEFAULT '1',"
    "  `gescand` datetime NOT NULL,"
    "  PRIMARY KEY (`volgnummer`),"
    "  UNIQUE KEY `code` (`code`)"
    ") DEFAULT CHARSET=latin1",
    // Articles the representative set to 0 on a replenishment list (its backorder order).
    "CREATE TABLE IF NOT EXISTS `aanvulnul` ("
    "  `bestelnummer` int(10) NOT NULL,"
    "  `APN` int(11) NOT NULL,"
    "  PRIMARY KEY (`bestelnummer`,`APN`)"
    ") DEFAULT CHARSET=latin1",
    // Lines of a replenishment list that the suggestion cut to what the van held.
    "CREATE TABLE IF NOT EXISTS `aanvulkort` ("
    "  `bestelnummer` int(10) NOT NULL,"
    "  `APN` int(11) NOT NULL,"
    "  PRIMARY KEY (`bestelnummer`,`APN`)"
    ") DEFAULT CHARSET=latin1",
    // The outbox's mails: each with its message file in bestel/uitgaand, the Message-ID fixed
    // when it was queued, its state (wacht, bezig, data, onbekend, geweigerd, verstuurd), the
    // attempts and the server's last reply; document names what it carries (a delivery note).
    "CREATE TABLE IF NOT EXISTS `uitgaandemail` ("
    "  `mailnummer` int(10) NOT NULL AUTO_INCREMENT,"
    "  `messageid` varchar(200) NOT NULL,"
    "  `bestand` varchar(100) NOT NULL,"
    "  `document` varchar(255) DEFAULT NULL,"
    "  `van` varchar(254) NOT NULL,"
    "  `aan` varchar(254) NOT NULL,"
    "  `onderwerp` varchar(255) NOT NULL,"
    "  `status` varchar(10) NOT NULL DEFAULT 'wacht',"
    "  `pogingen` int(11) NOT NULL DEFAULT '0',"
    "  `laatstepoging` datetime DEFAULT NULL,"
    "  `antwoord` varchar(1000) DEFAULT NULL,"
    "  `aangemaakt` datetime NOT NULL,"
    "  `verstuurd` datetime DEFAULT NULL,"
    "  PRIMARY KEY (`mailnummer`),"
    "  KEY `uitgaandstatus` (`status`),"
    "  KEY `uitgaanddocument` (`document`(100))"
    ") DEFAULT CHARSET=latin1",
};

namespace {
struct LookupIndex {
    const char* table;
    const char* name;
    std::vector<std::string> columns;
};

const std::vector<LookupIndex> kLookupIndexes = {
    {"assortiment", "zivo_ean", {"ean"}},
    {"bestelregels", "zivo_bestelnummer", {"bestelnummer", "linenummer"}},
    {"bestelregels", "zivo_apn", {"APN"}},
    {"bestelserienrs", "zivo_bestelnummer", {"bestelnummer", "linenummer"}},
    {"bestelling", "zivo_status_klant", {"status", "klantnummer"}},
    // The replenishment screen's categories, subcategories and articles read from it alone.
    {"assortiment", "zivo_cat_subcat", {"cat", "subcat", "APN"}},
};

// The names here are our own constants, so they are written into the text. (The
// information_schema tables are read with plain statements: a prepared statement over
// them has been seen to crash the server while another session dropped a database.)
bool HasColumns(Connection& db, const LookupIndex& index) {
    for (const auto& column : index.columns) {
        RowData found = db.Query(
            "select 1 from information_schema.columns where table_schema=database()"
            " and table_name='" +
            std::string(index.table) + "' and column_name='" + column + "'");
        if (found.RowCount() == 0) return false;
    }
    return true;
}

// True when some index of the table already starts with these columns, in this order.
bool IsCovered(Connection& db, const LookupIndex& index) {
    std::string wanted;
    for (const auto& column : index.columns) wanted += (wanted.empty() ? "" : ",") + column;
    RowData found = db.Query(
        "select 1 from information_schema.statistics where table_schema=database() and table_name='" +
        std::string(index.table) + "' group by index_name having lower(substring_index(group_concat(column_name" +
        " order by seq_in_index),',', " + std::to_string(index.columns.size()) + "))=lower('" + wanted + "')");
    return found.RowCount() > 0;
}
}  // namespace

std::string QuoteIdentifier(const std::string& name) {
    std::string quoted = "`";
    for (char c : name) {
        quoted += c;
        if (c == '`') quoted += '`';
    }
    return quoted + "`";
}

void AddLookupIndexes() {
    Connection& db = DMsales->DBsales;
    for (const auto& index : kLookupIndexes) {
        if (!HasColumns(db, index) || IsCovered(db, index)) continue;
        std::string columns;
        for (const auto& column : index.columns) columns += (columns.empty() ? "" : ",") + QuoteIdentifier(column);
        db.Execute("create index " + QuoteIdentifier(index.name) + " on " + QuoteIdentifier(index.table) + " (" +
                   columns + ")");
    }
}

std::string AddedTableName(const std::string& statement) {
    const size_t open = statement.find('`');
    return statement.substr(open + 1, statement.find('`', open + 1) - open - 1);
}

// Only the tables not there yet are made: an account that may use a table made by another
// but not create one is refused "create table if not exists" all the same.
MissingTables CreateAddedTables(Connection& db) {
    const RowData present = db.Query("select table_name from information_schema.tables where table_schema=database()");
    std::vector<std::string> names;
    for (size_t row = 0; row < present.RowCount(); ++row) names.emplace_back(present.Text(row, 0));
    MissingTables missing;
    for (const std::string& statement : kAddedTables) {
        const std::string table = AddedTableName(statement);
        if (std::find(names.begin(), names.end(), table) != names.end()) continue;
        try {
            db.Execute(statement);
        } catch (const DatabaseError& error) {
            missing.names.push_back(table);
            if (missing.reason.empty()) missing.reason = error.what();
        }
    }
    return missing;
}

void RunCreationScript() {
    TDMsales& dm = *DMsales;
    dm.ResetQueryTrans();
    for (const auto& line : MemoCreateTabels) {
        if (line == "GO") {
            dm.DBsQueryTrans.ExecSQL();
            dm.ResetQueryTrans();
        } else {
            dm.DBsQueryTrans.Add(line);
        }
    }
    dm.missingTables = CreateAddedTables(dm.DBsales);
    AddLookupIndexes();
}
