// Shipped content of the self-regulation questionnaire program (its instruction comes with the
// placeholders of every test). The statements, level texts and typical profiles are not ours to
// publish: the tables get plainly marked placeholders so that the program runs end to end.

#include "FerlinProfiles.h"
#include "FerlinRows.h"
#include "Filler.h"
#include "Placeholders.h"
#include "db/Table.h"

namespace {

// Three rows per scale, low, medium and high level, at the rows the program addresses.
void fillFerlinScaleTexts(db::Database& database)
{
    db::Table t(database.shared_from_this(), QStringLiteral("ferlinScale"));
    t.open();
    for (int s = 1; s <= ferlin::kScaleCount; ++s) {
        for (int level = 0; level <= 2; ++level) {
            t.append();
            t.setValue(QStringLiteral("NoRow"), ferlin::scaleTextRow(s, level));
            t.setValue(QStringLiteral("CONT"),
                       QStringLiteral("Шкала %1: %2 (заполнитель: текст в поставку не входит).")
                           .arg(ferlin::scaleName(s), ferlin::levelName(level).toLower()));
            t.post();
        }
    }
}

// The built-in typical profiles; their digits are a generated pattern, not published profiles.
void fillFerlinProfiles(db::Database& database)
{
    db::Table t(database.shared_from_this(), QStringLiteral("ferlinTypes"));
    t.open();
    for (int n = 1; n <= ferlin::kBuiltInProfiles; ++n) {
        QString digits;
        for (int i = 0; i < ferlin::kProfileDigits; ++i)
            digits += QChar(u'0' + (n * 7 + i * 5) % 3);
        t.append();
        t.setValue(QStringLiteral("Notp"), n);
        t.setValue(QStringLiteral("SName"), QStringLiteral("Профиль-заполнитель %1").arg(n));
        t.setValue(QStringLiteral("Profile"), digits);
        t.setValue(QStringLiteral("SDescr"),
                   QStringLiteral("Заполнитель: описание типичного профиля в поставку не "
                                  "входит."));
        const char* const levels[3] = {"низкого", "среднего", "высокого"};
        for (int level = 0; level <= 2; ++level)
            t.setValue(QStringLiteral("Lvl%1").arg(level),
                       QStringLiteral("Заполнитель: текст для %1 уровня саморегуляции в "
                                      "поставку не входит.")
                           .arg(QString::fromUtf8(levels[level])));
        t.setValue(QStringLiteral("Corr"), 0);
        t.post();
    }
}

// Demo results: a complete testing of the first demo subject and a broken-off one of the second,
// with generated answers.
void fillFerlinDemoResults(const db::DatabasePtr& database)
{
    const int answered[2] = {ferlin::kItemCount, 20};
    setup::fillDemoRows(database, QStringLiteral("ferlinRslt"), 2,
                        [&](db::Table& sbj, db::Table& rslt, int k) {
                            ferlin::Answers a = ferlin::blankAnswers();
                            for (int i = 0; i < answered[k]; ++i) a[i] = quint8(1 + (i * 3 + k) % 4);
                            ferlin::ScoreAndSaveRslt(sbj, rslt, a, true);
                        });
}

void fillFerlin(setup::Context& ctx)
{
    db::Transaction tx(*ctx.db);
    setup::fillPlaceholderItems(*ctx.db, QStringLiteral("ferlinQstn"), ferlin::kItemCount);
    fillFerlinScaleTexts(*ctx.db);
    fillFerlinProfiles(*ctx.db);
    if (ctx.demo) fillFerlinDemoResults(ctx.db);
    tx.commit();
}

}  // namespace

OSTREL_SETUP_FILLER(ferlin, 175, fillFerlin);
