#pragma once
// The printed protocol of the current result row: the subject, the score and time per series
// (or per set), the intelligence evaluation, the seconds of every item as bars coloured right,
// wrong or skipped, and the share of the three as a pie. It reads what the main window holds
// and writes nothing.

#include <QStringList>
#include <memory>
#include <vector>

#include "MatricesText.h"
#include "UnitC0mmRav.h"
#include "framework/windows/ReportBands.h"
#include "report/Report.h"

class QChart;
class QWidget;

namespace matrices {

class TFormRep {
public:
    // title: the main window's caption; evaluation: its evaluation texts (one, or per set).
    TFormRep(const QString& title, const UnitC0mm0n::ReportSubject& subject, const Testing& t,
             const QStringList& evaluation);
    ~TFormRep();

    report::Report QuickRep1;
    QChart* timeChart() const { return timeChart_.get(); }
    const std::vector<std::unique_ptr<QChart>>& pies() const { return pies_; }
    const ReportContent& content() const { return content_; }

    // The print preview, caption "Отчет", until the user closes it.
    void preview(QWidget* owner);

private:
    std::unique_ptr<QChart> makePie(const QString& title, const ReportBlock& b);

    ReportContent content_;
    std::unique_ptr<QChart> timeChart_;
    std::vector<std::unique_ptr<QChart>> pies_;
};

}  // namespace matrices
