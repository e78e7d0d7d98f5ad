#pragma once
// The statistics window: per sphere the distribution of the score over the sample with the
// current result's bar marked, the mean, the deviation and the share not above the result.

#include <QDialog>

#include "HestorStats.h"

class QPushButton;

namespace charts {
class PagedBarChart;
}

namespace hestor {

class TFormStat : public QDialog {
    Q_OBJECT
  public:
    // print: what "Печать" does (the main window's report of the same sample).
    TFormStat(QWidget* owner, const SphereSample& sample, std::function<void()> print,
              std::function<void()> help);

    charts::PagedBarChart* charts[kSphereCount] = {};
    QPushButton* btnHelp = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnPrint = nullptr;
};

// The bars of one sphere's distribution: per score 0..60 the per cent of the sample, the
// current score's bar in `current`, the others in `other`.
void FillDistribution(charts::PagedBarChart* chart, const SphereSample& sample, int sphere,
                      const QColor& other, const QColor& current);

}  // namespace hestor
