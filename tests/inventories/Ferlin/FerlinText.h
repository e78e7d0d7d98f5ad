#pragma once
// What the questionnaire's text files hold of its own: the answers of a card-index export line,
// and after the subject part of a result text the nearest typical profile, the scores and the
// scale texts. QtCore only.

#include <QByteArray>
#include <QStringList>
#include <QVariantList>
#include <optional>

#include "FerlinScoring.h"
#include "InventoryText.h"

namespace ferlin {

inline const QString kQstnCopyTitle = QStringLiteral("  ССПМ-Вопросы");
inline const QString kQstnCopyAnswers =
    QStringLiteral("        Верно    Пожауй, верно    Пожалуй, неверно    Неверно");

// One result row of the export (the framework's row fields): NoT, Date and Summ, then per item
// "~" and its answer ('1'..'4', '0' for code 0, a blank when unanswered); a row marked with о
// in Resp as its stored scores of scales 1..6 each plus 1. In code page 1251.
QByteArray exportRowLine(const QVariantList& row);

// The nearest typical profile as the texts show it, with its text for the subject's total
// level.
struct NearestTypicalText : UnitC0mm0n::NearestProfileText {
    QString levelText;
};

// The result text after the subject part: the nearest typical profile, the table of the seven
// scores and one paragraph per scale with its text at its level (scaleTexts[s - 1]).
QStringList RsltTextScoreLines(const FerlinScores& scores, const QStringList& scaleTexts,
                               const std::optional<NearestTypicalText>& nearest);

// caption + "%0.1f" of r × 100 + "%", as the window, the text and the report show it.
QString correlationText(const QString& caption, double r);

}  // namespace ferlin
