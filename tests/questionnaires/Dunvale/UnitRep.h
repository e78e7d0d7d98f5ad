#pragma once
// The one-page printed report of the current result: the subject, the type with temperament,
// preferences and functions, the strength chart in grey and the description of the type.

#include <QString>
#include <array>
#include <memory>

#include "report/Report.h"

class QWidget;

namespace dunvale {

class StrengthChart;

// What the main window shows of the result, as the report prints it.
struct ReportContent {
    QString fio, sex, bday, age, testDate, note;
    QString typeCaption, temperamentCaption;  // "Тип: ..." and "Темперамент: ..."
    std::array<QString, 4> dichotomies;       // EI, SN, TF, JP
    QString dominant, auxiliary;
    std::array<double, 4> bars{};  // bar 0 (JP) first
    QString description;           // of the type, empty without one
};

class TFormRep {
public:
    explicit TFormRep(const ReportContent& content);
    ~TFormRep();

    report::Report QuickRep1;
    StrengthChart* chart() const { return chart_.get(); }

    // The print preview, caption "Отчет", until the user closes it.
    void preview(QWidget* owner);

private:
    std::unique_ptr<StrengthChart> chart_;
};

}  // namespace dunvale
