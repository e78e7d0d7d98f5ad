/*
 * Describes this test to the general answer-distribution window by handing it callbacks and table
 * names. One callback maps an item's option to a pole, one turns stored answers into a code per
 * item, and DistributionPanelTexts supplies the texts for the item the table stands on.
 */
#include "DunvaleDistribution.h"

#include "DunvaleScoring.h"
#include "DunvaleText.h"
#include "db/Table.h"
#include "framework/core/TestCatalog.h"

namespace dunvale {

namespace {

// Parts II and IV offer word pairs without a question.
bool isWordPair(int item) { return (item >= 29 && item <= 52) || item >= 74; }

}  // namespace

UnitSpclScl::ItemPanelTexts DistributionPanelTexts(const db::Table& qstn, int item, int option) {
    UnitSpclScl::ItemPanelTexts t;
    t.item = isWordPair(item) ? QStringLiteral("Мне нравится больше слово")
                              : qstn.asString(QStringLiteral("Field1"));
    if (option >= 1 && option <= 3) {
        // Field1 holds the question, so option n is in the field after it: option 2 reads Field3.
        // With option 0 the answer stays empty.
        QString answer = qstn.asString(QStringLiteral("Field%1").arg(option + 1)).left(128);
        // Only one closing mark is taken off, so a text ending in "..." keeps two dots.
        if (answer.endsWith(QLatin1Char(',')) || answer.endsWith(QLatin1Char('.')) ||
            answer.endsWith(QLatin1Char('?')))
            answer.chop(1);
        t.answer = answer;
    }
    return t;
}

UnitSpclScl::TSpclSclTest DunvaleSpclSclTest() {
    QStringList letters;
    for (int p = 0; p < kPoleCount; ++p) letters << QString(poleLetter(p));
    auto optionPole = [](int item, int option) {
        const KeyEntry e = keyEntry(item, option);
        // Poles are shifted up by one to keep 0 free for an option without a key.
        return e.keyed ? e.pole + 1 : 0;
    };
    auto reader = [](const QByteArray& resp) {
        const Answers a = DecodeResp(resp);
        std::vector<quint8> codes(kItemCount);
        for (int i = 0; i < kItemCount; ++i) codes[i] = quint8(firstChosenOption(a[i]));
        return codes;
    };
    UnitSpclScl::TSpclSclTest t =
        UnitSpclScl::DunvaleSpclScl(optionPole, letters, reader, DistributionPanelTexts);
    t.RsltTable = TestCatalog::row(kNoTest).resultTable;
    t.QstnTable = QStringLiteral("mybrQuest0");
    return t;
}

}  // namespace dunvale
