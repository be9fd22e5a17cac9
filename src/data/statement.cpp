/*
 * Turns a Statement's parts into the GBK bytes sent to the server. Fragments are converted as they
 * stand, tables become the schema and table name each backquoted, and values become string
 * literals escaped by the MySQL client for the given connection.
 */
#include "statement.h"

#include "text_codec.h"

#include <mysql.h>

namespace {

QByteArray escaped_literal(MYSQL* connection, const QString& value)
{
    const QByteArray raw = to_gbk(value);
    // Escaping may double every byte, plus a terminating null, so 3 raw bytes need room for 7.
    QByteArray escaped(raw.size() * 2 + 1, '\0');
    const unsigned long length =
        mysql_real_escape_string(connection, escaped.data(), raw.constData(), raw.size());
    escaped.truncate(static_cast<qsizetype>(length));
    return '\'' + escaped + '\'';
}

QByteArray quoted_identifier(const QString& name)
{
    QByteArray bytes = to_gbk(name);
    // A doubled backquote stands for one backquote inside the quoted name.
    bytes.replace('`', "``");
    return '`' + bytes + '`';
}

} // namespace

Statement& Statement::value(const QString& value)
{
    parts_.append({Kind::Value, value});
    return *this;
}

Statement& Statement::values(std::initializer_list<QString> values)
{
    bool first = true;
    for (const QString& each : values) {
        if (!first)
            sql(",");
        value(each);
        first = false;
    }
    return *this;
}

QByteArray Statement::render(MYSQL* connection, const QString& schema) const
{
    QByteArray text;
    for (const Part& part : parts_) {
        switch (part.kind) {
        case Kind::Fragment:
            text += to_gbk(part.text);
            break;
        case Kind::Table:
            text += quoted_identifier(schema) + '.' + quoted_identifier(part.text);
            break;
        case Kind::Value:
            text += escaped_literal(connection, part.text);
            break;
        }
    }
    return text;
}
