#include <gtest/gtest.h>

#include "Filter.h"

using namespace db;

TEST(FilterTest, TranslatesToBoundSql) {
    const QVector<FieldDef> fields = {{"NoSbj", FieldType::AutoInc, true},
                                      {"BDay", FieldType::Date},
                                      {"StrComm", FieldType::String},
                                      {"Run", FieldType::Bool}};
    struct Case { const char* expr; const char* sql; QVariantList binds; };
    const Case cases[] = {
        {"noSbj=5", "IFNULL(\"NoSbj\",0) = ?", {qint64(5)}},
        {"(StrComm=1)", "(IFNULL(\"StrComm\",'') = ?)", {QString("1")}},
        {"'31.12.1990'>=BDay", "? >= \"BDay\"", {QString("1990-12-31")}},
        {"Run=True or not Run<>False", "IFNULL(\"Run\",0) = ? OR NOT IFNULL(\"Run\",0) <> ?",
         {qint64(1), qint64(0)}},
        {"StrComm='a''b'", "IFNULL(\"StrComm\",'') = ?", {QString("a'b")}},
    };
    for (const Case& c : cases) {
        const SqlFragment f = translateFilter(QString::fromUtf8(c.expr), fields);
        EXPECT_EQ(f.sql, QString::fromUtf8(c.sql)) << c.expr;
        EXPECT_EQ(f.binds, c.binds) << c.expr;
    }
    EXPECT_TRUE(translateFilter("  ", fields).sql.isEmpty());
    EXPECT_THROW(translateFilter("Run=maybe", fields), Error);
    EXPECT_THROW(translateFilter("NoSbj=1 NoSbj=2", fields), Error);
    EXPECT_THROW(translateFilter("NoSbj=\"1) or 1=1 --", fields), Error);
}
