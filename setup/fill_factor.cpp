// Shipped content of the factor questionnaire family. Item texts, interpretation texts, norms
// and standard types are not ours to publish: the tables get plainly marked placeholders so
// that the programs run end to end.

#include "FactorDefs.h"
#include "Filler.h"
#include "Scoring.h"
#include "db/Table.h"

namespace {

using namespace factor;

const QString kNote = QStringLiteral("заполнитель, в поставку не входит");

// Variant 1's reasoning items (factor B) have three answers, the others two; the other
// variants have three answers everywhere.
bool hasThirdAnswer(int variant, int item) {
    if (variant != 1) return true;
    for (const KeySlot& s : keySlots(1, variantDef(1).abbr.indexOf("B")))
        if (s.item == item) return true;
    return false;
}

void fillItems(setup::Context& ctx, int variant) {
    const VariantDef& d = variantDef(variant);
    db::Table t(ctx.db, d.qstnTable);
    t.open();
    // The children's table holds the girls' wording first, then the boys'.
    const QStringList sexes = variant == 1 ? QStringList{kFemale, kMale} : QStringList{QString()};
    int rec = 0;
    for (const QString& sex : sexes) {
        const QString who = sex == kFemale   ? QStringLiteral(" (для девочек)")
                            : sex == kMale   ? QStringLiteral(" (для мальчиков)")
                                             : QString();
        for (int i = 1; i <= d.items; ++i) {
            t.append();
            t.setValue("NoRec", ++rec);
            if (variant >= 3 && i == 1)
                // The adult forms open with the instruction check, whose text the program knows.
                // The prefix in front is a placeholder palette of the quality bars: indices 1, 2
                // and 8 (maroon, green, silver), the program's defaults.
                t.setValue("Qstn", QStringLiteral("010208§Я хорошо понял инструкцию, которую "
                                                  "только что прочитал:"));
            else
                t.setValue("Qstn", QStringLiteral("Вопрос № %1%2 (%3)").arg(i).arg(who, kNote));
            t.setValue("Rsp1", QStringLiteral("ответ а"));
            t.setValue("Rsp2", QStringLiteral("ответ б"));
            t.setValue("Rsp3", hasThirdAnswer(variant, i) ? QStringLiteral("ответ в") : QString());
            t.setValue("atrSex", sex);
            t.post();
        }
    }
}

void fillScaleTexts(setup::Context& ctx, const QString& table, int variant) {
    const VariantDef& d = variantDef(variant);
    db::Table t(ctx.db, table);
    t.open();
    int rec = 0;
    for (int s = 0; s < d.abbr.size(); ++s) {
        const QString poles[2] = {lowPoleName(variant, s), highPoleName(variant, s)};
        for (int pole = 0; pole < 2; ++pole) {
            const QString name = poles[pole].isEmpty()
                                     ? (pole == 0 ? QStringLiteral("Низкий полюс")
                                                  : QStringLiteral("Высокий полюс"))
                                     : poles[pole];
            t.append();
            t.setValue("NoRec", ++rec);
            t.setValue("Fctr", QStringLiteral("Фактор ") + d.abbr[s]);
            t.setValue("Name", name);
            t.setValue("Cont", QStringLiteral("Фактор %1, %2: общая интерпретация (%3).")
                                   .arg(d.abbr[s], name, kNote));
            t.setValue("Score", QString());
            t.setValue("atr", false);
            t.post();
        }
    }
}

// Records 1..16 the adult factors, 17 D, 18 J, 19..22 F1..F4; closed texts 22 further on.
void fillFactorTexts(setup::Context& ctx) {
    const QStringList scales =
        adultOrder() + QStringList{"D", "J", "F1", "F2", "F3", "F4"};
    db::Table t(ctx.db, "CatFactor");
    t.open();
    for (int closed = 0; closed < 2; ++closed)
        for (int s = 0; s < scales.size(); ++s) {
            t.append();
            t.setValue("NoRec", closed * 22 + s + 1);
            t.setValue("Fctr", scales[s]);
            for (int c = 1; c <= 4; ++c)
                t.setValue(QStringLiteral("scr%1").arg(c),
                           QStringLiteral("Фактор %1, %2 интерпретация, стены класса %3 (%4).")
                               .arg(scales[s],
                                    closed ? QStringLiteral("закрытая") : QStringLiteral("детальная"))
                               .arg(c)
                               .arg(kNote));
            t.post();
        }
}

void fillRuleTexts(setup::Context& ctx) {
    db::Table t(ctx.db, "CatFactorAdd");
    t.open();
    for (int r = 1; r <= 65; ++r) {
        t.append();
        t.setValue("NoRec", r);
        t.setValue("Cont", QStringLiteral("Текст правила № %1 (%2).").arg(r).arg(kNote));
        t.post();
    }
}

struct BuiltInSet {
    int sex;
    int from, to;
    const char* who;
};

// Built-in norm sets with generated values (half the maximum raw score as the mean, a fifth as
// the standard deviation), so that stens can be computed; they are not published norms.
void fillNorms(setup::Context& ctx, const QString& table, int variant, Build build,
               const QVector<BuiltInSet>& sets) {
    const VariantDef& d = variantDef(variant);
    db::Table t(ctx.db, table);
    t.open();
    int rec = 0;
    for (const BuiltInSet& s : sets) {
        NormRecord r;
        r.sex = s.sex;
        r.ageRange = s.from * 256 + s.to;
        r.sampleSize = 0;
        r.name = QStringLiteral("Заполнитель: %1 %2-%3").arg(QString::fromUtf8(s.who)).arg(s.from).arg(s.to);
        r.comment = QStringLiteral("не для оценки");
        r.divisor = 10;
        for (int f = 0; f < normFactorCount(build); ++f) {
            const int maxRaw = f < d.factors ? maxRawScore(variant, f) : 0;
            r.means.append(5 * maxRaw);  // max / 2, times 10
            r.sds.append(2 * maxRaw);    // max / 5, times 10
        }
        t.append();
        t.setValue("NoRec", ++rec);
        t.setBytes("fld", r.serialize(build));
        t.post();
    }
}

void fillStandardTypes(setup::Context& ctx, int variant) {
    const VariantDef& d = variantDef(variant);
    db::Table g(ctx.db, d.groupTable);
    g.open();
    g.append();
    g.setValue("NameG", QStringLiteral("Группа-заполнитель"));
    g.setValue(kBuiltInField, true);
    g.post();
    const qint64 group = g.currentKey();
    db::Table t(ctx.db, d.typeTable);
    t.open();
    for (int n = 1; n <= 3; ++n) {
        t.append();
        t.setValue("NoG", group);
        t.setValue(kBuiltInField, true);
        t.setValue("ShortN", QStringLiteral("Тип-заполнитель %1").arg(n));
        t.setValue("Com", kNote);
        for (int f = 1; f <= d.factors; ++f)
            t.setValue(QStringLiteral("Fctr%1").arg(f), 100 * (1 + (n * 3 + f * 7) % 10));
        t.setValue("Cont", QStringLiteral("Описание типа (%1).").arg(kNote));
        t.post();
    }
}

void fillFactor(setup::Context& ctx) {
    db::Transaction tx(*ctx.db);
    for (int v = 1; v <= 4; ++v) fillItems(ctx, v);
    fillScaleTexts(ctx, variantDef(1).scaleTable, 1);
    fillScaleTexts(ctx, variantDef(2).scaleTable, 2);
    fillScaleTexts(ctx, variantDef(3).scaleTable, 3);
    fillFactorTexts(ctx);
    fillRuleTexts(ctx);
    // The first sets of each table are built in: the editors neither save over nor delete them
    // (builtInNormSets). The shipped standard types and their group carry the BuiltIn mark.
    fillNorms(ctx, variantDef(1).normTable, 1, Build::Children,
              {{0, 8, 10, "мальчики"}, {1, 8, 10, "девочки"}, {0, 11, 12, "мальчики"},
               {1, 11, 12, "девочки"}});
    fillNorms(ctx, variantDef(2).normTable, 2, Build::Children,
              {{0, 13, 15, "мальчики"}, {1, 13, 15, "девочки"}});
    QVector<BuiltInSet> adult;
    for (int band = 0; band < 6; ++band)
        for (int sex = 0; sex < 2; ++sex)
            adult.append({sex, 16 + 10 * band, 25 + 10 * band, sex ? "женщины" : "мужчины"});
    fillNorms(ctx, variantDef(3).normTable, 3, Build::Adult, adult);
    for (int v : {1, 2, 3}) fillStandardTypes(ctx, v);
    tx.commit();
}

}  // namespace

OSTREL_SETUP_FILLER(factor, 120, fillFactor);
