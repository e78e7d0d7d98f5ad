// Shipped content of the multiphasic inventory program (its instruction comes with the
// placeholders of every test). The statements, interpretation texts and standard profiles are not
// ours to publish: the tables get plainly marked placeholders so that the program runs end to end.

#include "Filler.h"
#include "Placeholders.h"
#include "ZerrowRows.h"
#include "db/Table.h"

namespace {

// One row per paragraph of each scale's block, in block order, so the rules find every row.
void fillZerrowScaleTexts(db::Database& database)
{
    db::Table t(database.shared_from_this(), QStringLiteral("ZerrowScale"));
    t.open();
    for (int s = 1; s <= zerrow::kScaleCount; ++s) {
        for (int n = 0; n < zerrow::textBlockSize(s); ++n) {
            t.append();
            t.setValue(QStringLiteral("NoRow"), zerrow::textBlockStart(s) + n);
            t.setValue(QStringLiteral("cont"),
                       n == 0 ? QStringLiteral("Шкала %1: общее описание (заполнитель, в "
                                               "поставку не входит).")
                                    .arg(zerrow::scaleAbbr(s))
                              : QStringLiteral("Шкала %1, абзац %2 (заполнитель, в поставку не "
                                               "входит).")
                                    .arg(zerrow::scaleAbbr(s))
                                    .arg(n));
            t.post();
        }
    }
}

// The built-in profiles; their values are a generated pattern, not published profiles.
void fillZerrowProfiles(db::Database& database)
{
    db::Table t(database.shared_from_this(), QStringLiteral("zerrowTypes"));
    t.open();
    const char* const sexes[3] = {"-", "м", "ж"};
    for (int n = 1; n <= zerrow::kBuiltInProfiles; ++n) {
        t.append();
        t.setValue(QStringLiteral("Notp"), n);
        t.setValue(QStringLiteral("SName"), QStringLiteral("Профиль-заполнитель %1").arg(n));
        t.setValue(QStringLiteral("TSex"), QString::fromUtf8(sexes[n % 3]));
        for (int s = 1; s <= zerrow::kScaleCount; ++s)
            t.setValue(QStringLiteral("Scl%1").arg(s),
                       5000 + ((n * 29 + s * 47) % 41 - 20) * 100);
        t.setValue(QStringLiteral("Corr"), 0);
        t.setValue(QStringLiteral("SDescr"),
                   QStringLiteral("Заполнитель: описание стандартного профиля в поставку не "
                                  "входит."));
        t.post();
    }
}

// Demo results: a complete testing of the first demo subject and a broken-off one of the second,
// with generated answers.
void fillZerrowDemoResults(const db::DatabasePtr& database)
{
    const int answered[2] = {zerrow::kItemCount, 120};
    setup::fillDemoRows(database, QStringLiteral("ZerrowRslt"), 2,
                        [&](db::Table& sbj, db::Table& rslt, int k) {
                            zerrow::Answers a = zerrow::blankAnswers();
                            for (int i = 0; i < answered[k]; ++i)
                                a[i] = (i * 5 + k * 2) % 7 < 3 ? zerrow::kTrue : zerrow::kFalse;
                            zerrow::ScoreAndSaveRslt(sbj, rslt, a, true);
                        });
}

void fillZerrow(setup::Context& ctx)
{
    db::Transaction tx(*ctx.db);
    setup::fillPlaceholderItems(*ctx.db, QStringLiteral("zerrowQstn"), zerrow::kItemCount);
    fillZerrowScaleTexts(*ctx.db);
    fillZerrowProfiles(*ctx.db);
    if (ctx.demo) fillZerrowDemoResults(ctx.db);
    tx.commit();
}

}  // namespace

OSTREL_SETUP_FILLER(zerrow, 160, fillZerrow);
