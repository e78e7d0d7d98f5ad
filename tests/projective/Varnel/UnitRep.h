#pragma once
// The printout of a colour testing: the subject, the indices chart of both choices with their
// values, the interpreted choices, and the interpretation texts with their functions.

#include <QList>
#include <array>
#include <memory>

#include "LushOutputs.h"
#include "report/Report.h"

class QChart;
class QWidget;

namespace varnel {

// What the printout and the interpretation window show of a testing.
struct ColourReportData {
    ColourSubject subject;
    ColourResult result;            // choices, with validity and indices computed
    std::array<bool, 2> interpret{};  // the choices checked for the interpretation
    QList<InterText> texts;
};

// The label under the chart for one index: choice 1's value, "-", choice 2's value, each
// "%3.1f" (0 for an invalid choice, whose indices are never shown).
QString IndexPairText(const ColourResult& r, IndexSlot slot);

class TFormRep {
public:
    explicit TFormRep(const ColourReportData& data);
    ~TFormRep();

    report::Report QuickRep1;
    QChart* chart() const { return chart_.get(); }

    // The print preview, caption "Отчет", until the user closes it.
    void preview(QWidget* owner);

private:
    // Fills the bands and the chart from the data.
    void FillColourReport(const ColourReportData& data);
    std::unique_ptr<QChart> chart_;
};

}  // namespace varnel
