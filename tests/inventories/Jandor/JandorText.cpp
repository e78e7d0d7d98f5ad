/*
 * Turns scores, subjects and item texts into the lines of the inventory's text files. The shared
 * UnitC0mm0n functions produce the export, the result head and the questionnaire copy, and get
 * from here the inventory's name, its counts and a row formatter. Only the result body, with its
 * profile block, score table and scale descriptions, is laid out here.
 */
#include "JandorText.h"

#include "db/Database.h"
#include "framework/core/UnitC0mm0n.h"
#include "text/Dates.h"
#include "text/Format.h"

namespace jandor {

using UnitC0mm0n::TextContent;

QStringList exportCardFields() { return UnitC0mm0n::ExportCardFields(); }

QStringList exportRowFields() { return UnitC0mm0n::ExportRowFields(); }

QByteArray exportRowLine(const QVariantList& row)
{
    // The shared formatter takes a callback for the answer blob, so the decoding of this
    // inventory's answers stays here; exportRowLine is in turn the callback that WriteCardExport
    // passes on.
    return UnitC0mm0n::ExportRowLine(row, kScaleCount, [](const QByteArray& resp) {
        return UnitC0mm0n::ExportAnswerChars(DecodeResp(resp).data(), kItemCount, isAnswered);
    });
}

TextContent WriteCardExport(const UnitC0mm0n::CardSample& sample, UnitC0mm0n::TextFileWriter& out)
{
    return UnitC0mm0n::WriteCardExport(sample, QStringLiteral("JandorExport"), exportRowLine, out);
}

QStringList RsltTextLines(const RsltTextSubject& subject, const JandorScores& scores,
                          const QList<ScaleTexts>& scaleTexts,
                          const std::optional<NearestProfileText>& nearest)
{
    return UnitC0mm0n::RsltTextHeader(QStringLiteral("Jandor"), subject) +
           RsltTextBody(scores, scaleTexts, nearest);
}

QStringList RsltTextBody(const JandorScores& scores, const QList<ScaleTexts>& scaleTexts,
                         const std::optional<NearestProfileText>& nearest)
{
    QStringList lines;
    if (nearest) {
        lines << QString()
              << QStringLiteral("Наиболее близкий стандартный профиль: ") + nearest->name.toUpper()
              << text::format(QStringLiteral("Коэффициент корреляции: %0.2f"), {nearest->r})
              << QString() << nearest->description << QString() << QString();
    }
    // The three labels are padded to 13 characters each, so the tab-separated columns start at the
    // same place.
    QString abbr = QStringLiteral("       Шкалы "), raw = QStringLiteral("  Сырой балл "),
            tScore = QStringLiteral("      Т-балл ");
    for (int i = 0; i < kScaleCount; ++i) {
        abbr += QLatin1Char('\t') + scaleAbbr(i + 1);
        raw += QLatin1Char('\t') + QString::number(scores.raw[i]);
        // Standard scores are held in hundredths: 5250 prints as 52,50.
        tScore += QLatin1Char('\t') + text::format(QStringLiteral("%1.2f"), {scores.stdScore[i] / 100.0});
    }
    lines << abbr << QString() << raw << QString() << QStringLiteral(" Сырой балл+ ") << QString()
          << tScore << QString() << QString();
    for (int i = 0; i < kScaleCount; ++i) {
        // value() gives empty texts past the end of a short list, where indexing would be out of
        // range.
        const ScaleTexts t = scaleTexts.value(i);
        QString textOf = t.cont;
        // Level texts only for a scale that has something to show, as on the screen.
        if (scores.answeredKeyed[i] > 0 && scores.raw[i] >= 0) {
            // The level text joins the same entry after a line break, so one list entry can take
            // two lines in the file; level 0 adds neither text.
            if (scores.level[i] > 0) textOf += QStringLiteral("\r\n") + t.contH;
            if (scores.level[i] < 0) textOf += QStringLiteral("\r\n") + t.contL;
        }
        lines << QStringLiteral(" ") << QStringLiteral("Шкала: ") + scaleAbbr(i + 1) +
                                            QStringLiteral(". ") + textOf
              << QString();
    }
    return lines;
}

QStringList QstnCopyLines(const QStringList& items)
{
    return UnitC0mm0n::QstnCopyLines(kQstnCopyTitle, kQstnCopyAnswers, items);
}

}  // namespace jandor
