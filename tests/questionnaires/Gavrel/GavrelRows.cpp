/*
 * Connects the scoring code to the stored rows: answers are decoded from Resp on reading, and
 * encoded and scored on saving through the shared quest helpers. The sample walk decodes and
 * scores the Resp of each chosen row again instead of reading stored scores. The display settings
 * start from the common answer screen and change three fonts.
 */
#include "GavrelRows.h"

#include "framework/core/QuestRows.h"
#include "db/Table.h"
#include "framework/core/SampleStats.h"
#include "framework/core/UnitTextFile.h"
#include "text/Colors.h"

namespace gavrel {

Answers LoadItemAnswers(const db::Table& rslt, bool* olderForm) {
    return DecodeResp(quest::ReadAnsweredResp(rslt), olderForm);
}

bool ScoreAndSaveRslt(db::Table& sbj, db::Table& rslt, const Answers& answers, bool appendRow) {
    return quest::SaveRsltRow(sbj, rslt, rowShape(), rowContent(answers), appendRow);
}

SampleStatistics RunSampleStatistics(const db::Table& sbj, const db::Table& rslt,
                                     const QVector<int>* only, int rule,
                                     const std::array<int, kTypeCount>& subject) {
    SampleStatistics stats(subject);
    UnitC0mm0n::ForEachCardSample(
        sbj, {QStringLiteral("NoSbj"), QStringLiteral("IntComm")}, rslt,
        {QStringLiteral("NoT"), QStringLiteral("Summ"), QStringLiteral("Resp")}, only,
        [&](const UnitC0mm0n::SampleSubject& s) {
            // Stays -1 when IntComm is 0 or matches no NoT of the subject; a match with the second
            // row gives 1.
            int marked = -1;
            const qint64 mark = s.card.value(1).toLongLong();
            for (int i = 0; i < s.rows.size() && marked < 0 && mark != 0; ++i)
                if (s.rows[i].value(0).toLongLong() == mark) marked = i;
            for (int i : UnitC0mm0n::ChooseSampleRows(int(s.rows.size()), rule, marked, false)) {
                // Values follow the field list above: 0 is NoT, 1 Summ, 2 Resp. The Summ test
                // comes after the choice, so a chosen row without answers is dropped and not
                // replaced by another.
                const QVariantList& r = s.rows[i];
                // A row whose Summ is 0 holds no answer, as the main window reads it.
                if (r.value(1).toInt() == 0) continue;
                stats.add(CalcGavrelTypes(DecodeResp(r.value(2).toByteArray())));
            }
            return true;
        });
    return stats;
}

UnitC0mm0n::TDspSettings DefaultDspSettings() {
    using namespace UnitC0mm0n;
    using quest::kCyrillic, text::clBlack, text::clTeal;
    const QString arial = QStringLiteral("Arial");
    // Must come first: the font settings below take their background from d.clWnd.
    TDspSettings d = quest::AnswerScreenDefaults();
    SetFontSetting(arial, 18, fsBold, kCyrillic, clTeal, d.clWnd, 0, d.FntSubTest);
    SetFontSetting(arial, 10, fsBold, kCyrillic, clBlack, d.clWnd, 0, d.FntCom);
    SetFontSetting(arial, 14, fsBold, kCyrillic, clTeal, d.clWnd, 0, d.FntType);
    return d;
}

bool LoadDspSettings(db::Table* tblInit) {
    // The questionnaire number doubles as the record number in tblInit.
    return quest::LoadDspSettings(tblInit, kNoTest, DefaultDspSettings());
}

}  // namespace gavrel
