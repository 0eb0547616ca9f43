// The one connection to the local MariaDB/MySQL server (latin1, no login prompt).
// Statements with ":name" markers run as server-side prepared statements with bound
// values; others go as plain text. Results are always fetched completely.
//
// A connection that the server dropped (a restart) is made again by the next call:
// a read is retried once on a fresh connection, a change only when it never reached
// the server. Inside a transaction nothing is retried or reconnected: the server has
// undone the unit with the connection, so its later statements fail too.
#pragma once

#include "store/RowData.h"
#include "store/SqlValue.h"

#include <mysql.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A fault seam for tests: counts the statements sent (every Execute and Query, and each
// commit) and makes the one numbered failAt (counting from 1) fail with a database error
// before it reaches the server. failAt 0 fails none.
struct StatementFaults {
    int failAt = 0;
    int count = 0;
};

struct ConnectionParams {
    // A host name, "host:port", or the absolute path of a server socket.
    std::string host;
    std::string database;  // empty: connect to the server without selecting a database
    std::string user;
    std::string password;
    // A statement whose answer has not come after readTimeout, or that could not be sent
    // in writeTimeout, fails with the client library's message, so that a hung server
    // cannot freeze the program. Far above what any statement of this program takes.
    std::chrono::seconds readTimeout{60};
    std::chrono::seconds writeTimeout{60};
};

class Connection {
public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Connects with these values and keeps them for later reconnects. On failure the
    // server's text is kept in LastError() and the connection stays closed.
    bool Connect(const ConnectionParams& params);
    void Disconnect();
    bool Connected() const { return handle_ != nullptr; }
    const std::string& LastError() const { return lastError_; }
    // The server's or the client library's number of the last error (client errors are 2000-2999).
    unsigned LastErrorNumber() const { return lastErrorNumber_; }

    // One unit of work; see Transaction, which is the way to use these.
    void Begin();
    void Commit();
    // Undoes the open unit; errors are ignored (a lost connection has undone it already).
    void Rollback();
    bool InTransaction() const { return inTransaction_; }

    // Runs a statement that returns no rows; returns the number of rows it changed.
    uint64_t Execute(const std::string& sql, const std::vector<SqlValue>& values = {});
    // Runs a select and fetches all its rows.
    RowData Query(const std::string& sql, const std::vector<SqlValue>& values = {});

    // For statements that need the client's escaping (the benchmark's bulk loads).
    MYSQL* Handle();

    // Loads rows into the table with the server's bulk load (LOAD DATA LOCAL) from bytes in
    // memory: fields separated by tabs, each row ended by "\n", "\N" for null. The client
    // hands the server nothing but these bytes: a request for any file, at any time, is
    // refused. As with every LOAD DATA LOCAL, a row the table cannot take is passed over.
    // Returns the rows the table took.
    uint64_t LoadRows(const std::string& table, const std::string& rows);

    // Installs the fault seam (nullptr removes it).
    void InjectFaults(StatementFaults* faults) { faults_ = faults; }

private:
    struct HandleCloser {
        void operator()(MYSQL* handle) const { mysql_close(handle); }
    };
    using Handle_ = std::unique_ptr<MYSQL, HandleCloser>;

    MYSQL* Ready();
    [[noreturn]] void Fail(unsigned error, const std::string& text);
    bool Retryable(unsigned error, bool isRead) const;
    uint64_t ExecuteOnce(const std::string& sql, const std::vector<SqlValue>& values);
    RowData QueryOnce(const std::string& sql, const std::vector<SqlValue>& values);
    void FailIfInjected();

    // What the bulk load hands over while LoadRows runs.
    struct LoadedRows {
        const std::string* bytes = nullptr;
        size_t sent = 0;
    };

    // The client library's calls for the bulk load's rows.
    static int LoadInit(void** state, const char* name, void* loading);
    static int LoadRead(void* state, char* buffer, unsigned size);

    Handle_ handle_;
    LoadedRows loading_;
    std::optional<ConnectionParams> params_;
    std::string lastError_;
    unsigned lastErrorNumber_ = 0;
    bool inTransaction_ = false;
    StatementFaults* faults_ = nullptr;
};

// Statements run between construction and Commit() take effect together; leaving the
// scope without Commit() (an exception) undoes them.
class Transaction {
public:
    explicit Transaction(Connection& connection) : connection_(connection) { connection_.Begin(); }
    ~Transaction() {
        if (!committed_) connection_.Rollback();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit() {
        connection_.Commit();
        committed_ = true;
    }

private:
    Connection& connection_;
    bool committed_ = false;
};
