/*
 * Turns stored questionnaire answers into text: the "~"-separated lines of a card export and the
 * numbered question copy, plus a reader that hands decoded answers to the answer distribution. The
 * export runs the scope dialog, gathers the chosen subjects into a sample and streams it through a
 * row formatter given by the caller. Formatter and reader both decode through DecodePairCode, and
 * the lambdas returned here copy their settings, so they may outlive the call that made them.
 */
#include "framework/windows/QuestOutputs.h"

#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitExport.h"
#include "framework/core/UnitTextFile.h"
#include "text/Format.h"
#include "ui/Messages.h"
#include "framework/windows/UnitTextFileWindows.h"

namespace quest {

using namespace UnitC0mm0n;

QByteArray AnswerRowLine(const QVariantList& row, const Codes& answers,
                         const std::function<char(quint8)>& answerChar) {
    // Digits, dates, blanks and separators only: built as bytes, since these lines are most of
    // a large export.
    QByteArray line = ExportRowStart(row);
    const qsizetype at = line.size();
    // Room for two bytes per answer is added at once and filled in place: six answers after a
    // 14-byte start give 26 bytes. The pointer is taken after the resize, because growing may move
    // the buffer.
    line.resize(at + 2 * answers.size());
    char* p = line.data() + at;
    for (quint8 code : answers) {
        *p++ = '~';
        *p++ = answerChar(code);
    }
    return line;
}

char AnswerDigit(quint8 code, int answers) {
    return code >= 1 && code <= answers ? char('0' + code) : ' ';
}

RowLine PairCodeRowLine(int items, const PairCoding& coding, int scales) {
    return [items, coding, scales](const QVariantList& row) {
        const QByteArray resp = row.value(3).toByteArray();
        if (resp.contains(kScaleRowMark)) return ScaleValuesRowLine(row, scales);
        // The highest code stands for an unanswered item: with 4 codes, 1 to 3 become digits and 4
        // a blank.
        const int answers = coding.codes - 1;
        return AnswerRowLine(row, DecodePairCode(resp, items, coding).codes,
                             [answers](quint8 c) { return AnswerDigit(c, answers); });
    };
}

bool ExportCardIndex(QWidget* owner, const db::Table& sbj, const db::Table& rslt,
                     const QString& filters, int filterIndex, const QString& headerWord,
                     const RowLine& rowLine, bool everySubject) {
    {
        TFormExport dlg(owner);
        dlg.exec();
    }
    SetCurrentDir(ProgramDir);
    if (!ExportChosen(ExportScope)) return false;
    // The low four bits hold the scope: 0 is the current subject, 1 the selected ones, 2 passes no
    // list of subjects at all.
    const int scope = ExportScope & 15;
    QVector<int> only;
    if (scope == 0 && !sbj.isEmpty()) only << sbj.asInt(QStringLiteral("NoSbj"));
    if (scope == 1) only = SlctSbj;
    return WriteTextFile(
        owner, filters, filterIndex,
        [&](TextFileWriter& out) {
            try {
                const CardSample sample = OpenCardSample(sbj, ExportCardFields(), rslt,
                                                         ExportRowFields(),
                                                         scope == 2 ? nullptr : &only);
                if (!everySubject) return WriteCardExport(sample, headerWord, rowLine, out);
                // Subjects without rows too: their line with 0 rows.
                return WriteCardExport(
                    sample, out, headerWord,
                    [&](const SampleSubject& s) {
                        // The row count goes in right after the first card field, so the loop over
                        // the other fields starts at 1.
                        QStringList fields{ExportValue(s.card.value(0)),
                                           QString::number(s.rows.size())};
                        for (int i = 1; i < s.card.size(); ++i) fields << ExportValue(s.card[i]);
                        out.line(fields.join(QLatin1Char('~')));
                        for (const QVariantList& r : s.rows) out.line(rowLine(r));
                    },
                    true);
            } catch (const db::Error& e) {
                ui::error(owner, e.message());
                return TextContent::Nothing;
            }
        },
        QStringLiteral("Множество тестирований пусто. Экспорт невозможен"));
}

QStringList QstnCopyLines(const QString& heading, const QStringList& items,
                          const QString& answersLine) {
    QStringList lines{heading, QString()};
    for (int i = 0; i < items.size(); ++i) {
        lines << text::format(QStringLiteral("%3d. "), {i + 1}) + items[i];
        lines << answersLine;
    }
    return lines;
}

UnitSpclScl::AnswerReader RespReader(int items, const PairCoding& coding) {
    return [items, coding](const QByteArray& resp) {
        const Codes codes = DecodePairCode(resp, items, coding).codes;
        // Whatever is not an answer becomes 0, the unanswered code included: with 4 codes, 4 reads
        // as 0 while 1 to 3 pass through.
        std::vector<quint8> out(codes.size());
        for (int i = 0; i < codes.size(); ++i)
            out[i] = codes[i] >= 1 && codes[i] < coding.codes ? codes[i] : 0;
        return out;
    };
}

}  // namespace quest
