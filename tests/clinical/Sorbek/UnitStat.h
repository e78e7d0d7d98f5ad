#pragma once
// Comparative statistics ("Сравнительная статистика"): two profiles of the running instrument
// laid over each other (the mean of the card index's sample, a norm set, or one testing of a
// subject of the sample) and their agreement over the ticked scales. The sample is read once,
// in bulk, when the window opens; the main window's subject and testing are never moved.

#include <QDialog>
#include <QVector>
#include <array>
#include <memory>

#include "PtsdDefs.h"
#include "SorbekScoring.h"
#include "db/Database.h"

class QChart;
class QChartView;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineSeries;
class QListWidget;

namespace db {
class Table;
}
namespace report {
class Report;
}

namespace sorbek {

class TFormStat : public QDialog {
    Q_OBJECT
  public:
    // subjects: the card index as filtered; rule: SampleRule.
    TFormStat(QWidget* owner, const db::DatabasePtr& database, const BatteryKeys& keys, int noTest,
              const db::Table& subjects, int rule);
    ~TFormStat() override;

    QLabel* Label3 = nullptr;
    QComboBox* ComboBox1 = nullptr;  // side 1
    QComboBox* ComboBox2 = nullptr;  // side 2
    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QListWidget* ListBox2 = nullptr;
    QListWidget* CBoxCorr = nullptr;
    QChartView* ChartStat = nullptr;

    int sampleRows() const { return sampleRows_; }
    int sampleSubjects() const { return int(subjects_.size()); }
    QVector<double> sideValues(int side) const { return values_[side - 1]; }
    // Choosing entry e of a side's list, and a date of its date list.
    void chooseEntry(int side, int entry);
    void chooseDate(int side, int row);
    // The printed report of the comparison; its chart lives until the next printout.
    void printout(report::Report& rep);
    QChart* printChart() const { return printChart_.get(); }
    QChart* chart() const { return chart_; }

  private:
    struct Testing {
        QString date;
        bool marked = false;
        std::array<ptsd::ScaleSlot, ptsd::kSlotCount> scale{};
    };
    struct Member {
        QString fio;
        QVector<Testing> rows;
    };
    void addProfileAxes(QChart* chart) const;
    void draw(int side);
    void computeAgreement();
    int valueCount() const { return keys_.lastSub + 4; }

    BatteryKeys keys_;
    int noTest_;
    QVector<double> means_;
    QVector<Member> subjects_;
    QStringList normNames_;
    QVector<ptsd::NormRows> norms_;
    int sampleRows_ = 0;
    std::array<QVector<double>, 2> values_;
    std::array<QVector<bool>, 2> avail_;
    std::array<int, 2> member_{-1, -1};
    std::array<bool, 2> chosen_{};
    QChart* chart_ = nullptr;
    std::array<QLineSeries*, 2> series_{};
    std::unique_ptr<QChart> printChart_;
};

}  // namespace sorbek
