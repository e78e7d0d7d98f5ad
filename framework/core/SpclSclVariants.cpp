/*
 * Builds the TSpclSclTest descriptions that adapt the answer-distribution window to single tests.
 * Most factories start from questionnaire, which stores the key, the reader and the common view
 * options, and then override what differs; TrueFalseInventorySpclScl starts from the plain
 * defaults instead. questionnaire leaves OptCount at 0, so each factory sets it together with
 * captions and colours, which are matched by option number. TrueFalseInventorySpclScl and
 * BatterySpclScl also name their result and item tables, while the others leave both names empty.
 */
#include "SpclSclVariants.h"

#include "TestCatalog.h"
#include "db/Table.h"

namespace UnitSpclScl {

namespace {

// The view of the questionnaires other than the reference inventory: the item's scale in the
// heading, the grouping by scales, "Коридор" and a description item that checks itself.
TSpclSclTest questionnaire(int noTest, int items, int scales, int slotCount, std::vector<int> key,
                           QStringList abbr, AnswerReader reader)
{
    TSpclSclTest t;
    t.NoTest = noTest;
    t.ItemCount = items;
    t.SclCount = scales;
    t.KeySlots = slotCount;
    t.Key = std::move(key);
    // Gives Key exactly the size that keyItemAt indexes, with 0 as the empty slot. The zeros go to
    // the very end, so a short scale in the middle must arrive already padded to slotCount, or the
    // later scales shift.
    t.Key.resize(size_t(scales) * slotCount, 0);
    t.SclAbbr = std::move(abbr);
    t.LoadItemAnswers = std::move(reader);
    t.ScaleInHeading = true;
    t.FullViewCaption = QStringLiteral("Гистограмма oтветов целиком");
    t.CorridorCaption = QStringLiteral("Коридор");
    t.GroupEnabled = true;
    t.DescrTogglesItself = true;
    return t;
}

const QStringList kYesNo = {QStringLiteral("Да"), QStringLiteral("Нет")};

}  // namespace

TSpclSclTest TrueFalseInventorySpclScl(int noTest, int items, int scales, int slotCount,
                                       std::vector<int> key, QStringList abbr, AnswerReader reader,
                                       const QString& qstnTable)
{
    TSpclSclTest t;
    t.NoTest = noTest;
    t.ItemCount = items;
    t.OptCount = 2;
    t.SclCount = scales;
    t.KeySlots = slotCount;
    t.Key = std::move(key);
    // The same layout as in questionnaire: slotCount entries per scale, scale after scale, with
    // missing ones at the end read as empty slots.
    t.Key.resize(size_t(scales) * slotCount, 0);
    t.LoadItemAnswers = std::move(reader);
    t.SclAbbr = std::move(abbr);
    t.OptCaption = {QStringLiteral("Верно"), QStringLiteral("Неверно")};
    // Literals are 0x00BBGGRR, so the first is green and the second red.
    t.OptColor = {0x008000, 0x0000FF};
    t.RsltTable = TestCatalog::row(noTest).resultTable + QStringLiteral(".db");
    t.QstnTable = qstnTable;
    return t;
}

TSpclSclTest FerlinSpclScl(std::vector<int> key, QStringList abbr, AnswerReader reader)
{
    TSpclSclTest t = questionnaire(18, 46, 6, 9, std::move(key), std::move(abbr), std::move(reader));
    t.OptCount = 4;
    // The options are not in order of certainty: 1 and 2 agree, 3 and 4 disagree, with the firm
    // answer first in each pair. The colours below follow the same order.
    t.OptCaption = {QStringLiteral("Верно"), QStringLiteral("Пожалуй, верно"),
                    QStringLiteral("Неверно"), QStringLiteral("Пожалуй, неверно")};
    t.OptColor = {Rgb(0, 200, 0), Rgb(216, 255, 0), Rgb(216, 0, 0), Rgb(255, 196, 0)};
    t.FullViewCaption.clear();
    t.HasGroupMenu = false;
    t.Contrib = ContribMode::AlwaysShown;
    t.FirstScaleAtTop = true;
    t.CorridorItems = {QStringLiteral("Минимакс"), QStringLiteral("SD"), QStringLiteral("2SD")};
    return t;
}

std::vector<int> GavrelTypeKey()
{
    // Each part of the test is split into six equal runs, one per type, of 11, 11 and 14 items.
    // Type 0 gets 1..11, 67..77 and 133..146, and type 5 ends with 203..216. That makes 36 items
    // per type, the slot count GavrelSpclScl passes, and keys each of the 216 items once.
    const int bounds[4] = {0, 66, 132, 216};
    std::vector<std::vector<int>> types(6);
    for (int part = 0; part < 3; ++part) {
        const int len = (bounds[part + 1] - bounds[part]) / 6;
        for (int t = 0; t < 6; ++t)
            for (int i = 0; i < len; ++i) types[t].push_back(bounds[part] + t * len + i + 1);
    }
    // Joined type after type, because Key holds all slots of one scale before those of the next.
    std::vector<int> key;
    for (const auto& items : types) key.insert(key.end(), items.begin(), items.end());
    return key;
}

TSpclSclTest GavrelSpclScl(QStringList abbr, AnswerReader reader)
{
    TSpclSclTest t = questionnaire(9, 216, 6, 36, GavrelTypeKey(), std::move(abbr), std::move(reader));
    t.OptCount = 2;
    t.OptCaption = kYesNo;
    t.OptColor = {Rgb(0, 216, 0), Rgb(216, 0, 0)};
    return t;
}

TSpclSclTest TormicSpclScl(std::vector<int> key, QStringList abbr, AnswerReader reader)
{
    // Ten scales of 20 slots give 200 places, as many as there are items.
    TSpclSclTest t = questionnaire(5, 200, 10, 20, std::move(key), std::move(abbr), std::move(reader));
    t.OptCount = 3;
    t.OptCaption = {kYesNo[0], kYesNo[1], QStringLiteral("Не могу выбрать")};
    t.OptColor = {Rgb(0, 216, 0), Rgb(216, 0, 0), 0x00FFFF};
    return t;
}

TSpclSclTest WexlinSpclScl(int noTest, int items, std::vector<int> key, QStringList abbr,
                           int itemRecordOffset, AnswerReader reader)
{
    TSpclSclTest t = questionnaire(noTest, items, 8, 22, std::move(key), std::move(abbr),
                                   std::move(reader));
    t.OptCount = 2;
    t.OptCaption = {QStringLiteral(" Да "), QStringLiteral(" Нет ")};
    t.OptColor = {Rgb(0, 216, 0), Rgb(216, 0, 0)};
    // With an offset of 100, for example, the text of item 3 is taken from row 103.
    t.ItemRecordOffset = itemRecordOffset;
    t.Contrib = ContribMode::AlwaysShown;
    t.CorridorItems = {QStringLiteral("Минимакс"), QStringLiteral("SD"), QStringLiteral("2SD")};
    t.FullViewCaption.clear();
    t.ItemAxisTitle.clear();
    // Matches the default HomogWord, so the label keeps its word once a sample supplies the
    // figures.
    t.HomogCaption = QStringLiteral("Согласованность");
    // An item keyed by two scales takes two positions when grouped, so positions must not be taken
    // for item numbers.
    t.GroupEverySlot = true;
    t.DescrTogglesItself = false;
    return t;
}

TSpclSclTest HestorSpclScl(std::vector<int> key, QStringList abbr, AnswerReader reader)
{
    TSpclSclTest t = questionnaire(22, 150, 5, 30, std::move(key), std::move(abbr), std::move(reader));
    t.OptCount = 3;
    t.OptCaption = {QStringLiteral("1-я альтернатива"), QStringLiteral("2-я альтернатива"),
                    QStringLiteral("3-я альтернатива")};
    t.OptColor = {Rgb(196, 64, 64), Rgb(196, 196, 64), Rgb(96, 96, 255)};
    // A position is the item's number and the letter of its rating: skill, attitude, wish.
    t.ItemAxisLabel = [](int p) {
        // Positions count from 1 and three share a number: 1 gives "1у", 5 gives "2о" and 150
        // gives "50п". A position below 1 would index outside the letters.
        static const QString letters = QStringLiteral("уоп");
        return QString::number((p - 1) / 3 + 1) + letters.at((p - 1) % 3);
    };
    // Depends on ItemAxisLabel above, since the list takes its item names from it.
    t.RefListByLabel = true;
    // With counts 10, 7 and 3 and a level that 10 and 7 both reach, the item weighs 10 rather than
    // 17.
    t.ModalReference = true;
    // The trailing space separates the word from the figures that follow it.
    t.HomogWord = QStringLiteral("Референтность ");
    t.ScalesMenuCaption = QStringLiteral("Сферы");
    t.DeleteScaleCaption = QStringLiteral("Удалить");
    t.GroupCaption = QStringLiteral("Группировка по сферам");
    t.DescrCaption = QStringLiteral("Описание сферы");
    t.CorridorItems = {QStringLiteral("Минимакс"), QStringLiteral("SD"), QStringLiteral("2SD")};
    t.Contrib = ContribMode::None;
    t.ScaleInHeading = false;
    // A multiple of three, so a full page holds ten complete groups of ratings.
    t.ItemsPerPage = 30;
    return t;
}

TSpclSclTest OrvathSpclScl(std::vector<int> key, QStringList abbr, AnswerReader reader)
{
    // The key has 210 slots for 200 items, so slots and items cannot be matched one to one.
    TSpclSclTest t = questionnaire(6, 200, 6, 35, std::move(key), std::move(abbr), std::move(reader));
    t.OptCount = 3;
    t.OptCaption = {kYesNo[0], kYesNo[1], QStringLiteral("Не могу выбрать")};
    t.OptColor = {0x00FF00, 0x0000FF, 0x00FFFF};
    t.Contrib = ContribMode::ShownUnchecked;
    t.FirstScaleAtTop = true;
    t.LegendTitleLeft = true;
    t.LegendCaptionsBold = false;
    return t;
}

TSpclSclTest BrantisSpclScl(std::vector<int> key, QStringList abbr, AnswerReader reader)
{
    TSpclSclTest t = questionnaire(24, 54, 6, 9, std::move(key), std::move(abbr), std::move(reader));
    t.OptCount = 6;
    // OptCaption starts empty, so appending leaves one caption for each of the six options.
    for (int k = 1; k <= 6; ++k) t.OptCaption << QStringLiteral("ответ №%1").arg(k);
    t.OptColor = {0x0000FF, Rgb(245, 163, 45), 0x00FFFF, Rgb(17, 170, 40), 0xF0CAA6, Rgb(41, 82, 245)};
    // No PanelTexts is set here, so the item panel reads its text from this field and shows the
    // option's caption as the answer.
    t.ItemTextField = QStringLiteral("Qstn");
    t.FirstScaleAtTop = true;
    t.CorridorItems = {QStringLiteral("Минимакс"), QStringLiteral("SD"), QStringLiteral("2SD")};
    return t;
}

TSpclSclTest FactorSpclScl(int noTest, int items, int scales, int slotCount, std::vector<int> key,
                           QStringList abbr, AnswerReader reader, int itemRecordOffset)
{
    TSpclSclTest t =
        questionnaire(noTest, items, scales, slotCount, std::move(key), std::move(abbr), std::move(reader));
    t.OptCount = 3;
    t.OptCaption = {QStringLiteral("Ответ № 1"), QStringLiteral("Ответ № 2"),
                    QStringLiteral("Ответ № 3")};
    t.OptColor = {Rgb(0, 216, 0), Rgb(216, 0, 0), Rgb(226, 226, 0)};
    t.ItemRecordOffset = itemRecordOffset;
    t.ShowTestingItem = true;
    t.DescrTogglesItself = false;
    // The table already stands on the item's row, offset included, so the item number is not
    // needed.
    t.PanelTexts = [](const db::Table& qstn, int, int option) {
        ItemPanelTexts texts;
        texts.item = qstn.asString(QStringLiteral("Qstn"));
        // Option 2 reads field Rsp2. Option 0 means unanswered and has no field, so the answer
        // stays empty.
        if (option >= 1) texts.answer = qstn.asString(QStringLiteral("Rsp%1").arg(option));
        return texts;
    };
    return t;
}

TSpclSclTest DunvaleSpclScl(std::function<int(int item, int option)> optionPole, QStringList abbr,
                            AnswerReader reader,
                            std::function<ItemPanelTexts(const db::Table&, int, int)> panelTexts)
{
    // No slots and an empty key: the scale depends on the option chosen, through OptionScale. Key
    // stays empty, so keyItemAt must not be called for this test.
    TSpclSclTest t = questionnaire(7, 94, 8, 0, {}, std::move(abbr), std::move(reader));
    t.OptionScale = std::move(optionPole);
    t.PanelTexts = std::move(panelTexts);
    t.OptCount = 3;
    t.OptCaption = {QStringLiteral("1-й ответ"), QStringLiteral("2-й ответ"),
                    QStringLiteral("3-й ответ")};
    t.OptColor = {Rgb(0, 208, 0), Rgb(216, 0, 0), 0x00FFFF};
    t.ScaleInHeading = false;
    t.FirstScaleAtTop = true;
    return t;
}

TSpclSclTest BatterySpclScl(const BatterySpclSclShape& shape)
{
    const int items = shape.items;
    // The reader captures items by value because it is kept in the description and runs after this
    // function has returned.
    TSpclSclTest t = questionnaire(shape.noTest, items, shape.scales, shape.keySlots, shape.key, shape.abbr,
                                   [items](const QByteArray& blob) {
                                       std::vector<quint8> codes(size_t(items), 0);
                                       // Byte 0 is skipped and item k is read from byte k. With
                                       // five items and a blob of three bytes, items 1 and 2 get
                                       // codes and the other three keep 0, unanswered.
                                       for (int k = 1; k <= items && k < blob.size(); ++k)
                                           codes[size_t(k - 1)] = quint8(blob[k]);
                                       return codes;
                                   });
    t.OptCount = shape.options;
    t.OptCaption = shape.optCaptions;
    t.OptColor = shape.optColors;
    t.RsltTable = QStringLiteral("ptsdRslt.db");
    // Limits the sample to the result rows of one NoExp value.
    t.RsltFilter = QStringLiteral("NoExp=%1").arg(shape.noExp);
    t.RespField = QStringLiteral("SclScrVal");
    t.QstnTable = QStringLiteral("ptsdQstn.db");
    t.ItemTextField = QStringLiteral("NoQ");
    t.ItemRecordOffset = shape.itemRecordOffset;
    t.GroupEnabled = shape.groupEnabled;
    t.Contrib = ContribMode::ShownUnchecked;
    t.ShowTestingItem = true;
    // Copied out of shape, which is only a reference and may be gone when the panel asks for its
    // texts.
    const auto answerText = shape.answerText;
    const auto heading = shape.itemHeading;
    t.PanelTexts = [answerText, heading](const db::Table& qstn, int item, int option) {
        ItemPanelTexts texts;
        // Either function may be unset, and calling an empty std::function throws. Without a
        // heading the NoQ field is shown, and without answerText the answer stays empty.
        texts.item = heading ? heading(item) : qstn.asString(QStringLiteral("NoQ"));
        if (option >= 1 && answerText) texts.answer = answerText(item, option);
        return texts;
    };
    return t;
}

}  // namespace UnitSpclScl
