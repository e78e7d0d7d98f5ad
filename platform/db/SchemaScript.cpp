#include "db/SchemaScript.h"

#include <QRegularExpression>
#include <QStringList>

#include "db/Database.h"

namespace db {

namespace {
namespace shortform {  // its own names: the table layer's files are built together

// The fields every result table starts with; "NoT" is quoted because NOT is an SQL keyword.
const char* const kResultColumns =
    "  \"NoT\" INTEGER PRIMARY KEY AUTOINCREMENT,\n"
    "  NoSubject INTEGER,\n"
    "  Age SMALLINT,\n"
    "  Date DATE,\n"
    "  Resp BLOB,\n"
    "  Summ SMALLINT,\n"
    "  Cmplt BOOLEAN,\n"
    "  Scales BLOB";

// The indexes of a result table: name suffix and column.
const struct {
    const char* suffix;
    const char* column;
} kResultIndexes[] = {{"_IndxNoS", "NoSubject"}, {"_indxDate", "Date"}, {"_indxAge", "Age"}};

Error badStatement(const QString& statement) {
    return Error(QStringLiteral("Неверный оператор схемы: %1").arg(statement.trimmed().left(200)));
}

bool isQuote(QChar c) {
    return c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('`');
}

QChar closingOf(QChar c) { return c == QLatin1Char('[') ? QLatin1Char(']') : c; }

// The text with comments blanked out (same length, so positions match the original); quoted
// names and strings stay as they are.
QString withoutComments(const QString& s) {
    QString out = s;
    const int n = int(s.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = s[i];
        if (isQuote(c)) {
            const QChar close = closingOf(c);
            for (++i; i < n && s[i] != close; ++i) {
            }
        } else if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
            for (; i < n && s[i] != QLatin1Char('\n'); ++i) out[i] = QLatin1Char(' ');
        } else if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            const int end = s.indexOf(QLatin1String("*/"), i + 2);
            const int stop = end < 0 ? n : end + 2;
            for (; i < stop; ++i)
                if (s[i] != QLatin1Char('\n')) out[i] = QLatin1Char(' ');
            --i;
        }
    }
    return out;
}

// Past the quoted text that starts at i.
int skipQuoted(const QString& s, int i) {
    const QChar close = closingOf(s[i]);
    const int end = int(s.indexOf(close, i + 1));
    return end < 0 ? int(s.size()) : end + 1;
}

struct Statement {
    QString text;       // without its ';'
    bool terminated{};  // whether a ';' ended it
};

// The statements of a script, split at ';' outside quotes and comments.
QList<Statement> splitStatements(const QString& script) {
    const QString code = withoutComments(script);
    QList<Statement> out;
    int start = 0;
    const int n = int(code.size());
    for (int i = 0; i < n;) {
        if (isQuote(code[i])) {
            i = skipQuoted(code, i);
        } else if (code[i] == QLatin1Char(';')) {
            out.append({script.mid(start, i - start), true});
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < n) out.append({script.mid(start), false});
    return out;
}

struct TableName {
    QString written;  // as the script writes it
    QString bare;     // without its quotes
    bool quoted{};
};

QString indexName(const TableName& table, const char* suffix) {
    const QString name = table.bare + QLatin1String(suffix);
    return table.quoted ? QLatin1Char('"') + name + QLatin1Char('"') : name;
}

// One short form written out; empty when the statement is none.
QString expand(const QString& statement) {
    static const QRegularExpression head(QStringLiteral("^\\s*CREATE\\s+(RESULT\\s+)?TABLE\\s+"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bareName(QStringLiteral("[A-Za-z0-9_$]+"));
    const QString code = withoutComments(statement);
    const auto m = head.match(code);
    if (!m.hasMatch()) return {};
    const bool result = m.capturedLength(1) > 0;

    // The names, separated by commas.
    QList<TableName> names;
    int i = int(m.capturedEnd());
    const int n = int(code.size());
    auto skipSpace = [&] {
        while (i < n && code[i].isSpace()) ++i;
    };
    for (;;) {
        skipSpace();
        if (i >= n) break;
        if (isQuote(code[i])) {
            const int end = skipQuoted(code, i);
            const QString written = code.mid(i, end - i);
            names.append({written, written.mid(1, written.size() - 2), true});
            i = end;
        } else {
            const auto w = bareName.match(code, i, QRegularExpression::NormalMatch,
                                          QRegularExpression::AnchorAtOffsetMatchOption);
            if (!w.hasMatch()) break;
            names.append({w.captured(), w.captured(), false});
            i = int(w.capturedEnd());
        }
        skipSpace();
        if (i < n && code[i] == QLatin1Char(',')) {
            ++i;
            continue;
        }
        break;
    }
    if (names.isEmpty()) throw badStatement(statement);
    if (!result && names.size() == 1) return {};  // an ordinary CREATE TABLE

    // The columns between the parentheses (the original text, comments included), and what
    // follows them.
    QString columns, tail;
    if (i < n && code[i] == QLatin1Char('(')) {
        int depth = 0, close = -1;
        for (int k = i; k < n && close < 0;) {
            if (isQuote(code[k])) {
                k = skipQuoted(code, k);
                continue;
            }
            if (code[k] == QLatin1Char('(')) ++depth;
            if (code[k] == QLatin1Char(')') && --depth == 0) close = k;
            ++k;
        }
        if (close < 0) throw badStatement(statement);
        columns = statement.mid(i + 1, close - i - 1);
        tail = statement.mid(close + 1);
    } else if (!result || !code.mid(i).trimmed().isEmpty()) {
        throw badStatement(statement);
    }
    if (!result && withoutComments(columns).trimmed().isEmpty()) throw badStatement(statement);

    QStringList out;
    for (const TableName& t : names) {
        if (!result) {
            out << QStringLiteral("CREATE TABLE %1 (%2)%3").arg(t.written, columns, tail);
            continue;
        }
        const bool own = !withoutComments(columns).trimmed().isEmpty();
        out << QStringLiteral("CREATE TABLE %1 (\n%2%3)%4")
                   .arg(t.written, QLatin1String(kResultColumns),
                        own ? QLatin1Char(',') + columns : QStringLiteral("\n"), tail);
        for (const auto& idx : kResultIndexes)
            out << QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                       .arg(indexName(t, idx.suffix), t.written, QLatin1String(idx.column));
    }
    int start = 0;
    while (code[start].isSpace()) ++start;  // the comments in front stay in front
    return statement.left(start) + out.join(QStringLiteral(";\n"));
}

}  // namespace shortform
}  // namespace

QString expandSchemaScript(const QString& script) {
    QString out;
    out.reserve(script.size() * 2);
    for (const shortform::Statement& s : shortform::splitStatements(script)) {
        const QString expanded = shortform::expand(s.text);
        out += expanded.isEmpty() ? s.text : expanded;
        if (s.terminated) out += QLatin1Char(';');
    }
    return out;
}

}  // namespace db
