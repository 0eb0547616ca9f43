// The creation script of the local database's six tables and the operation that runs it.
#pragma once

#include <string>
#include <vector>

// The script's lines; a line that is exactly "GO" ends a statement.
extern const std::vector<std::string> MemoCreateTabels;

// `name` with every back-quote doubled, in back-quotes.
std::string QuoteIdentifier(const std::string& name);

// Runs the creation script through DBsQueryTrans on the current connection, then adds
// the lookup indexes.
void RunCreationScript();

// Adds the secondary indexes the hot lookups need, each only when no index starts with
// its columns yet and the table has those columns. Touches no column and no unique key.
void AddLookupIndexes();
