#pragma once

#include "connection_settings.h"
#include "record_set.h"

#include <QString>

class Statement;
typedef struct st_mysql MYSQL;
typedef struct st_mysql_res MYSQL_RES;

// How long any connection waits for the server, in seconds: to connect and
// be greeted, and for each read and each write of a statement. So a wrong or
// silent server, or a line that goes quiet in the middle of a statement,
// ends in a failed connect or statement within that time; the read limit
// leaves room for the slowest statement the program sends to a shop of a
// million records.
struct ConnectionTimeLimits {
    unsigned connect_seconds = 5;
    unsigned read_seconds = 30;
    unsigned write_seconds = 30;
};
ConnectionTimeLimits connection_time_limits();
// For tests, which shorten the wait for a line they silence.
void set_connection_time_limits(const ConnectionTimeLimits& limits);

// One open connection to the shop's database server, or none (the "0" of a
// connection that was never opened, was closed, or failed to connect). It is
// opened with the gbk character set, so texts go out and come back unchanged,
// and with the configured schema as its default schema. Closed on destruction.
class DbConnection {
public:
    DbConnection() = default;
    DbConnection(DbConnection&& other) noexcept;
    DbConnection& operator=(DbConnection&& other) noexcept;
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;
    ~DbConnection();

    // Connects with the settings; none on failure, which failure() tells.
    static DbConnection connect(const ConnectionSettings& settings);

    bool is_open() const { return handle_ != nullptr; }

    // Why connect() gave no connection, as far as the client library tells
    // the cases apart; none for a connection that opened.
    enum class Failure {
        none,
        unreachable,   // nothing took the connection: no server there, or no such host
        no_answer,     // something took it but gave no database server's greeting in time
        login_refused, // the server refused the user name or password
        other,         // failure_text() says what
    };
    Failure failure() const { return failure_; }
    // The client library's own words for the failure; empty when there was none.
    const QString& failure_text() const { return failure_text_; }

    void close();

    // Runs one statement; false when the server refused it, and at once,
    // without contacting anybody, when there is no connection.
    bool execute(const Statement& statement);

    // How many rows the last statement, an INSERT, UPDATE or DELETE that
    // succeeded, changed; 0 when there is no connection.
    quint64 changed_rows() const;

    // The id the server gave the row that the last statement, an INSERT
    // that succeeded, stored in a table with an AUTO_INCREMENT column; 0
    // when it gave none.
    quint64 inserted_id() const;

    // Whether a statement failed because the server had gone or the line
    // to it broke: the connection is open but leads nowhere.
    bool is_lost() const { return lost_; }

    // Whether the server has ended the connection while it lay unused, as
    // a server does when it stops: its close waits to be read, where an
    // unused connection has nothing to read. Looked up without a word to the
    // server, unless bytes came unasked, when a ping (answers) tells. The
    // connection then counts as lost.
    bool ended_by_server();
    // Asks the server whether the connection still leads to it (a ping,
    // which sends no statement); false, and the connection counts as lost
    // where the server or the line is gone, when it does not answer.
    bool answers();

    // The result of the query that has just succeeded on this connection,
    // standing on its first row; none when there is nothing to store.
    RecordSet store_result();

    // The same result streamed: read row by row as the server sends it (see
    // RecordSet). Until it has been read to its end or freed, the connection
    // runs no other statement.
    RecordSet use_result();
    // After a streamed result was read to its end: whether every row came,
    // false when the server went or the line broke on the way.
    bool result_complete();

    // The server's number for this connection (0 when there is none).
    unsigned long server_thread_id() const;

private:
    MYSQL_RES* take_result(MYSQL_RES* (*take)(MYSQL*));
    void discard_pending_result();
    void note_failure();
    void note_connect_failure(MYSQL* handle);

    MYSQL* handle_ = nullptr;
    QString schema_;
    Failure failure_ = Failure::none;
    QString failure_text_;
    bool result_pending_ = false;
    bool lost_ = false;
};
