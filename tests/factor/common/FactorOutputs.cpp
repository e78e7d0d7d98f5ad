/*
 * Turns stored answers, scores and card data into finished lines of text and works out which text
 * record belongs to a scale and sten. Each function takes its data as arguments and keeps nothing
 * between calls; the variant definition supplies item count, factor count and scale order. Scales
 * are counted from 0, primaries before secondary factors, while records are counted from 1. The
 * result document gets its texts through callbacks, so it can be built without a database.
 */
#include "FactorOutputs.h"

#include <array>
#include <cctype>

#include "FactorDefs.h"
#include "Answers.h"
#include "db/Database.h"
#include "framework/core/UnitC0mm0n.h"
#include "text/Dates.h"

namespace factor {


namespace {

}  // namespace

namespace {

constexpr int kPrefixLength = 7;

// The first section sign must stand at index 6. A text without one gives -1, and "0102§" gives 4,
// so neither counts as having a prefix. The digits are not looked at here.
bool hasPrefix(const QString& qstn) {
    return qstn.indexOf(QChar(0x00A7)) == kPrefixLength - 1;
}

}  // namespace

BarColorPrefix BarColorPrefix::read(const QString& qstn, int colourCount) {
    BarColorPrefix p;
    if (!hasPrefix(qstn)) return p;
    // The values are collected apart and copied only after all three have passed. A fault in the
    // last pair therefore leaves every default in place, not a mixture of read and default
    // colours.
    int read[3];
    for (int k = 0; k < 3; ++k) {
        bool ok = false;
        const QString digits = qstn.mid(2 * k, 2);
        read[k] = digits.toInt(&ok, 16);
        // toInt takes signs and blanks; the prefix holds two hexadecimal digits and nothing else.
        for (QChar c : digits)
            if (!isxdigit(c.toLatin1())) ok = false;
        // An index must be below the number of colours: with 50 colours, FF = 255 makes the whole
        // prefix Bad.
        if (!ok || read[k] >= colourCount) {
            p.state = State::Bad;
            return p;
        }
    }
    for (int k = 0; k < 3; ++k) p.indices[k] = read[k];
    p.state = State::Read;
    return p;
}

// The digits are not checked, so a prefix that read would call Bad is removed as well.
QString BarColorPrefix::strip(const QString& qstn) {
    return hasPrefix(qstn) ? qstn.mid(kPrefixLength) : qstn;
}

QByteArray ExportRowLine(int variant, const QVariantList& r) {
    const VariantDef& d = variantDef(variant);
    const QByteArray resp = r.value(3).toByteArray();
    // Rows kept as raw scores must branch off before decoding, since their Resp field does not
    // hold item answers.
    if (resp.contains(UnitC0mm0n::kScaleRowMark)) return UnitC0mm0n::ScaleValuesRowLine(r, d.factors);
    QByteArray line = UnitC0mm0n::ExportRowStart(r);
    const DecodedResp a = DecodeResp(resp, d.items, d.respLength);
    const qsizetype at = line.size();
    // Each item takes exactly two bytes, a "~" and a digit or blank, so 187 items add 374 bytes
    // and answers 1, 2, 3 begin as "~1~2~3". The pointer is taken after the resize, which may move
    // the buffer.
    line.resize(at + 2 * d.items);
    char* p = line.data() + at;
    for (int i = 1; i <= d.items; ++i) {
        const int code = a.answers.at(i);
        *p++ = '~';
        *p++ = isAnswer(code) ? char('0' + code) : ' ';
    }
    return line;
}

QStringList QstnCopyLines(const QString& fileWord, const QVector<CopyItem>& items) {
    QStringList lines{QStringLiteral("  ") + fileWord + QStringLiteral("-Вопросы"), QString()};
    // Five blanks match the width of the item number: three places, a full stop and a blank. The
    // answers thus start below the question text for up to 999 items.
    const QString lead(5, QLatin1Char(' '));
    for (int i = 0; i < items.size(); ++i) {
        // The question is appended after the number has been filled in, so a "%1" within its text
        // stays as written.
        lines << QStringLiteral("%1. ").arg(i + 1, 3) + items[i].qstn;
        for (const QString& r : items[i].rsp) lines << lead + r;
    }
    return lines;
}

QVector<PrintedScale> PrintedScales(Build build, int variant, const QVector<int>& raw,
                                    const QVector<int>& stens) {
    const VariantDef& d = variantDef(variant);
    QVector<PrintedScale> out;
    for (int s = 0; s < d.abbr.size(); ++s) {
        const int sten = stens.value(s);
        PrintedScale p;
        // A missing sten counts as 0 and so selects the low pole. Scale 2 with sten 7 gives record
        // 2 * 2 + 2 = 6.
        p.record = generalTextRecord(s, sten);
        if (s < d.factors)
            p.score = QStringLiteral(" %1 (%2)").arg(raw.value(s)).arg(sten);
        else if (build == Build::Adult)
            p.score = QStringLiteral(" %1 (%2)")
                          .arg(secondaryRawSum(adultSecondaryWeights(), raw, s - d.factors + 1))
                          .arg(sten);
        else
            p.score = QStringLiteral(" %1").arg(sten);
        out.append(p);
    }
    return out;
}

// Variants order their factors differently, so a primary factor is looked up by its abbreviation
// rather than its index. A scale outside the variant gives 0, which is no valid record. Secondary
// factors need no lookup: with 12 primaries, scale 15 gives 19 + 3 = 22.
int FactorTextRecord(int variant, int scale) {
    const VariantDef& d = variantDef(variant);
    if (scale < 0 || scale >= d.abbr.size()) return 0;
    if (scale >= d.factors) return 19 + (scale - d.factors);
    const QString abbr = d.abbr[scale];
    const int adult = adultOrder().indexOf(abbr);
    if (adult >= 0) return adult + 1;
    // Whatever is neither in the adult order nor D lands on 18, so a new abbreviation would
    // silently share that record.
    return abbr == QLatin1String("D") ? 17 : 18;
}

QVector<DocLine> RsltDocLines(Build build, int variant, const RsltDocSubject& subject,
                              const RsltDocScores& scores, const OutputParts& parts,
                              const RsltDocTexts& texts) {
    const VariantDef& d = variantDef(variant);
    QVector<DocLine> lines;
    const QString lead = QStringLiteral(" ");
    auto add = [&](DocLook look, const QString& text) { lines.append({look, text, false, {}}); };
    auto empty = [&] { add(DocLook::Body, QString()); };
    // Before a part one empty line, and a second one when the last line is not empty.
    auto gap = [&] {
        const bool lastEmpty = !lines.isEmpty() && lines.last().text.isEmpty() &&
                               lines.last().tail.isEmpty();
        empty();
        if (!lastEmpty) empty();
    };

    add(DocLook::Title, lead + d.fileWord + QStringLiteral(" RegNo ") +
                            QString::number(subject.noSbj) + QStringLiteral("    TestNo") +
                            QString::number(subject.rowPosition));
    empty();
    add(DocLook::Heading, lead + QStringLiteral("ФИО: ") + subject.fio);
    add(DocLook::Body, lead + QStringLiteral("Пол: ") + subject.sex);
    add(DocLook::Body, lead + QStringLiteral("Дата рождения: ") + subject.bday);
    add(DocLook::Body, lead + QStringLiteral("Дата теста: ") + subject.testDate);
    add(DocLook::Body, lead + QStringLiteral("Возраст: ") + subject.age);
    for (int k = 0; k < subject.attrCaptions.size(); ++k)
        add(DocLook::Body,
            lead + subject.attrCaptions[k] + QStringLiteral(": ") + subject.attrValues.value(k));
    add(DocLook::Body, lead + QStringLiteral("Комментарий: ") + subject.note);

    empty();
    add(DocLook::Heading, lead + QStringLiteral("Личностный профиль"));
    empty();
    const QString tab = QStringLiteral("\t");
    QStringList raw, stens;
    // The raw score row covers primaries only, while the sten row covers the secondary factors
    // too, so it has more columns. Missing values print as 0.
    for (int f = 0; f < d.factors; ++f) raw << QString::number(scores.raw.value(f));
    for (int s = 0; s < d.abbr.size(); ++s) stens << QString::number(scores.stens.value(s));
    add(DocLook::Fixed, lead + QStringLiteral("Факторы:") + tab + d.abbr.join(tab));
    add(DocLook::Fixed, lead + QStringLiteral("Баллы:") + tab + raw.join(tab));
    add(DocLook::Fixed, lead + QStringLiteral("Стены:") + tab + stens.join(tab));

    if (parts[0]) {
        gap();
        add(DocLook::Heading, lead + QStringLiteral("Общая интерпретация"));
        empty();
        for (int s = 0; s < d.abbr.size(); ++s) {
            const int sten = scores.stens.value(s);
            add(DocLook::Heading, QStringLiteral("Фактор ") + d.abbr[s] + QStringLiteral(":  ") +
                                      PoleText(build, variant, false, s, sten));
            // Without a callback the line is still added, only empty, so the layout does not
            // depend on the texts being there.
            add(DocLook::Body, texts.general ? texts.general(generalTextRecord(s, sten)) : QString());
            empty();
        }
    }
    // One loop serves both parts: 0 is the detailed one, switched by parts[1], and 1 the closed
    // one, switched by parts[2].
    for (int closed = 0; closed < 2; ++closed) {
        if (!parts[1 + closed]) continue;
        gap();
        add(DocLook::Heading, lead + (closed ? QStringLiteral("Закрытая") : QStringLiteral("Детальная")) +
                                  QStringLiteral(" интерпретация"));
        empty();
        for (int s = 0; s < d.abbr.size(); ++s) {
            const int level = StenLevel(scores.stens.value(s));
            add(DocLook::Heading, lead + QStringLiteral("Фактор ") + d.abbr[s] +
                                      (level >= 3 ? QLatin1Char('+') : QLatin1Char('-')));
            // A scale of class 0 keeps its heading, with a minus sign, but gets neither text nor
            // empty line.
            if (level == 0) continue;
            const int record = FactorTextRecord(variant, s) + (closed ? kClosedTextOffset : 0);
            add(DocLook::Body, lead + (texts.factor ? texts.factor(record, level) : QString()));
            empty();
        }
    }
    if (parts[3]) {
        // The lines are fetched before the gap is added, so a document without any ends without
        // stray empty lines.
        const QVector<AddInfoLine> info = addInfoLines(scores.ruleHits);
        if (!info.isEmpty()) gap();
        for (const AddInfoLine& l : info) {
            // A rule number above 0 marks a pattern line that receives a text; any other line is a
            // heading.
            DocLine line{l.rule > 0 ? DocLook::Body : DocLook::Heading, l.text, l.bold, {}};
            if (l.rule > 0) line.tail = QStringLiteral("  ") + (texts.rule ? texts.rule(l.rule) : QString());
            lines.append(line);
        }
    }
    return lines;
}

}  // namespace factor
