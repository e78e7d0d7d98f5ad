/*
 * Checks how translateFilter turns filter text into an SQL condition plus a list of bound values,
 * and which texts it refuses by throwing Error. The first test compares exact SQL and binds for
 * short expressions. The second covers bracketed field names, very long OR chains and nesting
 * depth.
 */
#include <gtest/gtest.h>

#include "Filter.h"

using namespace db;

TEST(FilterTest, TranslatesToBoundSql) {
    const QVector<FieldDef> fields = {{"NoSbj", FieldType::AutoInc, true},
                                      {"BDay", FieldType::Date},
                                      {"StrComm", FieldType::String},
                                      {"Run", FieldType::Bool}};
    struct Case { const char* expr; const char* sql; QVariantList binds; };
    // Field types shape the result: 1 compared with a string field binds as text, a date binds in
    // ISO form, and True and False bind as 1 and 0. Names take the spelling of the field list, so
    // noSbj becomes NoSbj. COALESCE keeps NULL rows comparable: for a NULL Run, "not Run<>False"
    // becomes NOT 0 <> 0, which is true, where a bare NULL would drop the row.
    const Case cases[] = {
        {"noSbj=5", "\"NoSbj\" = ?", {qint64(5)}},
        {"(StrComm=1)", "(COALESCE(\"StrComm\",'') = ?)", {QString("1")}},
        {"'31.12.1990'>=BDay", "? >= \"BDay\"", {QString("1990-12-31")}},
        {"Run=True or not Run<>False", "\"Run\" = ? OR NOT COALESCE(\"Run\",0) <> ?",
         {qint64(1), qint64(0)}},
        {"StrComm='a''b'", "COALESCE(\"StrComm\",'') = ?", {QString("a'b")}},
    };
    for (const Case& c : cases) {
        const SqlFragment f = translateFilter(QString::fromUtf8(c.expr), fields);
        EXPECT_EQ(f.sql, QString::fromUtf8(c.sql)) << c.expr;
        EXPECT_EQ(f.binds, c.binds) << c.expr;
    }
    EXPECT_TRUE(translateFilter("  ", fields).sql.isEmpty());
    // Refused here are a word that is no Boolean value, two conditions with no operator between
    // them, and a double quote that is never closed.
    EXPECT_THROW(translateFilter("Run=maybe", fields), Error);
    EXPECT_THROW(translateFilter("NoSbj=1 NoSbj=2", fields), Error);
    EXPECT_THROW(translateFilter("NoSbj=\"1) or 1=1 --", fields), Error);
}

TEST(FilterTest, KeywordFieldsLongSelectionsAndDeepNesting) {
    const QVector<FieldDef> fields = {{"NoT", FieldType::AutoInc, true},
                                      {"NoSbj", FieldType::Integer},
                                      {"Sex", FieldType::String}};
    // A field named like a keyword, written in brackets.
    const SqlFragment k = translateFilter("[NoT]=3 and not [NoT]=4", fields);
    EXPECT_EQ(k.sql, QString("\"NoT\" = ? AND NOT COALESCE(\"NoT\",0) = ?"));
    EXPECT_THROW(translateFilter("NoT=3", fields), Error);

    // A selection of any size is one bound value.
    QString chain;
    for (int i = 1; i <= 5000; ++i)
        chain += (chain.isEmpty() ? QString("(noSbj=") : QString(" or (noSbj=")) + QString::number(i) + ")";
    const SqlFragment sel = translateFilter("(Sex='ж') and (" + chain + ")", fields);
    // One bind is the Sex value, the other holds all 5000 numbers.
    EXPECT_EQ(sel.binds.size(), 2);

    // Brackets around brackets are written once; a deep structure is refused with a message.
    const SqlFragment wrapped =
        translateFilter(QString(150, '(') + "NoSbj=1" + QString(150, ')'), fields);
    // The 150 redundant pairs collapse into one, though the 100 levels of real nesting below are
    // refused.
    EXPECT_EQ(wrapped.sql, QString("(\"NoSbj\" = ?)"));
    for (int depth : {100, 10000}) {
        QString deep = "NoSbj=0";
        // Alternating "and" with "or" makes each bracket pair meaningful, so none can be
        // collapsed.
        for (int i = 0; i < depth; ++i) deep = "(Sex='м' and (" + deep + " or NoSbj=" + QString::number(i) + "))";
        try {
            translateFilter(deep, fields);
            ADD_FAILURE() << depth;
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("слишком глубоко"))) << depth;
        }
    }
    // Even redundant brackets have a limit: 10000 pairs are refused where 150 pass.
    EXPECT_THROW(translateFilter(QString(10000, '(') + "NoSbj=1" + QString(10000, ')'), fields), Error);
}
