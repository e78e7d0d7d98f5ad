#include "KelvorRows.h"

#include <QtEndian>

#include "QuestRows.h"
#include "db/Table.h"
#include "text/Colors.h"

namespace kelvor {

const quest::RowShape& rowShape() {
    static const quest::RowShape shape{kNoTest, kSituations, blankResp()};
    return shape;
}

quest::RowContent rowContent(const Cells& cells) {
    const KelvorScores s = CalcRawScores(cells);
    quest::RowContent c;
    c.resp = EncodeResp(cells);
    c.answered = s.summ;
    for (int k = 0; k < kScaleCount; ++k) c.scales[k + 1] = qint16(s.raw[k]);
    return c;
}

Cells LoadItemAnswers(const db::Table& rslt) { return DecodeResp(quest::ReadResp(rslt)); }

void SaveKelvorRow(db::Table& sbj, db::Table& rslt, const Cells& cells, bool appendRow) {
    quest::SaveRsltRow(sbj, rslt, rowShape(), rowContent(cells), appendRow);
}

std::optional<KelvorNormValues> NormValuesOf(const QByteArray& nvalue) {
    if (nvalue.size() != 4 * 2 * kScaleCount) return std::nullopt;
    KelvorNormValues n;
    const auto word = [&](int i) { return qFromLittleEndian<qint32>(nvalue.constData() + 4 * i); };
    for (int k = 0; k < kScaleCount; ++k) {
        n.mean100[k] = word(k);
        n.sd100[k] = word(kScaleCount + k);
    }
    return n;
}

QByteArray NormValueBytes(const KelvorNormValues& norms) {
    QByteArray out(4 * 2 * kScaleCount, '\0');
    for (int k = 0; k < kScaleCount; ++k) {
        qToLittleEndian<qint32>(norms.mean100[k], out.data() + 4 * k);
        qToLittleEndian<qint32>(norms.sd100[k], out.data() + 4 * (kScaleCount + k));
    }
    return out;
}

UnitC0mm0n::TDspSettings DefaultDspSettings() {
    using namespace UnitC0mm0n;
    const QString arial = QStringLiteral("Arial");
    constexpr int kDefFontSize = 11;
    TDspSettings d;
    d.clWnd = text::clBtnFace;
    d.clFrm = text::clBtnFace;
    d.BtnSz = 0x00120253;  // text width 595 in the low word, height 18 in the high word
    SetFontSetting(arial, kDefFontSize, fsBold, quest::kCyrillic, text::clWhite, text::clTeal, 0,
                   d.FntPrss);
    SetFontSetting(arial, kDefFontSize, fsBold, quest::kCyrillic, text::clBlack, text::clBtnFace,
                   0, d.FntFree);
    return d;
}

bool LoadDspSettings(db::Table* tblInit) {
    return quest::LoadDspSettings(tblInit, kNoTest, DefaultDspSettings());
}

UnitSpclScl::TSpclSclTest DistributionTest() {
    UnitSpclScl::TSpclSclTest t;
    t.NoTest = kNoTest;
    t.ItemCount = kCells;
    t.OptCount = 2;
    t.SclCount = kScaleCount;
    t.KeySlots = kSituations * 6;  // the largest scale has six statements
    t.Key.assign(size_t(t.SclCount) * t.KeySlots, 0);
    std::array<int, kScaleCount> used{};
    for (int s = 1; s <= kSituations; ++s)
        for (int j = 1; j <= kStatements; ++j)
            if (const int k = StatementScale(j))
                t.Key[size_t(k - 1) * t.KeySlots + used[k - 1]++] = cellIndex(s, j) + 1;
    for (int k = 1; k <= kScaleCount; ++k) t.SclAbbr << scaleAbbr(k);
    t.OptCaption = {QStringLiteral("Х"), QStringLiteral("0")};
    t.OptColor = {0x008000, 0x8888DD};
    t.LoadItemAnswers = [](const QByteArray& resp) {
        const Cells c = DecodeResp(resp);
        std::vector<quint8> out(c.size());
        for (qsizetype i = 0; i < c.size(); ++i)
            out[size_t(i)] = c[i] == kFirst ? 1 : c[i] == kSecond ? 2 : 0;
        return out;
    };
    // A page a situation: cells (s - 1)·18 + 1 .. s·18.
    t.ItemsPerPage = kStatements;
    t.ItemAxisTitle = QStringLiteral("я ч е й к и  (по ситуациям)");
    t.RefItemsCaption = QStringLiteral("Референтные утверждения");
    t.DescribeItem = [](int item, int code) {
        const int s = (item - 1) / kStatements + 1, j = (item - 1) % kStatements + 1;
        const int k = StatementScale(j);
        UnitSpclScl::ItemCaption c;
        c.heading = QStringLiteral("Ситуация %1 ").arg(s) + (k ? scaleAbbr(k) : QString()) +
                    QStringLiteral(" (%1)").arg(j);
        c.detail = KelvorStatements().value(j - 1).trimmed() +
                   (code == 1 ? QStringLiteral(" — Х") : code == 2 ? QStringLiteral(" — 0")
                                                                     : QString());
        return c;
    };
    t.Contrib = UnitSpclScl::ContribMode::MenuHidden;
    t.FirstScaleAtTop = true;
    return t;
}

}  // namespace kelvor
