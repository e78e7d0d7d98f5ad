/*
 * Builds the description of one matrices form that the framework's distribution window works from.
 * A single pass copies the sizes and table names from the variant, fills the option captions and
 * colours, and installs three callbacks: one turns a stored response into codes, one tests an
 * option against the key, one captions an item. The callbacks hold copies of the item count and
 * the key, so the returned value does not depend on the arguments staying alive.
 */
#include "MatricesSpclScl.h"

#include "framework/core/SpclSclVariants.h"

namespace matrices {

UnitSpclScl::TSpclSclTest MatricesSpclScl(const Variant& v, const QByteArray& key,
                                          const QString& rsltFilter) {
    using namespace UnitSpclScl;
    TSpclSclTest t;
    t.NoTest = v.noTest;
    t.ItemCount = v.itemCount;
    // The coloured forms offer six cells on every item, the others eight.
    t.OptCount = v.itemCount == 36 && !v.twoSets ? 6 : 8;
    // No scales: one key slot per item, so the fit counts every item.
    t.SclCount = 1;
    t.KeySlots = v.itemCount;
    for (int i = 1; i <= v.itemCount; ++i) t.Key.push_back(i);
    t.SclAbbr = {QString()};
    // The result has one code per item whatever the response length: a short response leaves zeros
    // at the end, a longer one is cut.
    t.LoadItemAnswers = [n = v.itemCount](const QByteArray& resp) {
        std::vector<quint8> codes(size_t(n), 0);
        for (int i = 0; i < n && i < resp.size(); ++i) {
            const int c = quint8(resp.at(i)) - '0';
            // '3' becomes 3; a character below '0', such as a blank (32 - 48 = -16), becomes 0
            // instead of wrapping to a large quint8.
            codes[size_t(i)] = quint8(std::clamp(c, 0, 255));
        }
        return codes;
    };
    const TColor colours[8] = {0x0000FF, Rgb(255, 102, 0), 0x00FFFF, 0x00FF00,
                               0xFF0000, 0xF0CAA6,         0xFF00FF, 0x800080};
    // Options count from 1 and colours from 0, so a six-option form takes the first six colours;
    // OptCount must not exceed 8.
    for (int o = 1; o <= t.OptCount; ++o) {
        t.OptCaption << QString::number(o) + QStringLiteral("-й ответ ");
        t.OptColor << colours[o - 1];
    }
    t.RsltTable = v.resultTable();
    t.QstnTable = v.figTable();
    t.ItemPictureField = QStringLiteral("Figure");
    t.RsltFilter = rsltFilter;
    t.FullViewCaption = QStringLiteral("Гистограмма oтветов целиком");  // a Latin "o", as designed
    t.CorridorCaption = QStringLiteral("Коридор");
    t.CorridorItems = {QStringLiteral("Минимах"), QStringLiteral("SD"), QStringLiteral("2SD")};
    t.HasGroupMenu = false;
    t.Contrib = ContribMode::None;
    t.AnyCodeAnswers = true;
    t.ItemAxisTitle = QString(31, QLatin1Char(' ')) + QStringLiteral("з  а  д  а  н  и  я");
    t.RefItemsCaption = QStringLiteral("Референтные задания");
    t.HomogCaption = QStringLiteral("Референтность");
    t.HomogWord = QStringLiteral("Референтность ");
    t.UndefinedLinkBlank = true;
    // An item outside the key has no right option. With key "52", item 2 is right for option 2
    // alone.
    t.RightAnswer = [key](int item, int option) {
        return item >= 1 && item <= key.size() && key.at(item - 1) == char('0' + option);
    };
    // The clamp keeps the code to one digit character, so code 17 on item 3 reads "Задание 3(9)".
    t.DescribeItem = [](int item, int code) {
        ItemCaption c;
        c.heading = QStringLiteral("Задание ") + QString::number(item) + QLatin1Char('(') +
                    QChar(u'0' + std::clamp(code, 0, 9)) + QLatin1Char(')');
        return c;
    };
    return t;
}

}  // namespace matrices
