/*
 * Translates a filter expression typed as text into an SQL condition with bound values, and
 * converts values to the form in which the database stores them. translateFilter builds a Parser,
 * which splits the whole text into tokens and then descends from OR through AND and NOT to single
 * comparisons. Each level returns a Node whose binds stand in the order of the question marks in
 * its SQL, and every step that joins Nodes has to keep that order. Field names enter the SQL
 * quoted and only after a match in the field list, while literals other than null travel as bound
 * values, converted by toStorage to the type of the field they are compared with. Two limits, one
 * on recursion and one on the depth of the SQL, refuse expressions nested too deeply.
 */
#include "Filter.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>

namespace db {

// Inner quotes are doubled, as SQL requires: a"b becomes "a""b", which the engine reads as one
// name.
QString quoteIdent(const QString& name) {
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// Tries the formats in turn and returns the first valid date, or an invalid QDate when none fits.
// The caller has to check for that.
static QDate parseDateText(const QString& s) {
    const QString t = s.trimmed();
    for (const char* fmt : {"dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd", "dd.MM.yy", "d.M.yy"}) {
        QDate d = QDate::fromString(t, QString::fromLatin1(fmt));
        if (d.isValid()) {
            // Qt reads a two-digit year as 19xx, so years before 1950 move up a century: 05.03.24
            // is read as 1924 and becomes 2024, while 05.03.50 stays 1950. "yyyy" also ends with
            // "yy", hence the second test, which leaves a typed 1930 alone.
            if (QString::fromLatin1(fmt).endsWith(QLatin1String("yy")) &&
                !QString::fromLatin1(fmt).endsWith(QLatin1String("yyyy")) && d.year() < 1950)
                d = d.addYears(100);
            return d;
        }
    }
    return {};
}

// A null stays null for every type. Text that does not parse as a whole number, number, logical
// value or date throws an Error fit for the user, but text for Time and DateTime fields passes
// through unchecked.
QVariant toStorage(FieldType type, const QVariant& value) {
    if (!value.isValid() || value.isNull()) return QVariant();
    switch (type) {
        case FieldType::Integer:
        case FieldType::AutoInc:
            if (value.typeId() == QMetaType::Bool) return qint64(value.toBool() ? 1 : 0);
            if (value.typeId() == QMetaType::QString) {
                bool ok = false;
                const qint64 v = value.toString().trimmed().toLongLong(&ok);
                if (!ok) throw Error(QStringLiteral("\"%1\" не является целым числом.").arg(value.toString()));
                return v;
            }
            return value.toLongLong();
        case FieldType::Float:
            if (value.typeId() == QMetaType::QString) {
                bool ok = false;
                const double v = QString(value.toString()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
                if (!ok) throw Error(QStringLiteral("\"%1\" не является числом.").arg(value.toString()));
                return v;
            }
            return value.toDouble();
        case FieldType::Bool:
            if (value.typeId() == QMetaType::QString) {
                const QString s = value.toString().trimmed().toLower();
                if (s == QLatin1String("true") || s == QLatin1String("1")) return qint64(1);
                if (s == QLatin1String("false") || s == QLatin1String("0")) return qint64(0);
                throw Error(QStringLiteral("\"%1\" не является логическим значением.").arg(value.toString()));
            }
            // Logical values are stored as the integers 1 and 0, so any nonzero number becomes 1.
            return qint64(value.toBool() ? 1 : 0);
        case FieldType::Date: {
            QDate d;
            if (value.typeId() == QMetaType::QDate) d = value.toDate();
            else if (value.typeId() == QMetaType::QDateTime) d = value.toDateTime().date();
            else d = parseDateText(value.toString());
            if (!d.isValid()) throw Error(QStringLiteral("\"%1\" не является датой.").arg(value.toString()));
            // ISO order (year, month, day) makes the stored texts sort and compare as the dates
            // do; day-first text would not.
            return d.toString(Qt::ISODate);
        }
        case FieldType::Time:
            if (value.typeId() == QMetaType::QTime) return value.toTime().toString(Qt::ISODateWithMs);
            return value.toString();
        case FieldType::DateTime:
            if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().toString(Qt::ISODateWithMs);
            // A bare date becomes the first moment of that day, so it compares properly with
            // stored values that carry a time.
            if (value.typeId() == QMetaType::QDate) return value.toDate().startOfDay().toString(Qt::ISODateWithMs);
            return value.toString();
        case FieldType::Blob:
            if (value.typeId() == QMetaType::QByteArray) return value.toByteArray();
            return value.toString().toUtf8();
        case FieldType::String:
        case FieldType::Memo:
            // In a text field a date is written day first, as people read it, unlike the ISO form
            // a Date field gets.
            if (value.typeId() == QMetaType::QDate) return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
            return value.toString();
    }
    return value;
}

namespace {

enum class Tok { Ident, String, Number, LParen, RParen, Op, End };

struct Token {
    Tok kind;
    QString text;
    bool bracketed = false;  // [Name]: always a field, even when it spells a keyword
};

// Bracket levels the parser follows; past them an expression is refused, never a stack overflow.
constexpr int kMaxNesting = 200;
// Levels (brackets and negations) of the SQL handed to the engine. The embedded engine's parser
// has a fixed stack that an AND or OR inside every bracket fills at about 30 levels, so the
// filter stops well before; ordinary filters use a handful.
constexpr int kMaxSqlDepth = 24;
// Terms of one AND or OR written side by side; longer runs are paired up so the engine's
// expression tree stays shallow.
constexpr int kFlatTerms = 16;

// One translated subexpression.
struct Node {
    // The kind tells an enclosing step whether brackets are needed: a Group already has its own,
    // an Atom is a single comparison or IN list, and And or Or are open runs of terms.
    enum Kind { Atom, Group, And, Or, Not } kind = Atom;
    QString sql;
    QVariantList binds;
    int depth = 0;  // bracket levels in sql
    // Set for "field = literal", so that an OR of many (a subject selection) becomes one IN.
    QString eqSide;
    QVariant eqValue;
};

// Good for one expression: pos_ only moves forward. The text is copied, but the field list and the
// engine are merely referred to and have to outlive the parser.
class Parser {
public:
    Parser(const QString& text, const QVector<FieldDef>& fields, const Engine* engine)
        : src_(text), fields_(fields), engine_(engine) {
        // Splitting happens in the constructor, so an unclosed quote or an unknown character
        // throws before any parsing begins.
        tokenize();
    }

    SqlFragment run() {
        Node n = parseOr();
        // Tokens left over mean the expression ended early, as in "A=1)" or "(A=1) B=2"; without
        // this check the rest would be silently dropped.
        if (peek().kind != Tok::End) fail();
        return {n.sql, n.binds};
    }

private:
    // Either field or lit is filled, as isField tells. The field definition is a copy.
    struct Operand {
        bool isField = false;
        FieldDef field;
        Token lit;
    };

    [[noreturn]] void fail() const {
        throw Error(QStringLiteral("Неверное выражение фильтра: %1").arg(src_));
    }
    [[noreturn]] void tooDeep() const {
        throw Error(QStringLiteral("Выражение фильтра слишком глубоко вложено (более %1 уровней скобок): %2")
                        .arg(kMaxSqlDepth)
                        .arg(src_.left(200)));
    }

    void tokenize() {
        int i = 0;
        const int n = src_.size();
        while (i < n) {
            const QChar c = src_[i];
            if (c.isSpace()) { ++i; continue; }
            if (c == QLatin1Char('(')) { toks_.push_back({Tok::LParen, "("}); ++i; continue; }
            if (c == QLatin1Char(')')) { toks_.push_back({Tok::RParen, ")"}); ++i; continue; }
            // Both kinds of quotes make a text literal, so a field name with spaces has to be
            // written in square brackets.
            if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                const QChar q = c;
                QString s;
                ++i;
                bool closed = false;
                while (i < n) {
                    if (src_[i] == q) {
                        // A doubled quote stands for one quote within the text: 'it''s' yields
                        // it's. It has to be tested before the closing quote is accepted.
                        if (i + 1 < n && src_[i + 1] == q) { s += q; i += 2; continue; }
                        closed = true;
                        ++i;
                        break;
                    }
                    s += src_[i++];
                }
                if (!closed) fail();
                toks_.push_back({Tok::String, s});
                continue;
            }
            if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('=')) {
                QString op(c);
                if (i + 1 < n && (src_[i + 1] == QLatin1Char('=') ||
                                  (c == QLatin1Char('<') && src_[i + 1] == QLatin1Char('>')))) {
                    op += src_[i + 1];
                    ++i;
                }
                ++i;
                toks_.push_back({Tok::Op, op});
                continue;
            }
            // A sign belongs to a number only when a digit follows directly: "-5" is one token,
            // while "- 5" is refused because there is no arithmetic here.
            if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('+')) && i + 1 < n &&
                                src_[i + 1].isDigit())) {
                QString s(c);
                ++i;
                while (i < n && (src_[i].isDigit() || src_[i] == QLatin1Char('.'))) s += src_[i++];
                toks_.push_back({Tok::Number, s});
                continue;
            }
            if (c.isLetter() || c == QLatin1Char('_')) {
                QString s;
                while (i < n && (src_[i].isLetterOrNumber() || src_[i] == QLatin1Char('_'))) s += src_[i++];
                toks_.push_back({Tok::Ident, s});
                continue;
            }
            if (c == QLatin1Char('[')) {  // [Field Name]
                // The name runs to the first closing bracket and is taken as written, with its
                // spaces.
                const int close = src_.indexOf(QLatin1Char(']'), i);
                if (close < 0) fail();
                toks_.push_back({Tok::Ident, src_.mid(i + 1, close - i - 1), true});
                i = close + 1;
                continue;
            }
            fail();
        }
        // The End token lets peek() look at the next token without a bounds check.
        toks_.push_back({Tok::End, {}});
    }

    const Token& peek() const { return toks_[pos_]; }
    // Taking End moves pos_ past the last token, so a caller that may meet it has to throw before
    // anyone peeks again; parseOperand, parseComparison and the closing bracket check all do.
    Token take() { return toks_[pos_++]; }
    bool isWord(const Token& t, const char* w) const {
        return t.kind == Tok::Ident && !t.bracketed &&
               t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }

    // terms joined by op, paired up into brackets when there are many of them.
    Node join(QVector<Node>& terms, int from, int to, Node::Kind kind) {
        // Up to 16 terms are written flat; a longer run is halved until its pieces fit, and each
        // halving adds one level. 40 terms split into 20 and 20, then into four runs of 10, two
        // levels deeper than the terms themselves; 1000 terms cost six levels.
        const QString op = kind == Node::Or ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
        Node out;
        out.kind = kind;
        if (to - from <= kFlatTerms) {
            QStringList parts;
            for (int i = from; i < to; ++i) {
                Node& t = terms[i];
                // AND binds tighter than OR: an OR inside an AND needs its brackets.
                if (kind == Node::And && t.kind == Node::Or) {
                    t.sql = QLatin1Char('(') + t.sql + QLatin1Char(')');
                    ++t.depth;
                }
                parts << t.sql;
                out.binds << t.binds;
                out.depth = std::max(out.depth, t.depth);
            }
            out.sql = parts.join(op);
        } else {
            const int mid = from + (to - from) / 2;
            Node l = join(terms, from, mid, kind), r = join(terms, mid, to, kind);
            out.sql = QLatin1Char('(') + l.sql + QStringLiteral(")") + op + QLatin1Char('(') + r.sql +
                      QLatin1Char(')');
            // Left before right, matching the order of the question marks in the SQL just built.
            out.binds = l.binds + r.binds;
            out.depth = std::max(l.depth, r.depth) + 1;
        }
        if (out.depth > kMaxSqlDepth) tooDeep();
        return out;
    }

    Node parseOr() {
        QVector<Node> terms{parseAnd()};
        while (isWord(peek(), "or")) {
            take();
            terms << parseAnd();
        }
        // A lone term goes back untouched, keeping its kind and its eqSide, so a bracketed
        // equality can still be folded by an OR further out.
        if (terms.size() == 1) return terms.front();
        // "(NoSbj=a) or (NoSbj=b) or ...": one IN over a JSON array, one bound value however
        // long the selection is.
        QMap<QString, QVector<int>> byField;
        for (int i = 0; i < terms.size(); ++i) {
            const QVariant& v = terms[i].eqValue;
            const int t = v.typeId();
            // Only equalities with a whole number, a double or a text are collected, since JSON
            // carries these. The key is the column's SQL, not its name: in "N=0 or N=3 or N=7" on
            // an integer field the first term keeps its COALESCE form and stays apart, while the
            // other two share the bare column.
            if (!terms[i].eqSide.isEmpty() &&
                (t == QMetaType::LongLong || t == QMetaType::Double || t == QMetaType::QString))
                byField[terms[i].eqSide] << i;
        }
        QVector<bool> folded(terms.size(), false);
        QVector<Node> out;
        for (auto it = byField.cbegin(); it != byField.cend(); ++it) {
            // A single equality gains nothing from a list and stays a plain comparison.
            if (it->size() < 2) continue;
            QJsonArray values;
            FieldType type = FieldType::Integer;
            for (int i : *it) {
                values.append(QJsonValue::fromVariant(terms[i].eqValue));
                folded[i] = true;
                const int t = terms[i].eqValue.typeId();
                // The element type widens as values are met: 1 and 2.5 together give Float, and
                // one text makes the whole list String, which later numbers do not undo.
                if (t == QMetaType::QString) type = FieldType::String;
                else if (t == QMetaType::Double && type == FieldType::Integer) type = FieldType::Float;
            }
            Node in;
            // Without an engine the SQLite form is used. In the example with 3 and 7 the one bound
            // value is the text [3,7].
            in.sql = engine_ ? engine_->inJsonList(it.key(), type)
                             : it.key() + QStringLiteral(" IN (SELECT value FROM json_each(?))");
            in.binds << QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact));
            out << in;
        }
        // The remaining terms follow the IN lists in their original order. Moving terms about does
        // not change the result of an OR, and each Node carries its own binds along.
        for (int i = 0; i < terms.size(); ++i)
            if (!folded[i]) out << terms[i];
        if (out.size() == 1) return out.front();
        return join(out, 0, int(out.size()), Node::Or);
    }

    Node parseAnd() {
        QVector<Node> terms{parseNot()};
        while (isWord(peek(), "and")) {
            take();
            terms << parseNot();
        }
        if (terms.size() == 1) return terms.front();
        return join(terms, 0, int(terms.size()), Node::And);
    }

    Node parseNot() {
        // Every bracket and every NOT passes through here, so this counter bounds the recursion on
        // the way down. The depth of the SQL is known only on the way back and is checked
        // separately at the end.
        if (++nesting_ > kMaxNesting) tooDeep();
        Node n;
        if (isWord(peek(), "not")) {
            take();
            // Raised before the operand is read, because parseComparison picks its column form by
            // it. With N null, NOT (N>5) has to keep the row: COALESCE gives NOT (0>5), which is
            // true, whereas the bare column would give null and lose it.
            ++negations_;
            Node inner = parseNot();
            --negations_;
            n.kind = Node::Not;
            const bool wrap = inner.kind == Node::And || inner.kind == Node::Or;
            // NOT binds more loosely than a comparison in SQL, so a single comparison needs no
            // brackets after it.
            n.sql = QLatin1String("NOT ") + (wrap ? QLatin1Char('(') + inner.sql + QLatin1Char(')') : inner.sql);
            n.binds = inner.binds;
            n.depth = inner.depth + 1;
        } else if (peek().kind == Tok::LParen) {
            take();
            Node inner = parseOr();
            if (take().kind != Tok::RParen) fail();
            // Brackets around brackets change nothing: they are written once.
            if (inner.kind == Node::Group) {
                n = inner;
            } else {
                // Copying the whole Node carries eqSide and eqValue through the brackets, which is
                // what lets "(N=3) or (N=7)" become one IN. A NOT starts from an empty Node
                // instead, so a negated equality is not folded.
                n = inner;
                n.kind = Node::Group;
                n.sql = QLatin1Char('(') + inner.sql + QLatin1Char(')');
                n.depth = inner.depth + 1;
            }
        } else {
            n = parseComparison();
        }
        --nesting_;
        if (n.depth > kMaxSqlDepth) tooDeep();
        return n;
    }

    // Case is ignored and the first match wins. The SQL then uses the spelling of the definition,
    // not that of the expression.
    const FieldDef* findField(const QString& name) const {
        for (const FieldDef& f : fields_)
            if (f.name.compare(name, Qt::CaseInsensitive) == 0) return &f;
        return nullptr;
    }

    Operand parseOperand() {
        Token t = take();
        Operand o;
        if (t.kind == Tok::Ident) {
            // These three words are literals even when a field bears the same name; such a field
            // is reached as [null] or [true].
            if (isWord(t, "true") || isWord(t, "false") || isWord(t, "null")) {
                o.lit = t;
                return o;
            }
            const FieldDef* f = findField(t.text);
            if (!f) throw Error(QStringLiteral("Поле %1 не найдено.").arg(t.text));
            o.isField = true;
            o.field = *f;
            return o;
        }
        if (t.kind == Tok::String || t.kind == Tok::Number) {
            o.lit = t;
            return o;
        }
        fail();
    }

    static QString fieldSql(const FieldDef& f) {
        // Readers take a null number as 0 and a null text as empty; filters agree with them.
        switch (f.type) {
            case FieldType::Integer: case FieldType::AutoInc: case FieldType::Float:
            case FieldType::Bool:
                return QStringLiteral("COALESCE(%1,0)").arg(quoteIdent(f.name));
            case FieldType::String: case FieldType::Memo:
                return QStringLiteral("COALESCE(%1,'')").arg(quoteIdent(f.name));
            default:
                return quoteIdent(f.name);
        }
    }

    // Whether a null number (read as 0) passes "field op v" (or "v op field"). When it does not,
    // the bare column gives the same rows outside a NOT, where a null comparison counts as
    // false, and the engine can seek the column's index. Texts keep the null-reading form: a
    // bare text column would compare under the column's own collation.
    static bool nullMayPass(const FieldDef& f, const QVariant& v, const QString& op, bool fieldLeft) {
        switch (f.type) {
            case FieldType::Integer: case FieldType::AutoInc: case FieldType::Bool:
            case FieldType::Float: break;
            default: return true;
        }
        if (v.typeId() != QMetaType::LongLong && v.typeId() != QMetaType::Double) return true;
        // Puts 0 on the field's side and tries the comparison: "N<5" gives 0<5, so nulls pass and
        // COALESCE must stay; "N>5" gives 0>5, so the bare column will do. With the literal on the
        // left, "5<N" is tried as 5<0.
        const double x = fieldLeft ? 0.0 : v.toDouble(), y = fieldLeft ? v.toDouble() : 0.0;
        if (op == QLatin1String("=")) return x == y;
        if (op == QLatin1String("<")) return x < y;
        if (op == QLatin1String(">")) return x > y;
        if (op == QLatin1String("<=")) return x <= y;
        if (op == QLatin1String(">=")) return x >= y;
        // Any other operator, "<>" among them, keeps the null-reading form.
        return true;
    }

    // An invalid QVariant stands for SQL NULL, which the caller writes into the SQL in place of a
    // bound value.
    QVariant literalFor(const Token& lit, const FieldDef* against) const {
        if (isWord(lit, "null")) return QVariant();
        if (isWord(lit, "true") || isWord(lit, "false")) {
            const bool v = isWord(lit, "true");
            return qint64(v ? 1 : 0);
        }
        if (!against) {
            if (lit.kind == Tok::Number) {
                if (lit.text.contains(QLatin1Char('.'))) return lit.text.toDouble();
                return lit.text.toLongLong();
            }
            return lit.text;
        }
        // The field's type decides how the literal is read: '01.02.2024' against a Date field
        // becomes 2024-02-01, and 5 against a String field stays the text "5". A literal that does
        // not fit throws from toStorage.
        QVariant v = toStorage(against->type, lit.text);
        if (against->type == FieldType::Bool && !v.isValid()) fail();
        return v;
    }

    Node parseComparison() {
        Operand left = parseOperand();
        Token op = take();
        if (op.kind != Tok::Op) fail();
        Operand right = parseOperand();
        // At least one side has to be a field, because the literal takes its type from it.
        if (!left.isField && !right.isField) fail();
        const FieldDef* typeSrc = left.isField ? &left.field : &right.field;
        Node n;
        QVariant literal;
        auto side = [&](const Operand& o) -> QString {
            if (o.isField) return fieldSql(o.field);
            const QVariant v = literalFor(o.lit, typeSrc);
            if (!v.isValid()) return QStringLiteral("NULL");
            n.binds << v;
            literal = v;
            return QStringLiteral("?");
        };
        QString l = side(left);
        QString r = side(right);
        QString sqlOp = op.text;
        // The bare column is allowed only outside every NOT, against a single non-null literal,
        // and when a null read as 0 would fail: "N=5" becomes "N" = ?, while "N=0" keeps
        // COALESCE("N",0) = ?.
        if (negations_ == 0 && left.isField != right.isField && literal.isValid() &&
            !nullMayPass(*typeSrc, literal, sqlOp, left.isField)) {
            (left.isField ? l : r) = quoteIdent(typeSrc->name);
        }
        if ((l == QLatin1String("NULL") || r == QLatin1String("NULL"))) {
            // In SQL "= NULL" is true for no row, so equality turns into IS and inequality into IS
            // NOT. Ordering against null has no meaning and is refused.
            if (sqlOp == QLatin1String("=")) sqlOp = QStringLiteral("IS");
            else if (sqlOp == QLatin1String("<>")) sqlOp = QStringLiteral("IS NOT");
            else fail();
        }
        n.sql = l + QLatin1Char(' ') + sqlOp + QLatin1Char(' ') + r;
        // Tested after the change to IS, so a comparison with null is not marked for folding.
        // eqSide takes the final column form, bare or COALESCE, which keeps the two apart in
        // parseOr.
        if (sqlOp == QLatin1String("=") && left.isField != right.isField) {
            n.eqSide = left.isField ? l : r;
            n.eqValue = literal;
        }
        return n;
    }

    QString src_;
    const QVector<FieldDef>& fields_;
    const Engine* engine_;
    QVector<Token> toks_;
    int pos_ = 0;
    int nesting_ = 0;
    int negations_ = 0;  // NOTs around the comparison being read
};

}  // namespace

SqlFragment translateFilter(const QString& expression, const QVector<FieldDef>& fields,
                            const Engine* engine) {
    // A blank filter means no condition and gives an empty fragment; the parser itself would
    // reject it for want of an operand.
    if (expression.trimmed().isEmpty()) return {};
    Parser p(expression, fields, engine);
    return p.run();
}

}  // namespace db
