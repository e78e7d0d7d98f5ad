#pragma once
// The printout of the current portrait testing: the subject, profile C as crosses, profile B as
// filled cells with the factor signs, the plan, the completion, the nearest standard type and,
// when the main window shows it, the description text in two columns.

#include <QImage>
#include <QString>
#include <QStringList>
#include <array>

#include "framework/windows/ReportBands.h"
#include "report/Report.h"

class QWidget;

namespace marvik {

struct CzPrintout {
    UnitC0mm0n::ReportSubject subject;
    QString planText;      // the chosen item of the plan group
    QString completion;    // the completion label
    QString nearestLabel;  // "НБСТ  33.3%"
    QString nearestName;
    // Profile C as the main window shows it: [row][factor] marked.
    std::array<std::array<bool, 8>, 6> sym{}, anti{};
    std::array<QString, 8> signs;
    QColor symColour = QColor(255, 0, 0), antiColour = QColor(0, 0, 128);
    bool withDescription = false;
    QStringList description;
};

// The two profiles as one picture (profile C left, profile B right), 8 pixels a millimetre.
QImage ProfilesPicture(const CzPrintout& p);
// The sign under a factor column, padded as the printout writes it.
QString PrintedSign(const QString& sign);

class TFormPrnt {
public:
    explicit TFormPrnt(const CzPrintout& printout);

    report::Report QuickRep1;

    // The print preview, caption "Печать", until the user closes it.
    void preview(QWidget* owner);
};

}  // namespace marvik
