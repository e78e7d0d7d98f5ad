// Shipped content of the interpersonal relations questionnaire: the statements, the scale texts
// and the shipped norm sets are not ours to publish, so their tables get plainly marked
// placeholders (the first norm set holds the program's own built-in values) and the program
// runs end to end.

#include "BrantisScoring.h"
#include "Filler.h"
#include "MeanSdNorms.h"
#include "Placeholders.h"

namespace {

const QString kPlaceholder = QStringLiteral("(заполнитель: текст в поставку не входит)");

void fillBrantisItems(const db::DatabasePtr& database) {
    db::Table t(database, QStringLiteral("BrantisQStns"));
    t.open();
    for (int n = 1; n <= brantis::kItemCount; ++n) {
        t.append();
        t.setValue(QStringLiteral("NoQ"), n);
        t.setValue(QStringLiteral("Qstn"), QStringLiteral("Утверждение № %1\n%2").arg(n).arg(kPlaceholder));
        t.post();
    }
}

void fillBrantisScales(const db::DatabasePtr& database) {
    const QStringList areas = {QStringLiteral("Включение"), QStringLiteral("Контроль"),
                               QStringLiteral("Аффект")};
    db::Table t(database, QStringLiteral("BrantisScale"));
    t.open();
    for (int s = 1; s <= brantis::kScaleCount; ++s) {
        const QString name = QStringLiteral("%1 (%2)")
                                 .arg(areas[(s - 1) / 2], brantis::ScaleAbbreviations()[s - 1]);
        t.append();
        t.setValue(QStringLiteral("NoScl"), s);
        t.setValue(QStringLiteral("NMSCALE"), name);
        t.setValue(QStringLiteral("n0"), s);
        t.setValue(QStringLiteral("Small"),
                   QStringLiteral("Шкала «%1», низкие значения: текст интерпретации %2").arg(name, kPlaceholder));
        t.setValue(QStringLiteral("Big"),
                   QStringLiteral("Шкала «%1», высокие значения: текст интерпретации %2").arg(name, kPlaceholder));
        t.post();
    }
}

// Seven built-in sets, as the editor protects them: the first with the program's built-in
// values, the others marked as placeholders holding the same values.
void fillBrantisNorms(const db::DatabasePtr& database) {
    db::Table t(database, QStringLiteral("BrantisNorms"));
    t.open();
    const brantis::Norms norms = brantis::BuiltInNorms();
    for (int i = 1; i <= 7; ++i) {
        interpersonal::MeanSdNormSet set;
        set.name = i == 1 ? QStringLiteral("Общие нормы")
                          : QStringLiteral("Нормы %1 (заполнитель)").arg(i);
        set.comment = i == 1 ? QStringLiteral("Встроенные значения программы")
                             : QStringLiteral("Заполнитель: нормы в поставку не входят");
        set.sex = 2;
        set.means = QVector<qint32>(norms.mean.begin(), norms.mean.end());
        set.sds = QVector<qint32>(norms.sd.begin(), norms.sd.end());
        interpersonal::WriteMeanSdNorm(t, set, brantis::kScaleCount);
    }
}

// Demo results: complete testings of the first three demo subjects and a broken-off one of the
// fourth, with generated answers, so that the compatibility windows have a group to show.
void fillBrantisDemo(const db::DatabasePtr& database) {
    const int answered[4] = {brantis::kItemCount, brantis::kItemCount, brantis::kItemCount, 20};
    setup::fillDemoRows(database, QStringLiteral("BrantisRslt"), 4,
                        [&](db::Table& sbj, db::Table& rslt, int k) {
                            brantis::Answers a = brantis::blankAnswers();
                            for (int i = 0; i < answered[k]; ++i)
                                a[i] = quint8((i * (k + 2) + k) % brantis::kOptions + 1);
                            brantis::SaveBrantisRow(sbj, rslt, a, true);
                        });
}

void fillBrantis(setup::Context& ctx) {
    db::Transaction tx(*ctx.db);
    fillBrantisItems(ctx.db);
    fillBrantisScales(ctx.db);
    fillBrantisNorms(ctx.db);
    if (ctx.demo) fillBrantisDemo(ctx.db);
    tx.commit();
}

}  // namespace

OSTREL_SETUP_FILLER(brantis, 176, fillBrantis);
