/*
 * Describes one variant to the answer-distribution window: table names, sizes and key come from
 * the variant's definition, and callbacks decode stored answers and clean item texts.
 */
#include "FactorSpclScl.h"

#include "Answers.h"
#include "FactorDefs.h"
#include "FactorOutputs.h"

namespace factor {

UnitSpclScl::TSpclSclTest FactorSpclScl(int variant, bool boysWording) {
    const VariantDef& d = variantDef(variant);
    std::vector<int> key;
    for (int f = 0; f < d.factors; ++f)
        for (const KeySlot& s : keySlots(variant, f)) key.push_back(s.item);
    const int items = d.items, respLength = d.respLength;
    UnitSpclScl::TSpclSclTest t = UnitSpclScl::FactorSpclScl(
        variant, d.items, d.factors, d.slotCount, std::move(key), d.abbr.mid(0, d.factors),
        [items, respLength](const QByteArray& resp) {
            // Read in memory: the window never writes a converted row back.
            const DecodedResp a = DecodeResp(resp, items, respLength);
            // Codes are numbered from 1, so the copy skips element 0: item 1 lands at index 0 and
            // the result holds exactly `items` codes.
            return std::vector<quint8>(a.answers.codes.begin() + 1, a.answers.codes.begin() + 1 + items);
        },
        variant == 1 && boysWording ? d.items : 0);
    // The instruction check shows without the palette prefix it may carry.
    const auto texts = t.PanelTexts;
    // The wrapper calls the copy taken above; calling t.PanelTexts here would re-enter the wrapper
    // after the assignment.
    t.PanelTexts = [texts](const db::Table& qstn, int item, int option) {
        UnitSpclScl::ItemPanelTexts out = texts(qstn, item, option);
        out.item = BarColorPrefix::strip(out.item);
        return out;
    };
    t.RsltTable = d.rsltTable;
    t.QstnTable = d.qstnTable;
    return t;
}

}  // namespace factor
