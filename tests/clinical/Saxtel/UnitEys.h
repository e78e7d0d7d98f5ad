#pragma once
// The main window of the character-type questionnaire: the shared questionnaire window with the
// diagnosed type's shape and letters over the result rows, the chart of the eleven types, the
// further and the special scales on three pages with a description of a clicked bar, the
// display of full or raw scores, the test screen of two passes, its own options window and the
// printed report.

#include <QFrame>
#include <memory>

#include "framework/windows/QuestMainWindow.h"
#include "SaxtelDiagnosis.h"

class QLabel;
class QTabBar;
class QToolButton;

namespace charts {
class PagedBarChart;
}

namespace saxtel {

inline const QString kWindowCaption =
    QStringLiteral("Патохарактерологический диагностический опросник для подростков");

// The diagnosed type's shape: green with the type letters (and their shadow) when a type is
// diagnosed, white otherwise; a click reports itself.
class TypeShape : public QFrame {
    Q_OBJECT
  public:
    explicit TypeShape(QWidget* parent);
    void setLetters(const QString& letters);

    QLabel* lblTP1 = nullptr;
    QLabel* lblTP2 = nullptr;  // the shadow, 2 pixels right and down

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
};

class TFormEys : public quest::QuestMainWindow {
    Q_OBJECT
  public:
    explicit TFormEys(QWidget* parent = nullptr);
    ~TFormEys() override;

    std::unique_ptr<db::Table> TblType;  // texts of the diagnosed types

    TypeShape* ShapeTP = nullptr;
    QLabel* lblType = nullptr;
    QTabBar* pcScale = nullptr;  // "Основные типы", "Доп. шкалы", "Спец. шкалы"
    charts::PagedBarChart* Chart1 = nullptr;
    QToolButton* btnHlpType = nullptr;
    QAction *mnFullScores = nullptr, *mnRawScores = nullptr;

    const Result& result() const { return result_; }
    QString diagnosedTypeText() const { return typeText_; }
    QString diagnosedTypeName() const { return typeName_; }
    // The bars of the page shown, as drawn.
    QList<double> barValues() const { return values_; }
    QList<QColor> barColours() const { return colours_; }
    int selectedBar() const { return selected_[page_]; }

    void setChartPage(int page);
    void barClicked(int index);
    void shapeClicked();
    void showRawScores(bool raw);

  protected:
    void buildDisplay() override;
    // The diagnosis needs the subject's sex.
    quest::RowContent rowContent(const quest::Codes& answers) const override;
    void showResult() override;
    void resultChanged() override;
    QStringList resultTextLines() const override;
    void printReport() override;
    QStringList qstnCopyLines() const override;
    void showOptions() override;
    int runTestScreen(quest::Codes& answers, bool testing, int answeredCount) override;

  private:
    void drawChart();
    void describe(const QString& caption, const QString& text, int scrollTo = -1);
    QString subjectSex() const;

    Result result_;
    QString typeText_, typeName_;
    int page_ = 0;
    int selected_[3] = {-1, -1, -1};
    bool raw_ = false;
    QList<double> values_;
    QList<QColor> colours_;
};

}  // namespace saxtel
