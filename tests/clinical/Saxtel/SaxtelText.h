#pragma once
// The text outputs of the character-type questionnaire (QtCore only): the row line of the
// card-index export, the part of the result text after the subject, the questionnaire copy,
// and the label of the diagnosed type.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "SaxtelDiagnosis.h"

namespace saxtel {

// "Диагностирован тип" with one or two type letters, else "Тип\r\nне диагностирован".
QString TypeLabel(const Diagnosis& d);

// An export row (the export's row fields NoT, Date, Summ, Resp, Scales): the date, then for
// pass 1 and pass 2 the 75 slots' statement numbers (0 empty), each after "~".
QByteArray ExportRowLine(const QVariantList& row);

// The result text after the subject's part: the type label (with the letters and the type's
// description when a type is shown), the eleven types' raw scores, and the texts of the further
// and the special scales; one entry a line.
QStringList ResultTextLines(const Result& r, const QString& typeText);

// One topic of the questionnaire copy: its title (field0) and statements (field1..field20).
struct TopicText {
    QString title;
    QStringList statements;
};
// "  ПД0-Вопросы", an empty line, then per topic "%3d. " + the title, each non-empty statement
// on a line of its own indented by two blanks (line feeds dropped, carriage returns as blanks,
// at most 255 characters) and an empty line.
QStringList QstnCopyLines(const QList<TopicText>& topics);

}  // namespace saxtel
