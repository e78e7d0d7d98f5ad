// Shipped content of the character-type questionnaire: the topics' titles and statements and
// the descriptions of the diagnosed types are not ours to publish, so their tables get plainly
// marked placeholders (the type names are the program's own) and the program runs end to end.
// Record 15 of the display settings gets the test screen's own defaults.

#include "Filler.h"
#include "Placeholders.h"
#include "SaxtelRows.h"
#include "SaxtelSamples.h"
#include "db/Table.h"

namespace {

const QString kPlaceholder = QStringLiteral("(заполнитель: текст в поставку не входит)");

void fillTopics(const db::DatabasePtr& database) {
    db::Table t(database, QStringLiteral("saxtelQstn"));
    t.open();
    for (int topic = 1; topic <= saxtel::kTopics; ++topic) {
        t.append();
        t.setValue(QStringLiteral("NoQ"), topic);
        t.setValue(QStringLiteral("Field0"), QStringLiteral("Тема № %1").arg(topic));
        const int n = saxtel::TopicStatements(topic);
        for (int s = 1; s <= n; ++s)
            t.setValue(QStringLiteral("Field%1").arg(s),
                       s == n
                           ? QStringLiteral("Ни одно из утверждений темы № %1 мне не подходит %2")
                                 .arg(topic)
                                 .arg(kPlaceholder)
                           : QStringLiteral("Утверждение № %1 темы № %2 %3")
                                 .arg(s)
                                 .arg(topic)
                                 .arg(kPlaceholder));
        t.post();
    }
}

QString typeName(int type) { return saxtel::ScaleName(type); }

void fillTypeTexts(const db::DatabasePtr& database) {
    db::Table t(database, QStringLiteral("saxtelTypes"));
    t.open();
    for (int record = 1; record <= saxtel::kTypeRecords; ++record) {
        QString name;
        if (record <= saxtel::kTypes) {
            name = typeName(record);
        } else {
            const QString pair = saxtel::CompatiblePair(record - saxtel::kTypes);
            QStringList names;
            for (QChar letter : pair)
                for (int type = 1; type <= saxtel::kTypes; ++type)
                    if (saxtel::ScaleAbbr(type) == letter) names << typeName(type);
            name = names.join(QStringLiteral(" - "));
        }
        t.append();
        t.setValue(QStringLiteral("NoType"), record);
        t.setValue(QStringLiteral("TypeNM"), name);
        t.setValue(QStringLiteral("Type"),
                   QStringLiteral("Описание типа «%1» %2").arg(name, kPlaceholder));
        t.post();
    }
}

void fillDisplayRecord(const db::DatabasePtr& database) {
    db::Table t(database, QStringLiteral("tblInit"));
    t.open();
    if (!t.locate(QStringLiteral("NoFnt"), saxtel::kNoTest)) return;
    UnitC0mm0n::BtnTxtWidth = saxtel::kStartBtnTxtWidth;
    UnitC0mm0n::WriteDspSettings(t, saxtel::DefaultDspSettings());
}

// Demo results: a complete testing of a single type for the first demo subject and of a
// combined type for the second.
void fillDemo(const db::DatabasePtr& database) {
    setup::fillDemoRows(
        database, QStringLiteral("SaxtelRslt"), 2, [](db::Table& sbj, db::Table& rslt, int k) {
            saxtel::SaveTesting(
                sbj, rslt,
                k == 0 ? saxtel::samples::SingleTypeTesting() : saxtel::samples::PairTesting(),
                true);
        });
}

void fillSaxtel(setup::Context& ctx) {
    db::Transaction tx(*ctx.db);
    fillTopics(ctx.db);
    fillTypeTexts(ctx.db);
    fillDisplayRecord(ctx.db);
    if (ctx.demo) fillDemo(ctx.db);
    tx.commit();
}

}  // namespace

OSTREL_SETUP_FILLER(saxtel, 176, fillSaxtel);
