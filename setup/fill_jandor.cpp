// Shipped content of the personality inventory program (its instruction comes with the
// placeholders of every test). The statements, scale texts and standard profiles are not ours to
// publish: the tables get plainly marked placeholders so that the program runs end to end.

#include <QtEndian>

#include "Filler.h"
#include "Placeholders.h"
#include "JandorRows.h"
#include "db/Table.h"

namespace {

const char* const kScaleAbbr[18] = {"Do", "Cs", "Sy", "Sp", "Sa", "Wb", "Re", "So", "Sc",
                                    "To", "Gi", "Cm", "Ac", "Ai", "Ie", "Py", "Fx", "Fe"};

void fillScaleTexts(db::Database& database)
{
    db::Table t(database.shared_from_this(), QStringLiteral("jandorScale"));
    t.open();
    for (int s = 1; s <= 18; ++s) {
        const QString abbr = QString::fromLatin1(kScaleAbbr[s - 1]);
        t.append();
        t.setValue(QStringLiteral("NoScl"), s);
        t.setValue(QStringLiteral("cont"),
                   QStringLiteral("Шкала %1: описание (заполнитель, в поставку не входит).")
                       .arg(abbr));
        t.setValue(QStringLiteral("contH"),
                   QStringLiteral("Высокие оценки по шкале %1 (заполнитель).").arg(abbr));
        t.setValue(QStringLiteral("contL"),
                   QStringLiteral("Низкие оценки по шкале %1 (заполнитель).").arg(abbr));
        t.post();
    }
}

// 21 built-in profiles; their scores are a generated pattern, not published typical profiles.
void fillStandardProfiles(db::Database& database)
{
    db::Table t(database.shared_from_this(), QStringLiteral("jandorTypes"));
    t.open();
    const char* const sexes[3] = {"-", "м", "ж"};
    for (int n = 1; n <= 21; ++n) {
        QByteArray scores(36, '\0');
        for (int s = 0; s < 18; ++s) {
            const int t100 = 5000 + ((n * 37 + s * 53) % 41 - 20) * 100;
            qToLittleEndian<qint16>(qint16(t100), scores.data() + 2 * s);
        }
        t.append();
        t.setValue(QStringLiteral("NoTp"), n);
        t.setValue(QStringLiteral("SName"), QStringLiteral("Профиль-заполнитель %1").arg(n));
        t.setValue(QStringLiteral("TSex"), QString::fromUtf8(sexes[n % 3]));
        t.setValue(QStringLiteral("Corr"), 0);
        t.setValue(QStringLiteral("SDescr"),
                   QStringLiteral("Заполнитель: описание стандартного профиля в поставку не "
                                  "входит."));
        t.setBytes(QStringLiteral("SScore"), scores);
        t.post();
    }
}

// Demo results: a complete testing of the first demo subject and a broken-off one of the second,
// with generated answers.
void fillDemoResults(const db::DatabasePtr& database)
{
    const int answered[2] = {jandor::kItemCount, 150};
    setup::fillDemoRows(database, QStringLiteral("JandorRslt"), 2,
                        [&](db::Table& sbj, db::Table& rslt, int k) {
                            jandor::Answers a = jandor::blankAnswers();
                            for (int i = 0; i < answered[k]; ++i)
                                a[i] = (i * 7 + k * 3) % 5 < 2 ? jandor::kTrue : jandor::kFalse;
                            jandor::ScoreAndSaveRslt(sbj, rslt, a, true);
                        });
}

void fillJandor(setup::Context& ctx)
{
    db::Transaction tx(*ctx.db);
    setup::fillPlaceholderItems(*ctx.db, QStringLiteral("jandorQstn"), jandor::kItemCount);
    fillScaleTexts(*ctx.db);
    fillStandardProfiles(*ctx.db);
    if (ctx.demo) fillDemoResults(ctx.db);
    tx.commit();
}

}  // namespace

OSTREL_SETUP_FILLER(jandor, 170, fillJandor);
