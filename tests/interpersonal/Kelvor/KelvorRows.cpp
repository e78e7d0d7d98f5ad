/*
 * Converts between this method's answer cells, norms and settings and the forms that the shared
 * questionnaire code works with. The scores are worked out from the cells at each save, so a row's
 * answers, answered count and scales come from one source. The distribution description hands over
 * small functions that decode a stored answer string again when they are called.
 */
#include "KelvorRows.h"

#include "MeanSdNorms.h"
#include "framework/core/QuestRows.h"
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
    // The shared row counts scales from 1 and raw counts from 0: raw[0] goes to scales[1], and
    // slot 0 is not set here.
    for (int k = 0; k < kScaleCount; ++k) c.scales[k + 1] = qint16(s.raw[k]);
    return c;
}

Cells LoadItemAnswers(const db::Table& rslt) { return DecodeResp(quest::ReadResp(rslt)); }

void SaveKelvorRow(db::Table& sbj, db::Table& rslt, const Cells& cells, bool appendRow) {
    quest::SaveRsltRow(sbj, rslt, rowShape(), rowContent(cells), appendRow);
}

// A blob that cannot be read gives nullopt, so the caller can tell it from norms of zero.
std::optional<KelvorNormValues> NormValuesOf(const QByteArray& nvalue) {
    interpersonal::MeanSdNormSet set;
    if (!interpersonal::ReadNormValueBlob(nvalue, kScaleCount, set)) return std::nullopt;
    KelvorNormValues n;
    for (int k = 0; k < kScaleCount; ++k) {
        n.mean100[k] = set.means.value(k);
        n.sd100[k] = set.sds.value(k);
    }
    return n;
}

QByteArray NormValueBytes(const KelvorNormValues& norms) {
    interpersonal::MeanSdNormSet set;
    set.means = QVector<qint32>(norms.mean100.begin(), norms.mean100.end());
    set.sds = QVector<qint32>(norms.sd100.begin(), norms.sd100.end());
    return interpersonal::NormValueBlob(set, kScaleCount);
}

UnitC0mm0n::TDspSettings DefaultDspSettings() {
    using namespace UnitC0mm0n;
    const QString arial = QStringLiteral("Arial");
    constexpr int kDefFontSize = 11;
    TDspSettings d;
    d.clWnd = text::clBtnFace;
    d.clFrm = text::clBtnFace;
    // The value is positive because both fonts below share face, size and weight and so have one
    // height. A change to either font needs a new value here.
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
    // Items count from 1, one block of statements per situation: item 20 gives (20 - 1) % 18 + 1 =
    // 2, the second statement of the second situation.
    t.ItemCount = kCells;
    t.OptCount = 2;
    t.SclCount = kScaleCount;
    // Every cell counts in a member's fit; the statements of a scale also in its contribution.
    t.OptionScale = [](int item, int) { return StatementScale((item - 1) % kStatements + 1); };
    t.LoadItemAnswers = [](const QByteArray& resp) {
        const Cells c = DecodeResp(resp);
        std::vector<quint8> out(c.size());
        // A second mark and a blank both become option 2: first, second, blank turn into 1, 2, 2.
        for (qsizetype i = 0; i < c.size(); ++i) out[size_t(i)] = c[i] == kFirst ? 1 : 2;
        return out;
    };
    // Only a testing with a done situation enters the sample's counts.
    t.RowCounted = [](const QByteArray& resp) { return CalcRawScores(DecodeResp(resp)).summ > 0; };
    // Two members are alike by their first marks only.
    t.OptionWeight = {1, 0};
    for (int k = 1; k <= kScaleCount; ++k) t.SclAbbr << scaleAbbr(k);
    t.OptCaption = {QStringLiteral("Х"), QStringLiteral("0")};
    t.RsltTable = QStringLiteral("KelvorRslt.DB");
    t.QstnTable = QStringLiteral("KelvorPict.db");
    return t;
}

}  // namespace kelvor
