#pragma once
// The text outputs of both factor programs, line by line and without widgets: the card-index
// export, the questionnaire copy and the result document with its chosen interpretation parts.
// The main window asks for the file and hands the lines to the framework's writer or the rich
// text writer.

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>

#include "AddRules.h"
#include "Scoring.h"
#include "framework/core/UnitTextFile.h"

namespace factor {

// The instruction check (item 1 of the adult forms) may begin with the palette of the quality
// bars: "NNPPTT§", three two-digit hexadecimal indices into the colour list (negative bars,
// positive bars, explanation text) and the section sign. Reading it changes nothing in the table.
struct BarColorPrefix {
    enum class State { None, Read, Bad };
    State state = State::None;
    int indices[3] = {1, 2, 8};  // the defaults: maroon, green, silver

    // A prefix whose digits are not hexadecimal, or whose indices are not below colourCount,
    // is Bad and keeps the defaults.
    static BarColorPrefix read(const QString& qstn, int colourCount);
    // The text without its prefix.
    static QString strip(const QString& qstn);
};

// A row line of the card-index export (the framework's WriteCardExport with the header word
// "<fileWord>Export"): NoT, date, Summ and an answer digit or a blank per item; a row kept as
// raw scores, marked by "о" in Resp, gives each primary factor's score plus 1 and the mark.
QByteArray ExportRowLine(int variant, const QVariantList& row);

// The questionnaire copy: "  <fileWord>-Вопросы", an empty line, then per item "%3d. " with its
// number and text and its three answers, each on a line of its own after five blanks.
struct CopyItem {
    QString qstn;
    QString rsp[3];
};
QStringList QstnCopyLines(const QString& fileWord, const QVector<CopyItem>& items);

// Which interpretation parts a result document holds: general, detailed, closed, additional.
// Kept for the program run; only the general part at start.
using OutputParts = std::array<bool, 4>;
inline OutputParts CurOutputParts = {true, false, false, false};

// One line of the result document in one of its looks. A rule line of the additional part has
// its pattern in `text` and the rule's text, in the body look, in `tail`.
enum class DocLook { Title, Heading, Body, Fixed };
struct DocLine {
    DocLook look = DocLook::Body;
    QString text;
    bool bold = false;  // a rule pattern (follows the heading look's weight)
    QString tail;
};

struct RsltDocSubject {
    int noSbj = 0;
    int rowPosition = 1;  // the row among the subject's rows
    QString fio, sex, bday, testDate, age, note;
    QStringList attrCaptions, attrValues;  // the six attributes as the subject card shows them
};

struct RsltDocScores {
    QVector<int> raw;    // P primary raw scores
    QVector<int> stens;  // P primaries then F1..F4
    QVector<int> ruleHits;
};

// The texts a document draws from: the general text of a scale's pole record (1-based row of the
// scale-text table) and the detailed or closed text of a factor-text record for a sten class.
struct RsltDocTexts {
    std::function<QString(int record)> general;
    std::function<QString(int record, int level)> factor;
    std::function<QString(int rule)> rule;
};

// The result document: title, subject, profile, then the chosen parts in the order general,
// detailed, closed, additional.
QVector<DocLine> RsltDocLines(Build build, int variant, const RsltDocSubject& subject,
                              const RsltDocScores& scores, const OutputParts& parts,
                              const RsltDocTexts& texts);

// The pole records of the scale-text table that a printed report lists, one per scale: the low
// pole's record for a sten up to 5, else the high pole's, with its score text: " raw (sten)" for
// a primary factor; for a secondary factor " sten" in the children's program and " sum (sten)"
// with the weighted raw sum the adult program stores.
struct PrintedScale {
    int record = 0;
    QString score;
};
QVector<PrintedScale> PrintedScales(Build build, int variant, const QVector<int>& raw,
                                    const QVector<int>& stens);

// Record (1-based) of the detailed text of scale s (0-based: primaries, then F1..F4): the
// factor's place in the adult order, D 17, J 18, F1..F4 19..22. Closed texts are 22 further on.
int FactorTextRecord(int variant, int scale);
inline constexpr int kClosedTextOffset = 22;
// Record of the general text of scale s: the low pole for stens up to 5, else the high pole.
inline int generalTextRecord(int scale, int sten) { return 2 * scale + (sten <= 5 ? 1 : 2); }

}  // namespace factor
