#pragma once
// Bands that every test program's printed report shares: the subject band (name, note, sex,
// birth date, age and testing date) and the profile band (the chart with its heading and the
// scale lines in columns).

#include <QString>
#include <QStringList>

class QChart;

namespace report {
class Report;
}

namespace UnitC0mm0n {

struct ReportSubject {
    QString fio, note, sex, bday, age, testDate;
};

// FIO bold italic beside the note in italic; then "Пол", "Дата рождения", "Возраст " with the
// age text and "Дата теста"; a line below.
void AddSubjectBand(report::Report& r, const ReportSubject& s);
// The other layout: the name bold italic on a line of its own; then "Пол: женский" or "Пол:
// мужской", "Дата рождения", "Дата теста" and "Возраст"; the note in italic under them; a line.
void AddSubjectBand(report::Report& r, const ReportSubject& s, bool female);

// The chart heightMm high across the page, the heading bold and underlined, and the lines
// filled column by column into the given number of columns; kept on one page.
void AddProfileBand(report::Report& r, QChart* chart, double heightMm, const QString& heading,
                    const QStringList& lines, int columns);

// The nearest standard profile: "Наиболее близкий стандартный профиль: " + the name in capitals
// and "Коэффициент корреляции %0.2f" in bold, then its description.
void AddNearestProfileBand(report::Report& r, const QString& name, double corr,
                           const QString& description);
// The nearest profile in a program's own words: heading bold, then the text.
void AddNearestProfileBand(report::Report& r, const QString& heading, const QString& text);

}  // namespace UnitC0mm0n
