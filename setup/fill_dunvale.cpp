// Shipped content of the 16-type indicator. The items and the type descriptions are not ours to
// publish: the tables get plainly marked placeholders so that the program runs end to end.

#include "DunvaleRows.h"
#include "DunvaleScoring.h"
#include "Filler.h"
#include "Placeholders.h"
#include "db/Table.h"

namespace {

// Parts I and III ask questions, parts II and IV offer word pairs with no question text.
bool isWordPair(int item) { return (item >= 29 && item <= 52) || item >= 74; }

void fillDunvaleItems(db::Database& database) {
    const QString kParts[] = {QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III"),
                              QStringLiteral("IV")};
    const int kPartStarts[] = {1, 29, 53, 74};
    db::Table t(database.shared_from_this(), QStringLiteral("mybrQuest0"));
    t.open();
    for (int n = 1; n <= dunvale::kItemCount; ++n) {
        t.append();
        t.setValue(QStringLiteral("NoQ"), n);
        for (int p = 0; p < 4; ++p)
            if (kPartStarts[p] == n)
                t.setValue(QStringLiteral("field0"),
                           QStringLiteral("Часть %1 (заполнитель)").arg(kParts[p]));
        if (!isWordPair(n))
            t.setValue(QStringLiteral("Field1"),
                       QStringLiteral("Вопрос № %1 (заполнитель: текст вопроса в поставку не "
                                      "входит)")
                           .arg(n));
        for (int o = 1; o <= dunvale::optionCount(n); ++o)
            t.setValue(QStringLiteral("Field%1").arg(o + 1),
                       QStringLiteral("Вариант %1 (заполнитель)").arg(o));
        t.post();
    }
}

void fillDunvaleTypes(db::Database& database) {
    db::Table t(database.shared_from_this(), QStringLiteral("MyBrTypeXVI"));
    t.open();
    for (int k = 0; k < 16; ++k) {
        t.append();
        t.setValue(QStringLiteral("NoTp"), k + 1);
        t.setValue(QStringLiteral("Field1"),
                   QStringLiteral("Тип %1: описание (заполнитель, в поставку не входит).")
                       .arg(dunvale::typeCode(k)));
        t.post();
    }
}

// Demo results: a complete testing of the first demo subject, which has a type, and a
// broken-off one of the second, with generated answers.
void fillDunvaleDemo(const db::DatabasePtr& database) {
    const int answered[2] = {dunvale::kItemCount, 30};
    setup::fillDemoRows(database, QStringLiteral("MyBrtblRslt"), 2,
                        [&](db::Table& sbj, db::Table& rslt, int k) {
                            dunvale::Answers a = dunvale::freshAnswers();
                            for (int item = 1; item <= answered[k]; ++item)
                                dunvale::setAnswerBits(
                                    a, item, dunvale::optionBit(1 + (item * 5 + k) % dunvale::optionCount(item)));
                            dunvale::ScoreAndSaveRslt(sbj, rslt, a, true);
                        });
}

void fillDunvale(setup::Context& ctx) {
    db::Transaction tx(*ctx.db);
    fillDunvaleItems(*ctx.db);
    fillDunvaleTypes(*ctx.db);
    if (ctx.demo) fillDunvaleDemo(ctx.db);
    tx.commit();
}

}  // namespace

OSTREL_SETUP_FILLER(dunvale, 107, fillDunvale);
