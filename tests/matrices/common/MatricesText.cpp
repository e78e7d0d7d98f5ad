/*
 * Turns testings into text: grid rows, the protocol file's lines, the content of the printed
 * protocol, and the card-index export. The first three read one testing in memory, whose key and,
 * for the protocols, scores and times must already be filled in. The export takes just the form
 * and the key from its testing and reads the answers from the sample's rows. Each of them branches
 * on whether the form has two sets, since scores, times and limits are then kept per set instead
 * of per series.
 */
#include "MatricesText.h"

#include <QDate>

#include "db/Database.h"
#include "framework/core/UnitC0mm0n.h"
#include "text/Dates.h"
#include "text/Format.h"

namespace matrices {

using UnitC0mm0n::TextContent;

namespace {

constexpr int kValueMax = 128;

// A subject value of the protocol: at most 128 characters, an empty one as one blank.
QString value(const QString& v) {
    const QString cut = v.left(kValueMax);
    return cut.isEmpty() ? QStringLiteral(" ") : cut;
}

// The same in the export, where the separator inside a text becomes a blank.
QString exportValue(const QVariant& v, QChar sep) {
    // A date is converted explicitly because QVariant's own text for it is the ISO form,
    // 2010-03-15, while the export writes 15.03.2010.
    const QString text =
        v.typeId() == QMetaType::QDate ? text::dateToText(v.toDate()) : v.toString();
    return UnitC0mm0n::ExportField(text.left(kValueMax), sep);
}

}  // namespace

// The answer key must cover every answered item, since it is read at the same index as the answer
// without a length check.
QList<QStringList> AnswerGridRows(const Testing& t) {
    QList<QStringList> rows;
    for (int k = 1; k <= t.itemCount(); ++k) {
        const char a = t.itemAnswers.at(k - 1);
        if (!IsAnswerChar(a)) continue;
        QStringList cells;
        if (t.twoSets()) {
            const int set = k > 12 ? 2 : 1;
            const int inSet = k - setOffset(set);
            cells << QString::number(set)
                  << (set == 2 ? text::format(QStringLiteral("%d (%d)"), {inSet, k})
                               : QString::number(inSet));
        } else {
            cells << itemLabel(t.variant(), k);
        }
        // Answers and key are indexed from 0 but the seconds by item number, hence k - 1 beside k
        // for the same item.
        cells << QString(QLatin1Char(a)) << QString(QLatin1Char(t.answerKey().at(k - 1)))
              << QString::number(t.itemSeconds[k]);
        rows << cells;
    }
    return rows;
}

// Computes no scores itself: scoreSet for both sets, or scoreSeries, has to run first, or the
// score and time lines show stale values.
QStringList ProtocolLines(const Testing& t, const ProtocolSubject& s) {
    QStringList lines;
    lines << t.variant().exportWord + QStringLiteral(" RegNo ") + QString::number(s.noSbj) +
                 QStringLiteral("    TestNo") + QString::number(s.rowPosition);
    lines << QStringLiteral("ФИО: ") + value(s.fio) << QStringLiteral("Пол: ") + value(s.sex)
          << QStringLiteral("Дата рождения: ") + value(s.bday)
          << QStringLiteral("Дата теста: ") + value(s.testDate) << s.age;
    // Six lines come out however short the lists are: value(k) yields an empty string past the
    // end, which becomes an empty caption or a blank value. This keeps the lines below at fixed
    // positions.
    for (int k = 0; k < 6; ++k)
        lines << s.attrCaptions.value(k) + QStringLiteral(": ") + value(s.attrValues.value(k));
    lines << QStringLiteral("Комментарий: ") + s.note << QString();

    if (t.twoSets()) {
        for (int n = 1; n <= 2; ++n) {
            lines << QString();
            // Timer marks and evaluations are indexed from 0, setScore and setTime by set number,
            // so n - 1 and n mean the same set here.
            if (t.cond.timerVisible[n - 1]) lines << QStringLiteral("+ Таймер") + QString::number(n);
            lines << text::format(QStringLiteral("Балл") + QString::number(n) + QStringLiteral(" - %d"),
                                  {t.setScore[n]})
                  << text::format(QStringLiteral("Время") + QString::number(n) +
                                      QStringLiteral(" - %d сек"),
                                  {t.setTime[n]})
                  << s.evaluation.value(n - 1);
        }
        lines << QString() << QString() << QStringLiteral("Протокол") << QString();
        // Each row of the main window's grid under titles that name its cells: the item's
        // number, its number within the set, the set, the answer, the key and the seconds.
        lines << QStringLiteral("№\tЗад\tПоп\tОтв\tПра\tВремя\t");
        for (int k = 1; k <= t.itemCount(); ++k) {
            const char a = t.itemAnswers.at(k - 1);
            if (!IsAnswerChar(a)) continue;
            const int set = k > 12 ? 2 : 1;
            // The row ends with a tab as the title line does, giving both six tabs and keeping the
            // columns aligned.
            lines << QString::number(k) + QLatin1Char('\t') + QString::number(k - setOffset(set)) +
                         QLatin1Char('\t') + QString::number(set) + QLatin1Char('\t') +
                         QLatin1Char(a) + QLatin1Char('\t') +
                         QLatin1Char(t.answerKey().at(k - 1)) + QLatin1Char('\t') +
                         QString::number(t.itemSeconds[k]) + QLatin1Char('\t');
        }
        return lines;
    }

    // The index picks the wording, not the minutes: 0, 1 and 2 have fixed texts, and any other
    // index prints tmLmt, as 25 does with "25 мин".
    switch (t.cond.tmLmtIndex[0]) {
    case 0: lines << QStringLiteral("Без ограничений"); break;
    case 1: lines << QStringLiteral("30 мин"); break;
    case 2: lines << QStringLiteral("40 мин"); break;
    default: lines << QString::number(t.cond.tmLmt[0]) + QStringLiteral(" мин");
    }
    if (t.cond.timerVisible[0]) lines << QStringLiteral("+ Таймер");
    lines << QString();
    // Element 0 of the series arrays is the total and 1..series are the parts. With 7 s on item 1
    // and 11 s on item 19 of a three-series form the line is "Время 18 сек ( 7 11 0 )".
    const int series = t.variant().seriesCount();
    QString score = text::format(QStringLiteral("Балл %d ( "), {t.seriesScore[0]});
    QString time = text::format(QStringLiteral("Время %d сек ( "), {t.seriesTime[0]});
    for (int i = 1; i <= series; ++i) {
        score += text::format(QStringLiteral("%d "), {t.seriesScore[i]});
        time += text::format(QStringLiteral("%d "), {t.seriesTime[i]});
    }
    lines << score + QLatin1Char(')') << time + QLatin1Char(')') << s.evaluation.value(0);
    lines << QString() << QString() << QStringLiteral("Протокол") << QString();
    lines << QStringLiteral("№\tЗад\tОтв\tПра\tВремя\t");
    // Counted from the answers while the table is written, whereas ProtocolReport prints
    // t.answeredCount, which its caller must have set.
    int answered = 0;
    for (int k = 1; k <= t.itemCount(); ++k) {
        const char a = t.itemAnswers.at(k - 1);
        if (!IsAnswerChar(a)) continue;
        ++answered;
        lines << QString::number(k) + QLatin1Char('\t') + itemLabel(t.variant(), k) +
                     QLatin1Char('\t') + QLatin1Char(a) + QLatin1Char('\t') +
                     QLatin1Char(t.answerKey().at(k - 1)) + QLatin1Char('\t') +
                     QString::number(t.itemSeconds[k]);
    }
    lines << QString()
          << text::format(QStringLiteral("Выполнено заданий - %d из %d"), {answered, t.itemCount()})
          << QString();
    return lines;
}

ReportContent ProtocolReport(const Testing& t, const QStringList& evaluation) {
    ReportContent r;
    const QByteArray& key = t.answerKey();
    for (int k = 1; k <= t.itemCount(); ++k) {
        const char a = t.itemAnswers.at(k - 1);
        // These values double as indexes into ReportBlock::counts, so the two orders must change
        // together. The categories are filled before any block is built because block() counts
        // from them.
        r.category << (!IsAnswerChar(a) ? 0 : a == key.at(k - 1) ? 1 : 2);
    }
    // Times count towards the longest item even when it was skipped. The strict comparison keeps
    // the first of equals: 70 s on items 2 and 5 gives item 2. When all times are 0, longest stays
    // 0 and the callers choose the "less than a second" line.
    auto block = [&](int first, int last) {
        ReportBlock b;
        b.first = first;
        b.last = last;
        for (int k = first; k <= last; ++k) {
            ++b.counts[r.category[k - 1]];
            if (t.itemSeconds[k] > b.longest) {
                b.longest = t.itemSeconds[k];
                b.longestItem = k - first + 1;
            }
        }
        return b;
    };
    if (t.twoSets()) {
        for (int n = 1; n <= 2; ++n) {
            // Set II covers items 13 to 48; item 15 is reported as 15 - 13 + 1 = 3.
            ReportBlock b = block(setOffset(n) + 1, setOffset(n) + setItemCount(n));
            b.lines << text::format(QStringLiteral("Балл - %d"), {t.setScore[n]})
                    << text::format(QStringLiteral("Время - %d мин %d сек"),
                                    {t.setTime[n] / 60, t.setTime[n] % 60})
                    << (b.longest > 0 ? text::format(QStringLiteral("Max время - %d сек. (задание - %d)"),
                                                     {b.longest, b.longestItem})
                                      : QStringLiteral("Мах время менее одной секунды"))
                    << evaluation.value(n - 1);
            r.blocks << b;
        }
        const int longest = std::max(r.blocks[0].longest, r.blocks[1].longest);
        // Both sets share one axis, two seconds above the longer of their maxima and capped at
        // 120: 50 s gives 52, 119 s gives 120.
        r.axisMax = longest + 2 < 121 ? longest + 2 : 120;
        return r;
    }
    ReportBlock b = block(1, t.itemCount());
    // Forms have either five series or three; the second format call adds series 4 and 5,
    // otherwise just the bracket is closed.
    const bool five = t.variant().seriesCount() == 5;
    const auto& sc = t.seriesScore;
    const auto& tm = t.seriesTime;
    b.lines << text::format(QStringLiteral("Балл - %d (%d, %d, %d"), {sc[0], sc[1], sc[2], sc[3]}) +
                   (five ? text::format(QStringLiteral(", %d, %d)"), {sc[4], sc[5]})
                         : QStringLiteral(")"))
            << text::format(QStringLiteral("Общее время - %d мин %d сек (%d, %d, %d"),
                            {tm[0] / 60, tm[0] % 60, tm[1], tm[2], tm[3]}) +
                   (five ? text::format(QStringLiteral(", %d, %d)"), {tm[4], tm[5]})
                         : QStringLiteral(")"))
            << evaluation.value(0)
            << (b.longest > 0 ? text::format(QStringLiteral("Max время - %d сек (задание - %d)"),
                                             {b.longest, b.longestItem})
                              : QStringLiteral("Мах время менне одной секунды"))
            << (t.cond.tmLmt[0] < 1 ? QStringLiteral("без ограничений")
                                    : text::format(QStringLiteral("Ограничение - %d мин"),
                                                   {t.cond.tmLmt[0]}))
            << text::format(QStringLiteral("Число заданий %d из %d"),
                            {t.answeredCount, t.itemCount()});
    // The cap is 60 here: 0 s gives an axis of 2, 70 s gives 60, so longer bars exceed the axis.
    r.axisMax = b.longest + 2 < 61 ? b.longest + 2 : 60;
    r.blocks << b;
    return r;
}

QStringList ExportCardFields(bool advanced) {
    QStringList f = UnitC0mm0n::ExportCardFields();
    if (advanced) f.removeAll(QStringLiteral("Test"));
    return f;
}

// WriteMatricesExport reads the row values by position, r[0] to r[5], so this order must match its
// indexes.
QStringList ExportRowFields() {
    return {QStringLiteral("NoT"), QStringLiteral("Date"),   QStringLiteral("Summ"),
            QStringLiteral("Resp"), QStringLiteral("TmRspn"), QStringLiteral("TmLmt")};
}

TextContent WriteMatricesExport(const Testing& t, const UnitC0mm0n::CardSample& sample, QChar sep,
                                UnitC0mm0n::TextFileWriter& out) {
    const QByteArray key = t.answerKey();
    const int items = t.itemCount();
    return UnitC0mm0n::WriteCardExport(
        sample, out, t.variant().exportWord + QStringLiteral("Export"),
        [&](const UnitC0mm0n::SampleSubject& s) {
            // The row count goes in as the second field, between the subject's number and the rest
            // of the card: "5;1;Ivanov Ivan;...". The loop follows the card's size, so the
            // advanced form's shorter card needs no special case.
            QString line = exportValue(s.card[0], sep) + sep + QString::number(s.rows.size());
            for (int i = 1; i < s.card.size(); ++i) line += sep + exportValue(s.card[i], sep);
            out.line(line);
            for (const QVariantList& r : s.rows) {
                QString row = QString::number(r[0].toLongLong()) + sep + exportValue(r[1], sep) + sep;
                const int summ = r[2].toInt();
                if (t.twoSets()) {
                    // Both sets are packed into one number: a sum of 2596 splits into 10 and 36, a
                    // limit of 30 * 65536 + 40 into 30 and 40.
                    const qint64 lmt = r[5].toLongLong();
                    row += QString::number(summ / 256) + sep + QString::number(summ % 256) + sep +
                           QString::number(lmt / 65536) + sep + QString::number(lmt % 65536);
                } else {
                    row += QString::number(summ);
                }
                const QByteArray resp = r[3].toByteArray();
                // Starts zeroed and is read by item number, so word 0 is not exported.
                std::array<qint16, kSecondsWords> seconds{};
                UnitC0mm0n::BytesToWords(r[4].toByteArray(), seconds.data(), kSecondsWords);
                for (int k = 1; k <= items; ++k) {
                    // A response that is too short, or holds no valid answer here, gives '0'.
                    // Every item therefore takes three fields, and all rows of a form have the
                    // same number of columns.
                    const char a =
                        k - 1 < resp.size() && IsAnswerChar(resp.at(k - 1)) ? resp.at(k - 1) : '0';
                    row += sep + QLatin1Char(a) + sep + QLatin1Char(key.at(k - 1)) + sep +
                           QString::number(seconds[k]);
                }
                out.line(row);
            }
        });
}

}  // namespace matrices
