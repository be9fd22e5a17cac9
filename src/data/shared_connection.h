#pragma once

#include "connection_settings.h"
#include "db_connection.h"
#include "record_set.h"

#include <QtGlobal>

#include <functional>
#include <mutex>

class Statement;

// The connection settings that the shared connection and every task
// connection open with. They come from one of two places:
//
// - The settings file, once the program follows it: whenever a connection is
//   made anew (the shared one renewed or connected again, a task connection
//   opened), the file is read again if it changed since it was last read (its
//   modification time, its size, or another file in its place), so that an
//   open window follows a port that scripts/run moved the server to. A file
//   that holds no complete connection then (deleted, damaged, its key gone)
//   leaves the settings as they were.
// - set_connection_settings, whose settings are kept as given: the file is no
//   longer followed, until follow_connection_settings_file is called again.
//   The tests point the program at their server this way.
//
// follow_connection_settings_file reads the file at once; when it holds no
// complete connection, the settings stay as they were set before.
void follow_connection_settings_file(const QString& settings_path);
void set_connection_settings(const ConnectionSettings& settings);
// The settings as they stand, without a look at the file.
ConnectionSettings connection_settings();

// The shared connection, made fresh before it is returned: renewed when the
// call before lies more than 60000 ms back (the idle rule); made anew at
// once when the server ended it meanwhile (a restart), or when, the call
// before lying more than a second back, it does not answer a ping;
// connected again when there is none or the server dropped it in a
// statement, at most once every 5000 ms. Never returns without having
// stamped the moment of the call; the connection it returns is closed (none)
// when no connection could be made.
DbConnection& ensure_connection();

// The shared connection as it stands, for a statement right after
// ensure_connection has made sure of it.
DbConnection& shared_connection();

// Runs one SELECT on the shared connection and keeps its result as the
// current record set; the row count, 0 when the statement failed (and then
// no record set is kept).
int run_select(const Statement& statement);

// The same for a long listing, whose rows are read as the server sends them
// instead of after they have all been stored: for each row in turn the
// current record set stands on it while read_row(n) runs, n counted from 1,
// so the row readers serve as they do after run_select. read_row runs no
// statement of its own. The number of rows read; -1 when the statement
// failed or the rows stopped coming before the last (what was read of them
// is then no listing).
int run_streamed_select(const Statement& statement, const std::function<void(int n)>& read_row);

RecordSet& current_record_set();
void free_current_record_set();
void free_record_set(RecordSet& record_set);

// A connection of one task's own, with the same settings; the task closes it
// (or lets it go out of scope) when it ends.
DbConnection open_task_connection();

// The shared connection, its last-use moment and the current record set are
// used by one thread at a time, for a whole use: from ensure_connection
// through the statement to the freeing of its result. A thread that holds
// this lock waits for nobody. It may be taken again by the thread that holds
// it, so routines that take it can call each other.
class SharedConnectionLock {
public:
    SharedConnectionLock();

private:
    std::unique_lock<std::recursive_mutex> hold_;
};

// The milliseconds of a monotonic clock that the connection rules read.
using TickSource = std::function<quint64()>;
void set_tick_source(TickSource source); // an empty source restores the real clock
void reset_shared_connection();          // back to the state at start: nothing opened yet
