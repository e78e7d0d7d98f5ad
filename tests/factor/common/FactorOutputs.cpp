#include "FactorOutputs.h"

#include <array>

#include "FactorDefs.h"
#include "Answers.h"
#include "db/Database.h"
#include "framework/UnitC0mm0n.h"
#include "text/Dates.h"

namespace factor {

using UnitC0mm0n::ExportField;
using UnitC0mm0n::TextContent;

namespace {

// A Resp holding this character (Cyrillic small о in code page 1251) marks a row kept as raw
// scores in Scales.
constexpr char kScaleRowMark = char(0xEE);

QString fieldText(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate) return ExportField(text::dateToText(v.toDate()));
    return ExportField(v.toString());
}

// Numbers and dates only, so the row lines are built as bytes: they are most of a large export.
QByteArray fieldBytes(const QVariant& v) {
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return QByteArray::number(v.toLongLong());
    return fieldText(v).toLatin1();
}

QByteArray rowLine(int variant, const QVariantList& r) {
    const VariantDef& d = variantDef(variant);
    QByteArray line = fieldBytes(r[0]) + '~' + fieldBytes(r[1]) + '~' + fieldBytes(r[2]);
    const QByteArray resp = r[3].toByteArray();
    if (resp.contains(kScaleRowMark)) {
        std::array<qint16, UnitC0mm0n::kScalesWords> words{};
        UnitC0mm0n::BytesToWords(r[4].toByteArray(), words.data(), int(words.size()));
        line += '~';
        for (int f = 1; f <= d.factors; ++f) line += QByteArray::number(words[f] + 1) + '~';
        return line + kScaleRowMark;
    }
    const DecodedResp a = DecodeResp(resp, d.items, d.respLength);
    const qsizetype at = line.size();
    line.resize(at + 2 * d.items);
    char* p = line.data() + at;
    for (int i = 1; i <= d.items; ++i) {
        const int code = a.answers.at(i);
        *p++ = '~';
        *p++ = isAnswer(code) ? char('0' + code) : ' ';
    }
    return line;
}

}  // namespace

QStringList exportCardFields() {
    return {QStringLiteral("NoSbj"),  QStringLiteral("FIO"),    QStringLiteral("Sex"),
            QStringLiteral("BDay"),   QStringLiteral("Group1"), QStringLiteral("Group2"),
            QStringLiteral("Group3"), QStringLiteral("Group4"), QStringLiteral("Group5"),
            QStringLiteral("Group6"), QStringLiteral("Note"),   QStringLiteral("Test")};
}

QStringList exportRowFields() {
    return {QStringLiteral("NoT"), QStringLiteral("Date"), QStringLiteral("Summ"),
            QStringLiteral("Resp"), QStringLiteral("Scales")};
}

TextContent WriteCardExport(int variant, const UnitC0mm0n::CardSample& sample,
                            UnitC0mm0n::TextFileWriter& out) {
    if (sample.withRows == 0) return TextContent::Nothing;
    // The header counts exactly the subject blocks that follow.
    out.line(variantDef(variant).fileWord + QStringLiteral("Export ") +
             QString::number(sample.withRows));
    int written = 0;
    sample.walk([&](const UnitC0mm0n::SampleSubject& s) {
        if (s.rows.isEmpty()) return true;
        QString line = fieldText(s.card[0]) + QLatin1Char('~') + QString::number(s.rows.size());
        for (int i = 1; i < s.card.size(); ++i) line += QLatin1Char('~') + fieldText(s.card[i]);
        out.line(line);
        for (const QVariantList& r : s.rows) out.line(rowLine(variant, r));
        ++written;
        return true;
    });
    if (written != sample.withRows)
        throw db::Error(db::ErrorKind::Other,
                        QStringLiteral("Картотека изменилась во время экспорта. Повторите экспорт."));
    return TextContent::Written;
}

QStringList QstnCopyLines(const QString& fileWord, const QVector<CopyItem>& items) {
    QStringList lines{QStringLiteral("  ") + fileWord + QStringLiteral("-Вопросы"), QString()};
    const QString lead(5, QLatin1Char(' '));
    for (int i = 0; i < items.size(); ++i) {
        lines << QStringLiteral("%1. ").arg(i + 1, 3) + items[i].qstn;
        for (const QString& r : items[i].rsp) lines << lead + r;
    }
    return lines;
}

int FactorTextRecord(int variant, int scale) {
    const VariantDef& d = variantDef(variant);
    if (scale < 0 || scale >= d.abbr.size()) return 0;
    if (scale >= d.factors) return 19 + (scale - d.factors);
    const QString abbr = d.abbr[scale];
    const int adult = adultOrder().indexOf(abbr);
    if (adult >= 0) return adult + 1;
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
            add(DocLook::Body, texts.general ? texts.general(generalTextRecord(s, sten)) : QString());
            empty();
        }
    }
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
            if (level == 0) continue;
            const int record = FactorTextRecord(variant, s) + (closed ? kClosedTextOffset : 0);
            add(DocLook::Body, lead + (texts.factor ? texts.factor(record, level) : QString()));
            empty();
        }
    }
    if (parts[3]) {
        const QVector<AddInfoLine> info = addInfoLines(scores.ruleHits);
        if (!info.isEmpty()) gap();
        for (const AddInfoLine& l : info) {
            DocLine line{l.rule > 0 ? DocLook::Body : DocLook::Heading, l.text, l.bold, {}};
            if (l.rule > 0) line.tail = QStringLiteral("  ") + (texts.rule ? texts.rule(l.rule) : QString());
            lines.append(line);
        }
    }
    return lines;
}

}  // namespace factor
