#include "JandorRows.h"

#include "framework/UnitC0mm0n.h"
#include "text/Colors.h"

namespace jandor {

namespace {

const QString kResp = QStringLiteral("Resp");
const QString kSumm = QStringLiteral("Summ");
const QString kCmplt = QStringLiteral("cmplt");
const QString kAge = QStringLiteral("Age");
const QString kDate = QStringLiteral("Date");
const QString kScales = QStringLiteral("Scales");

bool rowComplete(const db::Table& rslt) { return rslt.asBool(kCmplt); }

}  // namespace

QByteArray scalesBlob(const JandorScores& s)
{
    std::array<qint16, UnitC0mm0n::kScalesWords> words{};
    for (int i = 0; i < kScaleCount; ++i) words[i + 1] = qint16(s.raw[i]);
    return UnitC0mm0n::WordsToBytes(words.data(), int(words.size()));
}

void NewRsltRow(bool append, db::Table& rslt, int ageMonths)
{
    if (append) rslt.append();
    else rslt.edit();
    rslt.setValue(kDate, QDate::currentDate());
    rslt.setValue(kCmplt, false);
    rslt.setValue(kAge, qMax(ageMonths, 0));
    rslt.setValue(kSumm, 0);
    rslt.setBytes(kResp, blankResp());
    rslt.setBytes(kScales, scalesBlob(JandorScores{}));
    UnitC0mm0n::PostOrCancel(rslt);
}

Answers LoadItemAnswers(const db::Table& rslt, bool* olderForm)
{
    if (rslt.isEmpty()) {
        if (olderForm) *olderForm = false;
        return blankAnswers();
    }
    return DecodeResp(rslt.asBytes(kResp), olderForm);
}

int rowAgeMonths(const db::Table& sbj, const db::Table& rslt)
{
    if (sbj.isEmpty() || rslt.isEmpty()) return -1;
    return UnitC0mm0n::CalcAgeMonths(sbj.asDate(QStringLiteral("BDay")), rslt.asDate(kDate));
}

bool WriteRsltRow(db::Table& rslt, const Answers& answers, const JandorScores& scores,
                  int ageMonths)
{
    const bool complete = scores.answeredCount == kItemCount;
    rslt.edit();
    rslt.setBytes(kResp, EncodeResp(answers));
    rslt.setValue(kSumm, scores.answeredCount);
    rslt.setValue(kCmplt, complete);
    if (ageMonths >= 0) rslt.setValue(kAge, ageMonths);
    rslt.setBytes(kScales, scalesBlob(scores));
    UnitC0mm0n::PostOrCancel(rslt);
    return complete;
}

JandorScores ScoreAndSaveRslt(db::Table& sbj, db::Table& rslt, const Answers& answers,
                              bool appendRow)
{
    const JandorScores scores =
        CalcScaleLevels(answers, sexCodeOf(sbj.asString(QStringLiteral("Sex"))));
    UnitC0mm0n::InTransaction(sbj, rslt, [&] {
        if (appendRow) {
            const QDate bday = sbj.asDate(QStringLiteral("BDay"));
            NewRsltRow(true, rslt, UnitC0mm0n::CalcAgeMonths(bday, QDate::currentDate()));
        }
        if (WriteRsltRow(rslt, answers, scores, rowAgeMonths(sbj, rslt)))
            UnitC0mm0n::WriteTestStatus(sbj, kNoTest, QLatin1Char('*'));
    });
    return scores;
}

void DeleteRsltRow(db::Table& sbj, db::Table& rslt)
{
    UnitC0mm0n::DeleteRsltRow(sbj, rslt, kNoTest, rowComplete);
}

void UpdateRowAges(db::Table& sbj, db::Table& rslt)
{
    if (rslt.isEmpty()) return;
    const qint64 current = rslt.currentKey();
    UnitC0mm0n::InTransaction(sbj, rslt, [&] {
        for (rslt.first(); !rslt.eof(); rslt.next()) {
            const int age = rowAgeMonths(sbj, rslt);
            if (age < 0 || age == rslt.asInt(kAge)) continue;
            rslt.edit();
            rslt.setValue(kAge, age);
            rslt.post();
        }
    });
    rslt.locateKey(current);
}

bool LoadDspSettings(db::Table* tblInit)
{
    using namespace UnitC0mm0n;
    using text::clBtnFace, text::clTeal, text::clWhite;
    constexpr int kCyrillic = 204;
    TDspSettings& d = DefDspSettings;
    d = TDspSettings{};
    d.clWnd = clBtnFace;
    d.clFrm = clBtnFace;
    d.BtnSz = BtnTxtWidth;
    SetFontSetting(QStringLiteral("Arial"), 12, 0, kCyrillic, 0, clBtnFace, 0, d.FntTxt);
    SetFontSetting(QStringLiteral("Arial"), 10, fsBold, kCyrillic, clWhite, clTeal, 0, d.FntPrss);
    SetFontSetting(QStringLiteral("Arial"), 10, 0, kCyrillic, 0, clBtnFace, 0, d.FntFree);
    if (!tblInit) {
        CurDspSettings = d;
        return false;
    }
    return LoadDspRecord(*tblInit, kNoTest, d, CurDspSettings);
}

}  // namespace jandor
