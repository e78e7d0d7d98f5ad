/*
 * Turns scores, codes, stored rows and item texts into plain strings for the result file, the
 * export, the test screen and the questionnaire copy. The functions keep no state between calls;
 * the fixed texts sit in static lists picked by a part number counted from 1. The questionnaire
 * copy takes its part headings from the same function that titles the test screen, so a changed
 * title shows up in both.
 */
#include "GavrelText.h"

#include "framework/core/UnitTextFile.h"
#include "text/Format.h"

namespace gavrel {

QStringList ResultTextScores(const TypeScores& scores, const GavrelCode& code) {
    // An empty value is written as one blank.
    const auto line = [](const QString& s) { return QStringLiteral(" ") + s; };
    // The empty line in the middle is appended without the helper, so it stays truly empty, while
    // an empty level text becomes a lone blank. Readers of the file can tell the two apart.
    QStringList out;
    for (int t = kTypeCount; t >= 1; --t)
        out << line(typeName(t) + QStringLiteral(": ") + QString::number(scores.score[t - 1]));
    out << QString();
    out << line(QStringLiteral("Код: ") + code.code);
    out << line(code.consistencyText) << line(code.differentiationText);
    return out;
}

// Field 0 of the row is not used here. A row whose Summ is 0 is written as unanswered without
// decoding Resp. With the first item "Да", the second "Нет" and the third open, the line begins
// "15.03.2005~1~0~ ".
QByteArray ExportRowLine(const QVariantList& row) {
    const Answers a = row.value(2).toInt() == 0 ? blankAnswers()
                                                 : DecodeResp(row.value(3).toByteArray());
    QByteArray line = UnitC0mm0n::ExportValue(row.value(1)).toLatin1();
    line.reserve(line.size() + 2 * kItemCount);
    for (quint8 c : a) {
        // The separator goes before the value, so an open last item still leaves its own field and
        // the line splits into 1 + kItemCount fields.
        line += '~';
        line += c == kYes ? '1' : c == kNo ? '0' : ' ';
    }
    return line;
}

QString partTitle(int part) {
    static const QStringList titles = {QStringLiteral("  Деятельность  "),
                                       QStringLiteral("   Способности  "),
                                       QStringLiteral("    Карьера     ")};
    // QStringList::value gives an empty string for a part outside 1..3 instead of failing. The
    // blanks inside the titles belong to the text.
    return titles.value(part - 1);
}

QString partLines(int part) {
    static const QStringList yes = {
        QStringLiteral("Дважды щелкните по кнопке \"Да\", если представленный вид деятельности "
                       "Вам подходит, нравится или Вы считаете,что он Вам подойдет."),
        QStringLiteral("Дважды щелкните по кнопке \"Да\" для тех видов умений, которыми Вы "
                       "обладаете и которые Вы можете применять грамотно и компетентно."),
        QStringLiteral("Дважды щелкните по кнопке \"Да\" для тех видов карьеры, которые Вас "
                       "интересуют или нравятся Вам.")};
    static const QStringList no = {
        QStringLiteral("Если тот или иной вид деятельности Вам не нравится, не подходит или Вы "
                       "от него не в восторге, то щелкните дважды по кнопке \"Нет\""),
        QStringLiteral("Если  данным умением или способностью Вы никогда не обладали, а "
                       "соответствующую деятельность никогда не выполняли или делали это "
                       "плохо, дважды щелкните по кнопке \"Нет\""),
        QStringLiteral("Если вид карьеры Вам не нравятся или Вы находите его неинтересными, "
                       "дважды щелкните по кнопке \"Нет\"")};
    return yes.value(part - 1) + QLatin1Char('\n') + no.value(part - 1);
}

QStringList QstnCopyLines(const QStringList& items) {
    QStringList out{QStringLiteral(" Gavrel-Вопросы"), QString(),
                    QStringLiteral("Пометьте \"Да\", если род деятельности или тип карьеры Вам "
                                   "интересны, или "),
                    QStringLiteral("если Вы обладаете предлагаемым умением и можете его "
                                   "применять грамотно и компетентно."),
                    QStringLiteral("В противном случае выберете \"Нет\".")};
    // Parts and types count from 1, so starting at 0 makes the first item print both headings.
    int part = 0, type = 0;
    for (int n = 1; n <= kItemCount; ++n) {
        if (partOfItem(n) != part) {
            part = partOfItem(n);
            // Clearing the type makes a new part print its type heading even if the type number
            // has not changed. For item 67 the part title stands five lines above the item and the
            // type heading two lines above it.
            type = 0;
            out << QString() << QString() << QString(11, QLatin1Char(' ')) + partTitle(part)
                << QString();
        }
        if (typeOfItem(n) != type) {
            type = typeOfItem(n);
            out << QString() << QStringLiteral("     ") + typeName(type) + QStringLiteral(" тип")
                << QString();
        }
        // The number is padded to three places, giving " 67. " and "147. ". If the list is too
        // short, value() leaves the text empty but the numbering still runs to kItemCount.
        out << text::format(QStringLiteral("%3d. "), {n}) + items.value(n - 1);
        out << QStringLiteral("     Да    Нет ");
    }
    return out;
}

}  // namespace gavrel
