/*
 * Holds the battery's tables and converts its stored blobs to records and back. Lookups by
 * instrument start at instrument(), whose row tells how many items and scales there are and how
 * captions are chosen; itemLabelRows then maps items to caption rows, and answerLabels maps a row
 * to its texts. The tables refer to each other by position, so an entry cannot be moved or
 * inserted in one of them alone. Records are little-endian values at fixed offsets. The rest
 * builds default colours, filter strings and age texts. The shared lists are constant.
 */
#include "PtsdDefs.h"

#include "framework/core/UnitC0mm0n.h"

#include <QtEndian>
#include <algorithm>

namespace ptsd {
namespace {

using LS = LabelSource;

// instrument() uses noExp as the index, so a row's position must equal its first field. After the
// title come items, scales, options, label source, label row, page, highest points and test
// number. Row 4 thus means 90 items, 11 scales, 5 options, caption row 4 for each item, 4 items a
// page, at most 4 points, test 27.
const Instrument kInstruments[kInstrumentCount] = {
    {0, "ШКД ПТСР (CAPS-DX)",
     "Шкала для клинической диагностики ПТСР (по критериям DSM-IV)\rClinician-Administered Scale "
     "for DSM-IV (CAPS-DX)",
     30, 8, 0, LS::None, 0, 0, 0, 0},
    {1, "ШОВТС (IES-R)",
     "Шкала оценки влияния травматического события (ШОВТС)\rImpact of Event Scale-R (IES-R)", 22,
     4, 4, LS::FixedRow, 1, 4, 5, 0},
    {2, "МШ ВВ (MS-MV)", "Миссисипская шкала — военный вариант\r(Mississippi Scale-MS)", 35, 3, 5,
     LS::PerItem, 0, 4, 5, 0},
    {3, "МШ ГВ (MS-CV)", "Миссисипская шкала — гражданский вариант\r(Mississippi Scale-MS)", 39,
     3, 5, LS::PerItem, 0, 4, 5, 0},
    {4, "ОВППС (SCL-90-R)",
     "Опросник выраженности психопатологической симптоматики (Scl-90-R)", 90, 11, 5,
     LS::FixedRow, 4, 4, 4, 27},
    {5, "ПИВППСД",
     "Полуструктурированное интервью для выявления признаков\rпосттравматического стресса у "
     "детей (ПИВППСД)",
     42, 7, 3, LS::PerItem, 0, 4, 2, 0},
    {6, "РАОТПД", "Родительская анкета для оценки травматических переживаний детей", 35, 7, 3,
     LS::FixedRow, 8, 4, 2, 0},
    {7, "ОТС (LEQ)", "Опросник травматических ситуаций\rLife Experience Questionnaire (LEQ)", 38,
     4, 6, LS::FixedRow, 9, 3, 5, 0},
    {8, "ОПД", "Опросник перитравматической диссоциации (ОПД)", 9, 1, 5, LS::FixedRow, 10, 3, 5,
     0},
    {9, "ШД (DES)", "Шкала диссоциации (DES)", 28, 1, 11, LS::Percent, 0, 3, 10, 28},
    {10, "Ш0ИБ0", "Шкала оценки интенсивности боевого опыта (ШОИБО)", 7, 1, 5, LS::PerItem, 0, 3,
     4, 0},
    {11, "ОДБ (BDI)", "Опросник депрессивности Бека (BDI)", 21, 3, 4, LS::PerItem, 0, 3, 3, 29},
};

// The first three characters of a name are also its abbreviation in scaleAbbr, so the spaces
// count: "GT Общий балл" gives "GT " and " ИД Индекс" gives " ИД". The second dimension fits the
// 11 scales of instrument 4. Shorter rows end in null pointers, which scaleNames does not reach
// because it stops at the instrument's scale count.
const char* const kScaleNames[kInstrumentCount][11] = {
    {" A Наличие травматического события", " B Симптомы повторяющихся переживаний",
     " C Симптомы избегания и оцепенения", " D Симптомы гипервозбудимости",
     " E Длительность расстройства", " F Дистресс или нарушение ж-деятельности",
     " AS Дополнительные симптомы", "ДИА Диагноз ПТСР"},
    {"IES Влияние травматического события", " IN Вторжение", " AV Возбудимость",
     " AR Физиологическая возбудимость"},
    {" ОБ Общий балл", " ПШ Прямая шкала", " ОШ Обратная Шкала"},
    {" ОБ Общий балл", " ПШ Прямая шкала", " ОШ Обратная Шкала"},
    {"GT Общий балл", "SOM Соматизация [Somatization]",
     "O-C Обсессивно-компульсивные расстройства [Obsessive-Compulsive]",
     "INT Межличностная сензитивность  [Interpersonal`Sensitivity]",
     "DEP Депрессия [Depression]", "ANX Тревожность [Anxiety]", "HOS Враждебность [Hostility]",
     "PHB Фобическая тревожность [Phobic Anxiety]", "PAR Паранойяльные симптомы [Paranoid Ideation]",
     "PSY Психотизм [Psychoticism]", "ADD Дополнительные вопросы [Additional Items]"},
    {" ОБ Общий балл", "  A Степень тяжести травмы", "  B Навязчивое воспроизведение",
     "  C Избегание травматических ассоциаций", "  D Возросшая напряженность",
     "  F Нарушение функционирования в соц. сфере", "ИПР Общий индекс посттравматической реакции"},
    {" ОБ Общий балл", "  A Непосредственная реакция", "  B Навязчивое воспроизведение",
     "  C Избегание травматических ассоциаций", "  D Возросшая напряженность",
     "  F Нарушение функционирования в соц. сфере", "ОУС Общий уровень посттравматических симптомов"},
    {"ПВС Суммарный показатель влияния событий", "ПТС Кол-во пережитых травматических событий",
     "ПТР Кол-во посттравматических реакций", "ИТР Индекс травматичности"},
    {"ИПД Индекс перитравматической диссоциации"},
    {" ИД Индекс диссоциации\r[Dissociative Experience Scale]"},
    {"ИБО Индекс интенсивности боевого опыта"},
    {"BDI Общий индекс депрессивности", "C-A Когнитивно-аффективная субшкала\r[cognitive-affective]",
     "S-P Субшкала соматизация\r[somatic-perfomance]"},
};

// Caption row r is stored at index r - 1, and the order of the texts is the order of the options.
// For instruments with per-item labels the number of texts is also the number of options. Shorter
// rows end in null pointers, which answerLabels replaces with empty strings.
const char* const kAnswerLabels[14][6] = {
    {"  Никогда  ", "Редко", "Иногда", "Часто"},
    {"Совершенно неверно", "Иногда верно", "До некоторой степени\rверно", "Верно",
     "Совершенно верно"},
    {"  Никогда  ", "Редко", "Иногда", "Часто", "Всегда"},
    {"Совсем нет", "Немного", "Умеренно", "Сильно", "Очень сильно"},
    {"Нет", "  Не знаю  ", "Да"},
    {"Нет", "Всего 1 раз", "Более 1 раза"},
    {"Нет", " Вспоминаю, но не рассказываю\r или всего 1 раз", "Более 1 раза"},
    {"Нет", "   Скорее да, чем нет   ", "Да"},
    {"Не повлияло", "Очень мало", "Умеренно", "Очень сильно", "Исключительно\rсильно", "Нигода"},
    {"Совершенно неверно", "Отчасти верно", "До некоторой степени\rверно", "Верно",
     "Совершенно верно"},
    {"Ни разу", "1-2 раза", "3-12 раз", "13-50 раз", "Более 50 раз"},
    {"Ни разу", "Менее 1 месяца", "1-3 месяца", "4-6 месяцев", "Более 6 месяцев"},
    {"Ни разу", "1-2 раза", "3-12 раз", "Более 12 раз"},
    {"Ни одного", "1-25%", "26-50%", "более чем 50%"},
};

// Both ends belong to the range; row counts from 1, as in answerLabels.
struct Range {
    int from, to, row;
};

// Label rows of the instruments whose captions change from item to item.
const QVector<Range>& perItemRanges(int noExp) {
    // The ranges must cover items 1 to 35 without a gap: an item left out would keep row 0 and
    // have no captions.
    static const QVector<Range> military{{1, 3, 2},   {4, 7, 3},   {8, 10, 2},  {11, 14, 3},
                                         {15, 17, 2}, {18, 18, 3}, {19, 19, 2}, {20, 25, 3},
                                         {26, 28, 2}, {29, 33, 3}, {34, 35, 2}};
    // Copies military, so it must be defined after it, and a change there changes both versions.
    // Items 34 and 35 occur twice with the same row; 36 to 38 get row 2 and 39 gets row 3.
    static const QVector<Range> civil = military + QVector<Range>{{34, 38, 2}, {39, 39, 3}};
    static const QVector<Range> children{{1, 5, 5}, {6, 6, 6}, {7, 7, 7}, {8, 8, 5},
                                         {9, 19, 6}, {20, 42, 5}};
    // Rows 13 and 14 have four captions and rows 11 and 12 have five, so items 3 and 4 offer one
    // option fewer than the rest.
    static const QVector<Range> combat{{1, 1, 11}, {2, 2, 12}, {3, 3, 13}, {4, 4, 14},
                                       {5, 7, 11}};
    static const QVector<Range> none;
    switch (noExp) {
        case 2: return military;
        case 3: return civil;
        case 5: return children;
        case 10: return combat;
        default: return none;
    }
}

}  // namespace

// A number outside the table silently gives instrument 4. The -1 of noExpOfTest must therefore be
// tested before it is passed here, or an unknown test would be treated as SCL-90-R. Functions that
// index a second table go on with the row's own noExp, not with their argument, so the fallback
// holds there too.
const Instrument& instrument(int noExp) {
    return kInstruments[(noExp >= 0 && noExp < kInstrumentCount) ? noExp : kScl90];
}

// Repeats the noTest column of kInstruments in the other direction; the two must be changed
// together.
int noExpOfTest(int noTest) {
    switch (noTest) {
        case 27: return kScl90;
        case 28: return kDes;
        case 29: return kBdi;
        default: return -1;
    }
}

QStringList scaleNames(int noExp) {
    const Instrument& in = instrument(noExp);
    QStringList out;
    for (int i = 0; i < in.scales; ++i) out.append(QString::fromUtf8(kScaleNames[in.noExp][i]));
    return out;
}

// The order is that of the slots after the scales, and scaleAbbr cuts the abbreviations from the
// first three letters.
const QStringList& indexNames() {
    static const QStringList names{"GSI Общий индекс тяжести",
                                   "PST Общее число утвердительных ответов",
                                   "PSI Индекс утвердительных ответов"};
    return names;
}

// scaleAbbr cuts the first three abbreviations from these names but spells out the last two
// itself, so renaming either of those means a change there as well.
const QStringList& capsIndexNames() {
    static const QStringList names{"чиB Ч-И  критерия B", "чиC Ч-И  критерия C",
                                   "чиD Ч-И  критерия D", "сиF Суммарная интенсивность критерия F",
                                   "чиAS Ч-И  доп. симптомов"};
    return names;
}

// Gives one entry per result slot: scales, then indices, then empty strings. Instrument 4 fills
// all 14 (11 + 3), instrument 11 has its indices in slots 3 to 5, and instrument 0 uses slots 0 to
// 12 (8 + 5).
QStringList scaleAbbr(int noExp) {
    const Instrument& in = instrument(noExp);
    const QStringList names = scaleNames(in.noExp);
    const QStringList& extra = in.noExp == 0 ? capsIndexNames() : indexNames();
    QStringList out;
    for (int i = 0; i < kSlotCount; ++i) {
        // Position among the indices, negative while i is still a scale. The fifth index of
        // instrument 0 is spelled out because three letters would cut "чиAS" to "чиA".
        const int k = i - in.scales;
        if (i < in.scales)
            out.append(names[i].left(3));
        else if (k < 3)
            out.append(extra[k].left(3));
        else if (in.noExp == 0 && k == 3)
            out.append(QStringLiteral("сиF"));
        else if (in.noExp == 0 && k == 4)
            out.append(QStringLiteral("чиAS"));
        else
            out.append(QString());
    }
    return out;
}

// Item k of the depression inventory has row 14 + k, so its 21 items take rows 15 to 35.
bool answerLabelsArePlaceholders(int row) { return row >= 15 && row <= 35; }

// Returns six entries for any row, so callers can index the options without a size check. Row 1
// gives four captions and two empty strings; row 0 or 36 gives six empty ones. Null entries stand
// only at a row's end, so skipping them shifts no caption.
QStringList answerLabels(int row) {
    QStringList out;
    if (row >= 1 && row <= 14) {
        for (const char* t : kAnswerLabels[row - 1])
            if (t) out.append(QString::fromUtf8(t));
        while (out.size() < 6) out.append(QString());
    } else if (answerLabelsArePlaceholders(row)) {
        // The statements of the depression inventory ship with the installation; the program
        // carries numbered stand-ins worth k - 1 points.
        for (int k = 1; k <= 4; ++k)
            out.append(QStringLiteral("[заглушка] Пункт %1, утверждение %2 (%3)")
                           .arg(row - 14)
                           .arg(k)
                           .arg(k - 1));
        out.append(QString());
        out.append(QString());
    } else {
        out = QStringList(6, QString());
    }
    return out;
}

// The position times ten is the percentage; the 11 entries must agree with the options value of
// the instrument that uses them.
const QStringList& percentLabels() {
    static const QStringList labels{"0%",  "10%", "20%", "30%", "40%", "50%",
                                    "60%", "70%", "80%", "90%", "100%"};
    return labels;
}

// Has items + 1 entries so that items can be counted from 1; entry 0 stays 0. A 0 for an item
// means that it has no caption row, as with percent labels and instrument 0.
QVector<int> itemLabelRows(int noExp) {
    const Instrument& in = instrument(noExp);
    QVector<int> rows(in.items + 1, 0);
    for (int k = 1; k <= in.items; ++k) {
        switch (in.labels) {
            case LS::FixedRow: rows[k] = in.labelRow; break;
            case LS::Percent: rows[k] = 0; break;
            case LS::PerItem:
                if (in.noExp == kBdi) {
                    // Item 1 takes row 15 and item 21 takes row 35.
                    rows[k] = 14 + k;
                } else {
                    // Later ranges override earlier ones (the civil version extends the list).
                    for (const Range& r : perItemRanges(in.noExp))
                        if (k >= r.from && k <= r.to) rows[k] = r.row;
                }
                break;
            case LS::None: break;
        }
    }
    return rows;
}

// Percent labels have to be handled first, since their rows are 0 and would give empty captions.
// An item outside the list also reads as row 0 through value(), so it yields six empty strings
// instead of an index error.
QStringList itemAnswerLabels(int noExp, int item) {
    const Instrument& in = instrument(noExp);
    if (in.labels == LS::Percent) return percentLabels();
    return answerLabels(itemLabelRows(noExp).value(item));
}

// With a fixed row or percentages the table's count holds for each item. Otherwise the captions
// are counted: in instrument 10 item 6 has five and item 4 has four, although the table says 5.
// Instrument 0 gives 0.
int itemOptionCount(int noExp, int item) {
    const Instrument& in = instrument(noExp);
    if (in.labels == LS::FixedRow || in.labels == LS::Percent) return in.options;
    int n = 0;
    for (const QString& t : itemAnswerLabels(noExp, item))
        if (!t.isEmpty()) ++n;
    return n;
}

// ---------------------------------------------------------------- blobs

SclScrRecord SclScrRecord::fromBytes(const QByteArray& blob) {
    // A longer blob is cut and a shorter one filled with zeros, so the fixed offsets below stay
    // within the buffer for input of any length.
    QByteArray b = blob.left(kSclScrSize);
    b.resize(kSclScrSize, '\0');
    SclScrRecord r;
    // The cast matters where char is signed: a byte of 200 would otherwise read as -56.
    r.answeredItems = quint8(b[0]);
    for (int k = 1; k <= kMaxItems; ++k) r.answerCodes[k] = quint8(b[k]);
    for (int i = 0; i < kSlotCount; ++i)
        r.scaleSlots[i].raw = qFromLittleEndian<quint32>(b.constData() + kSlotsOffset + 4 * i);
    return r;
}

// Byte 91, between the last answer and the first slot, is written as 0. A blob that is read and
// written back keeps its count, answers and slots, but nothing else.
QByteArray SclScrRecord::toBytes() const {
    QByteArray b(kSclScrSize, '\0');
    // The count has a single byte: 300 is stored as 255 and -1 as 0 instead of wrapping round.
    b[0] = char(quint8(std::clamp(answeredItems, 0, 255)));
    for (int k = 1; k <= kMaxItems; ++k) b[k] = char(answerCodes[k]);
    for (int i = 0; i < kSlotCount; ++i)
        qToLittleEndian<quint32>(scaleSlots[i].raw, b.data() + kSlotsOffset + 4 * i);
    return b;
}

bool NormRows::fromBytes(const QByteArray& blob, NormRows* out) {
    // A short blob leaves *out as it was, so the result must be checked before *out is used. Bytes
    // beyond 136 are ignored.
    if (blob.size() < kNValueSize) return false;
    // Starting from a fresh record sets slots 17 to 22, which are not stored, to 0.
    NormRows n;
    for (int row = 0; row < 2; ++row)
        for (int s = 0; s < kNormSlots; ++s)
            n.rows[row][s] = qFromLittleEndian<qint32>(blob.constData() + 4 * (row * kNormSlots + s));
    *out = n;
    return true;
}

// Rows are packed by the 17 stored values, not by the 23 in memory, so the deviations start at
// byte 4 * 17 = 68. Slots from 17 up are lost.
QByteArray NormRows::toBytes() const {
    QByteArray b(kNValueSize, '\0');
    for (int row = 0; row < 2; ++row)
        for (int s = 0; s < kNormSlots; ++s)
            qToLittleEndian<qint32>(rows[row][s], b.data() + 4 * (row * kNormSlots + s));
    return b;
}

// The filter block is carried over as raw bytes; ten 32-bit settings follow it: 264 + 40 = 304.
OptnRecord OptnRecord::fromBytes(const QByteArray& blob) {
    QByteArray b = blob.left(kOptnSize);
    b.resize(kOptnSize, '\0');
    OptnRecord r;
    r.filterBlock = b.left(kFilterBlockSize);
    for (int i = 0; i < 10; ++i)
        r.screenSettings[i] = qFromLittleEndian<qint32>(b.constData() + kFilterBlockSize + 4 * i);
    return r;
}

QByteArray OptnRecord::toBytes() const {
    QByteArray b(kOptnSize, '\0');
    // filterBlock can be given any length. A longer one is cut before it runs into the settings at
    // byte 264, and a shorter one leaves zeros.
    for (int i = 0; i < std::min<int>(filterBlock.size(), kFilterBlockSize); ++i)
        b[i] = filterBlock[i];
    for (int i = 0; i < 10; ++i)
        qToLittleEndian<qint32>(screenSettings[i], b.data() + kFilterBlockSize + 4 * i);
    return b;
}

// Entries 0 to 8 are colours and entry 9 is the page size, so the order is part of the stored
// format.
std::array<qint32, 10> DefaultScreenSettings(int noExp) {
    // Red is the lowest byte: rgb(0, 148, 148) is 148 * 256 + 148 * 65536 = 9737216.
    auto rgb = [](int r, int g, int b) { return qint32(r + 256 * g + 65536 * b); };
    return {0xFFFFFF, 0, 0xFFFFFF, 0, 0xFFFFFF, rgb(0, 148, 148), rgb(225, 235, 235),
            rgb(0, 96, 235), rgb(225, 225, 215), instrument(noExp).page};
}

// ---------------------------------------------------------------- filters and ages

QString qstnFilter(int noExp) { return QStringLiteral("NExp=%1").arg(noExp); }

// Differs from the filter after a subject change only in the small n of noSubject; the tests
// compare both spellings exactly.
QString rsltFilterOnOpen(int noExp, int noSbj) {
    return QStringLiteral("(NoExp=%1) and (noSubject=%2)").arg(noExp).arg(noSbj);
}

QString rsltFilterOnSubjectChange(int noExp, int noSbj) {
    return QStringLiteral("(NoExp=%1) and (NoSubject=%2)").arg(noExp).arg(noSbj);
}

// The field is NoExp here but NExp in qstnFilter, so the two filters cannot stand in for each
// other.
QString normFilter(int noExp) { return QStringLiteral("NoExp=%1").arg(noExp); }

QString YearsWord(int n) {
    if (n < 0) return QString();
    // Must come before the tests of the last digit, because 11 to 14 take "лет" although they end
    // in 1 to 4. Above 20 the digit decides: 21 "год", 22 "года", 25 "лет".
    if (n >= 5 && n <= 20) return QStringLiteral("лет");
    if (n % 10 == 1) return QStringLiteral("год");
    if (n % 10 >= 2 && n % 10 <= 4) return QStringLiteral("года");
    return QStringLiteral("лет");
}

// Takes the date first, while CalcAgeYears wants the birth first, hence the swapped arguments.
int ageYears(const QDate& date, const QDate& birth) { return UnitC0mm0n::CalcAgeYears(birth, date); }

// The single test for a negative age covers both a missing date and a date before the birth. An
// age of 0 still gives a text, "0 лет".
QString AgeYearsText(const QDate& date, const QDate& birth) {
    const int d = ageYears(date, birth);
    if (d < 0) return QString();
    return QString::number(d) + ' ' + YearsWord(d);
}

}  // namespace ptsd
