#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstddef>
#include <initializer_list>

typedef struct st_mysql MYSQL;

// One SQL statement, built from the program's own fixed fragments and values.
// A fragment can only be a string literal of the source; a value is anything
// else and reaches the server only as a string literal escaped for the
// connection that runs the statement. So the easy way to write a statement is
// also the safe one:
//
//   Statement("SELECT * FROM bosslist WHERE boss_tel = ").value(login_name)
class Statement {
public:
    template <std::size_t N>
    explicit Statement(const char (&fragment)[N]) { sql(fragment); }

    // A fixed fragment, copied as it stands.
    template <std::size_t N>
    Statement& sql(const char (&fragment)[N])
    {
        parts_.append({Kind::Fragment, QString::fromUtf8(fragment, N - 1)});
        return *this;
    }

    // A table of the configured schema, written `schema`.`table`.
    template <std::size_t N>
    Statement& table(const char (&name)[N])
    {
        parts_.append({Kind::Table, QString::fromUtf8(name, N - 1)});
        return *this;
    }

    // One value as an escaped string literal.
    Statement& value(const QString& value);

    // Several values as escaped string literals separated by commas.
    Statement& values(std::initializer_list<QString> values);

    // The GBK text that the server receives on this connection.
    QByteArray render(MYSQL* connection, const QString& schema) const;

private:
    enum class Kind { Fragment, Table, Value };
    struct Part {
        Kind kind;
        QString text;
    };
    QVector<Part> parts_;
};
