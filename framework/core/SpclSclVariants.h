#pragma once
// What each questionnaire gives the answer-distribution window: dimensions, answer captions
// and colours, view options. The scale key and the answer reader come from the program's own
// scoring unit; only the vocational test's key follows from its part bounds and is built here.

#include "SpclSclCalc.h"

namespace UnitSpclScl {

// RGB(r, g, b) as a stored colour.
constexpr TColor Rgb(int r, int g, int b) { return TColor(b) << 16 | TColor(g) << 8 | r; }

using AnswerReader = std::function<std::vector<quint8>(const QByteArray& resp)>;

// A true/false inventory ("Верно" green, "Неверно" red) with the reference inventory's view:
// its number, items, scales × slots of its key, abbreviations, answer reader and item table.
TSpclSclTest TrueFalseInventorySpclScl(int noTest, int items, int scales, int slotCount,
                                       std::vector<int> key, QStringList abbr, AnswerReader reader,
                                       const QString& qstnTable);
// The self-regulation questionnaire (46 items, four options, 6 × 9 key).
TSpclSclTest FerlinSpclScl(std::vector<int> key, QStringList abbr, AnswerReader reader);
// The vocational questionnaire (216 items, "Да"/"Нет", six types of 36 items).
TSpclSclTest GavrelSpclScl(QStringList abbr, AnswerReader reader);
// The vocational key: parts 1–66, 67–132, 133–216 cut into six runs each, run t to type t.
std::vector<int> GavrelTypeKey();
// The ten-scale personality questionnaire (200 items, three options, 10 × 20 key).
TSpclSclTest TormicSpclScl(std::vector<int> key, QStringList abbr, AnswerReader reader);
// The adjustment inventory (200 items, three options, 6 × 35 key).
TSpclSclTest OrvathSpclScl(std::vector<int> key, QStringList abbr, AnswerReader reader);
// The professional-readiness questionnaire: its 150 rating positions ((item - 1) * 3 + rating)
// grouped into five spheres of 30 positions (key), three grades each.
TSpclSclTest HestorSpclScl(std::vector<int> key, QStringList abbr, AnswerReader reader);

// The factor questionnaires (three answers per item, one scale per primary factor); the items'
// texts and answer texts are the fields Qstn and Rsp1..Rsp3 of the item table, whose rows from
// itemRecordOffset on hold the wording shown; the testing shown is chosen by its date.
TSpclSclTest FactorSpclScl(int noTest, int items, int scales, int slotCount, std::vector<int> key,
                           QStringList abbr, AnswerReader reader, int itemRecordOffset);

// The type indicator (94 items, up to three options, the eight poles keyed by option).
TSpclSclTest DunvaleSpclScl(std::function<int(int item, int option)> optionPole, QStringList abbr,
                            AnswerReader reader,
                            std::function<ItemPanelTexts(const db::Table&, int, int)> panelTexts);

}  // namespace UnitSpclScl
