/*
 * Formats scores, stored rows and item texts as plain lines, and unpacks Resp into single grade
 * codes. Both readers of Resp go through DecodeResp, so missing or unmarked items come out as
 * zeros and the output keeps its full length of 50 items.
 */
#include "HestorText.h"

#include "framework/core/UnitTextFile.h"
#include "text/Format.h"

namespace hestor {

SphereColor SphereColors(int sphere) {
    // clMaroon clGreen clOlive clNavy clPurple; clRed clLime clYellow clBlue clFuchsia.
    static const SphereColor kColors[kSphereCount] = {{0x000080, 0x0000FF},
                                                      {0x008000, 0x00FF00},
                                                      {0x008080, 0x00FFFF},
                                                      {0x800000, 0xFF0000},
                                                      {0x800080, 0xFF00FF}};
    // Sphere numbers outside 1..5 take the nearest valid colour pair instead of reading past the
    // table.
    return kColors[std::clamp(sphere, 1, kSphereCount) - 1];
}

QStringList ResultTextSpheres(const HestorScores& scores) {
    QStringList lines;
    for (int s = 1; s <= kSphereCount; ++s) {
        const int score = scores.sphere[s - 1];
        // Whole per cent with halves to even, from integers so that 30 of 60 is exactly 50.
        const int q = score * 100 / kSphereMax, rem = score * 100 % kSphereMax;
        // Score 31 gives q = 51 and rem = 40, so it rounds up to 52; score 32 gives 53 and rem =
        // 20 and stays.
        const int percent = 2 * rem > kSphereMax || (2 * rem == kSphereMax && q % 2) ? q + 1 : q;
        const auto& r = scores.ratingSums[s - 1];
        lines << QStringLiteral(" ") + sphereName(s) +
                     text::format(QStringLiteral(":  %d (%d"), {score, percent}) +
                     QStringLiteral("%)   ") +
                     QStringLiteral("%1,%2,%3").arg(r[0]).arg(r[1]).arg(r[2]);
    }
    return lines;
}

QByteArray ExportRowLine(const QVariantList& row) {
    QByteArray line = UnitC0mm0n::ExportValue(row.value(1)).toUtf8();
    const bool scored = row.value(2).toInt() != 0;
    // An unscored row still yields 50 groups, each "~000", so every line has the same number of
    // item fields.
    const Answers a = scored ? DecodeResp(row.value(3).toByteArray()) : blankAnswers();
    for (quint8 b : a) {
        line += '~';
        // Codes are 0..3, so each takes exactly one digit: the byte 0xB9 becomes "~123".
        for (int r = 1; r <= kRatingCount; ++r) line += char('0' + gradeCode(b, r));
    }
    return line;
}

QStringList QstnCopyText(const QStringList& items) {
    QStringList lines{QStringLiteral("  ОПГ-Вопросы"), QString()};
    QString headings;
    for (int r = 1; r <= kRatingCount; ++r) headings += QStringLiteral("       ") + ratingHeading(r);
    for (int i = 0; i < items.size(); ++i) {
        lines << text::format(QStringLiteral("%3d. "), {i + 1}) + items[i];
        lines << headings << QString();
    }
    return lines;
}

std::vector<quint8> RatingPositions(const QByteArray& resp) {
    const Answers a = DecodeResp(resp);
    std::vector<quint8> p(kItemCount * kRatingCount, 0);
    // The vector index is 0-based: rating 1 of item 2 lands at 3, and rating 3 of item 50 at 149,
    // the last place.
    for (int i = 0; i < kItemCount; ++i)
        for (int r = 1; r <= kRatingCount; ++r) p[i * kRatingCount + r - 1] = quint8(gradeCode(a[i], r));
    return p;
}

}  // namespace hestor
