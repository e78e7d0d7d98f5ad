// Shipped content of the post-traumatic stress battery. The items and norms are not ours to
// publish: the tables get plainly marked placeholders so that the program runs end to end.

#include "Filler.h"
#include "PtsdDefs.h"
#include "db/Table.h"

namespace {

using namespace ptsd;

const QString kNote = QStringLiteral("заполнитель, в поставку не входит");

void fillItems(setup::Context& ctx) {
    db::Table t(ctx.db, "ptsdQstn");
    t.open();
    int rec = 0;
    for (int e = 0; e < kInstrumentCount; ++e)
        for (int k = 1; k <= instrument(e).items; ++k) {
            t.append();
            t.setValue("NoRec", ++rec);
            t.setValue("NExp", e);
            t.setValue("NoQ", QStringLiteral("%1, задание № %2 (%3)")
                                  .arg(instrument(e).shortName)
                                  .arg(k)
                                  .arg(kNote));
            // Only the children's interview explains its items.
            t.setValue("ATxt", e == 5 ? QStringLiteral("Пояснение к заданию № %1 (%2)").arg(k).arg(kNote)
                                      : QString());
            t.post();
        }
}

// One built-in set per served instrument with generated values; slots without a value carry
// the "no norm" marker.
void fillNorms(setup::Context& ctx) {
    db::Table t(ctx.db, "ptsdNorm3");
    t.open();
    int rec = 0;
    for (int e : {kScl90, kDes, kBdi}) {
        const Instrument& in = instrument(e);
        NormRows n;
        for (int s = 0; s < kNormSlots; ++s) {
            n.rows[0][s] = s < in.valueCount() ? 50 * in.maxPoints + 10 * s : -1;
            n.rows[1][s] = s < in.valueCount() ? 20 * in.maxPoints : 0;
        }
        t.append();
        t.setValue("NoRec", ++rec);
        t.setValue("NoExp", e);
        t.setValue("NName", QStringLiteral("Нормы-заполнитель ") + in.shortName);
        t.setValue("NCom", QStringLiteral("не для оценки"));
        t.setValue("NSex", 2);
        t.setValue("NAge", QStringLiteral("18-60"));
        t.setValue("NSmpl", 0);
        t.setBytes("NValue", n.toBytes());
        t.post();
    }
}

void fillOptions(setup::Context& ctx) {
    db::Table t(ctx.db, "ptsdOptn");
    t.open();
    for (int e = 0; e < kInstrumentCount; ++e) {
        OptnRecord o;
        o.screenSettings = DefaultScreenSettings(e);
        t.append();
        t.setValue("NoRec", optnRecordNo(e));
        t.setBytes("SclScrVal", o.toBytes());
        t.post();
    }
}

void fillPtsd(setup::Context& ctx) {
    db::Transaction tx(*ctx.db);
    fillItems(ctx);
    fillNorms(ctx);
    fillOptions(ctx);
    tx.commit();
}

}  // namespace

OSTREL_SETUP_FILLER(ptsd, 270, fillPtsd);
