#pragma once

#include "connection_settings.h"
#include "statement.h"

#include <QString>
#include <QStringList>

// The throwaway server that the test fixture started, with the schema the
// tests use: the shop's, or the one that use_test_schema named.
ConnectionSettings test_server_settings();

// From now on test_server_settings, and so the program's connections and the
// statements of the test's own, name this schema; the shop's when empty. The
// test account may make and use schemas named karvelin_ and more.
void use_test_schema(const QString& schema);

// Points the program's connections at the test server, forgets the shared
// connection and empties the shop's tables.
void use_test_server();
void empty_tables();

// The program's connections go to a port where no server listens, as if
// the server had stopped; the shared connection is dropped.
void use_unreachable_server();

// Gives paylist and costlist the engine, "InnoDB" (the shop's) or "MyISAM"
// (a table without transactions, as an older shop's database may have).
void use_table_engine(const QByteArray& engine);
// The column "engine" of a data-driven test, with a row for each.
void add_engine_rows();

// Stops the test server and starts it again on its data, port and socket,
// as a shop's server restarts: every connection to it ends.
void restart_test_server();

// Statements of the test's own, on a connection of its own.
bool run_sql(const Statement& statement);
QStringList query_column(const Statement& statement, const char* column);
QString query_value(const Statement& statement, const char* column);

// Rows of the shop's tables, as the program would have written them.
void add_member_row(const QString& card, const QString& name, const QString& phone, bool deleted = false);
void add_pay_row(const QString& card, const QString& money, const QString& give, bool deleted = false);
void add_cost_row(const QString& card, const QString& money, bool deleted = false);

// A member's figures as the member lists show them (columns 3 to 8: counts
// and sums blank when 0, the balance always), as the server reckons them
// from the live rows.
QStringList member_figures_on_server(const QString& card);
