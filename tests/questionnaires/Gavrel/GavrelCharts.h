#pragma once
// The pictures of the vocational questionnaire: the type hexagon with the circle marks of the
// subject's code, and the histogram of one type score over a sample with its mean and the band
// of one standard deviation.

#include <QColor>
#include <QList>
#include <QWidget>
#include <array>

class QLabel;

namespace gavrel {

class HexagonView : public QWidget {
    Q_OBJECT
  public:
    explicit HexagonView(QWidget* parent = nullptr);

    // Marks the vertices of up to three types (1..6), in the code's order; the code itself
    // stands in the middle over its shadow.
    void setCode(const QList<int>& types, const QString& code);
    const QList<int>& markedTypes() const { return marked_; }
    // Centre of a type's vertex in the view.
    static QPoint vertex(int type);

    QLabel* LblCode1 = nullptr;  // the grey shadow of the code
    QLabel* lblCode2 = nullptr;  // the code in white

  signals:
    void markClicked(int type);
    void codeClicked();

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    QList<int> marked_;
};

// The small picture of the hexagon beside the code in the results panel; a click on it asks
// for the explanation of the code's indices.
class CodePicture : public QWidget {
    Q_OBJECT
  public:
    explicit CodePicture(QWidget* parent = nullptr);

  signals:
    void clicked();

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
};

// Percent of a sample per raw score 0..36, the subject's score in its own colour, a vertical
// line at the mean and, from two rows on, a line along the bottom over mean ± one deviation.
class TypeHistogram : public QWidget {
    Q_OBJECT
  public:
    explicit TypeHistogram(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const { return title_; }
    void setAxisTitle(const QString& title) { axisTitle_ = title; update(); }
    // bars: 37 percentages; subject: the score drawn in subjectColour; sd < 0 draws no band.
    void setData(const QList<double>& bars, int subject, double mean, double sd);
    void setColours(const QColor& bar, const QColor& subject);
    const QList<double>& bars() const { return bars_; }
    bool hasMean() const { return hasMean_; }
    bool hasBand() const { return sd_ >= 0; }

    QSize minimumSizeHint() const override { return {260, 150}; }

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    QString title_, axisTitle_;
    QList<double> bars_;
    int subject_ = -1;
    double mean_ = 0, sd_ = -1;
    bool hasMean_ = false;
    QColor bar_ = Qt::lightGray, subjectColour_ = Qt::darkBlue;
};

}  // namespace gavrel
