// The creation script of the local database's six tables and the operation that runs it,
// and the tables added beside those six.
#pragma once

#include "store/Connection.h"
#include "store/MissingTables.h"

#include <string>
#include <vector>

// The script's lines; a line that is exactly "GO" ends a statement.
extern const std::vector<std::string> MemoCreateTabels;

// `name` with every back-quote doubled, in back-quotes.
std::string QuoteIdentifier(const std::string& name);

// The tables beyond the six of the script, each a CREATE TABLE IF NOT EXISTS statement:
// the van counts of the day close and the load check, the saved load checks, the visit
// history, the day's route and the outbox's mails. Each is created when missing and
// never altered; connecting and the creation script both make them.
extern const std::vector<std::string> kAddedTables;

// Runs the creation script through DBsQueryTrans on the current connection, then creates
// the added tables and adds the lookup indexes.
void RunCreationScript();

// The table an added table's statement makes.
std::string AddedTableName(const std::string& statement);
// Creates those of the added tables that the connection's database does not have yet;
// returns those it could not make (the account may not create tables), with the server's text.
MissingTables CreateAddedTables(Connection& db);

// Adds the secondary indexes the hot lookups need, each only when no index starts with
// its columns yet and the table has those columns. Touches no column and no unique key.
void AddLookupIndexes();
