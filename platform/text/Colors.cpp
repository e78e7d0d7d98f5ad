/*
 * Turns colour names and numeric colour text into numbers, and names into Russian captions, from
 * one constant table. Parsing and captioning both scan that table by trimmed, case-insensitive
 * name, so a row serves both, but numbers are understood by parsing alone. The system-colour test
 * doesn't use the table: it judges a colour by its sign and top byte. Nothing here changes at run
 * time, so the calls may come in any order.
 */
#include "Colors.h"

#include <array>
#include <limits>

namespace text {
namespace {

// Plain pointers to literals instead of QString let the whole table be constexpr. The name is
// compared as Latin-1, while the caption is UTF-16 because it holds Cyrillic.
struct Named {
    const char* name;
    qint64 value;
    const char16_t* caption;  // what a user reads
};

// The array's size is deduced, so a new row needs no count changed. Look-up goes by name and stops
// at the first match, so names must differ while values may repeat.
constexpr std::array kNames{
    Named{"clBlack", clBlack, u"Черный"},
    Named{"clMaroon", clMaroon, u"Бордовый"},
    Named{"clGreen", clGreen, u"Зеленый"},
    Named{"clOlive", clOlive, u"Оливковый"},
    Named{"clNavy", clNavy, u"Темно-синий"},
    Named{"clPurple", clPurple, u"Фиолетовый"},
    Named{"clTeal", clTeal, u"Сине-зеленый"},
    Named{"clGray", clGray, u"Серый"},
    Named{"clSilver", clSilver, u"Серебристый"},
    Named{"clRed", clRed, u"Красный"},
    Named{"clLime", clLime, u"Ярко-зеленый"},
    Named{"clYellow", clYellow, u"Желтый"},
    Named{"clBlue", clBlue, u"Синий"},
    Named{"clFuchsia", clFuchsia, u"Пурпурный"},
    Named{"clAqua", clAqua, u"Голубой"},
    Named{"clWhite", clWhite, u"Белый"},
    Named{"clLtGray", clLtGray, u"Светло-серый"},
    Named{"clDkGray", clDkGray, u"Темно-серый"},
    Named{"clMoneyGreen", clMoneyGreen, u"Серо-зеленый"},
    Named{"clSkyBlue", clSkyBlue, u"Небесно-голубой"},
    Named{"clCream", clCream, u"Кремовый"},
    Named{"clMedGray", clMedGray, u"Средне-серый"},
    Named{"clScrollBar", clScrollBar, u"Полоса прокрутки"},
    Named{"clBackground", clBackground, u"Рабочий стол"},
    Named{"clActiveCaption", clActiveCaption, u"Заголовок активного окна"},
    Named{"clInactiveCaption", clInactiveCaption, u"Заголовок неактивного окна"},
    Named{"clMenu", clMenu, u"Меню"},
    Named{"clWindow", clWindow, u"Окно"},
    Named{"clWindowFrame", clWindowFrame, u"Рамка окна"},
    Named{"clMenuText", clMenuText, u"Текст меню"},
    Named{"clWindowText", clWindowText, u"Текст окна"},
    Named{"clCaptionText", clCaptionText, u"Текст заголовка"},
    Named{"clActiveBorder", clActiveBorder, u"Граница активного окна"},
    Named{"clInactiveBorder", clInactiveBorder, u"Граница неактивного окна"},
    Named{"clAppWorkSpace", clAppWorkSpace, u"Рабочая область программы"},
    Named{"clHighlight", clHighlight, u"Выделение"},
    Named{"clHighlightText", clHighlightText, u"Выделенный текст"},
    Named{"clBtnFace", clBtnFace, u"Поверхность кнопки"},
    Named{"clBtnShadow", clBtnShadow, u"Тень кнопки"},
    Named{"clGrayText", clGrayText, u"Недоступный текст"},
    Named{"clBtnText", clBtnText, u"Текст кнопки"},
    Named{"clInactiveCaptionText", clInactiveCaptionText, u"Текст заголовка неактивного окна"},
    Named{"clBtnHighlight", clBtnHighlight, u"Светлая грань кнопки"},
    Named{"cl3DDkShadow", cl3DDkShadow, u"Темная тень объемных элементов"},
    Named{"cl3DLight", cl3DLight, u"Светлая грань объемных элементов"},
    Named{"clInfoText", clInfoText, u"Текст подсказки"},
    Named{"clInfoBk", clInfoBk, u"Фон подсказки"},
    Named{"clHotLight", clHotLight, u"Ссылка"},
    Named{"clGradientActiveCaption", clGradientActiveCaption, u"Градиент активного заголовка"},
    Named{"clGradientInactiveCaption", clGradientInactiveCaption, u"Градиент неактивного заголовка"},
    Named{"clMenuHighlight", clMenuHighlight, u"Выделение в меню"},
    Named{"clMenuBar", clMenuBar, u"Строка меню"},
    Named{"clNone", clNone, u"Нет"},
    Named{"clDefault", clDefault, u"По умолчанию"},
};

}  // namespace

// Failure, empty text included, returns clBlack, which is also a valid result; only ok tells the
// two apart.
qint64 colorByName(const QString& name, bool* ok) {
    const QString t = name.trimmed();
    for (const Named& n : kNames) {
        if (t.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) {
            if (ok) *ok = true;
            return n.value;
        }
    }
    bool good = false;
    qint64 value = 0;
    // "$FF" and "0xFF" both give 255, but a bare "FF" is read as decimal and fails.
    if (t.startsWith(QChar('$')))
        value = t.mid(1).toLongLong(&good, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = t.mid(2).toLongLong(&good, 16);
    else
        value = t.toLongLong(&good, 10);
    // Negative input skips this step and keeps its value.
    if (good && value >= 0 && value <= 0xFFFFFFFFLL) value = normalizeColor(value);
    // Accepts from -2147483648 to 4294967295, so "$100000000" is rejected although it fits in 64
    // bits.
    if (good && (value < std::numeric_limits<qint32>::min() || value > 0xFFFFFFFFLL)) good = false;
    if (ok) *ok = good;
    return good ? value : clBlack;
}

// An unknown name, or a number such as "$FF", gives a null string.
QString colorCaption(const QString& name) {
    const QString t = name.trimmed();
    for (const Named& n : kNames)
        if (t.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) return QString::fromUtf16(n.caption);
    return {};
}

// The sign counts as well as the bits: -16777211 is 0xFF000005 in 32 bits and passes, while the
// same bits as positive 4278190085 don't. -2147483648 fails because its top byte is 0x80.
bool isSystemColor(qint64 color) {
    return color < 0 && (static_cast<quint32>(color) & 0xFF000000u) == 0xFF000000u;
}

}  // namespace text
