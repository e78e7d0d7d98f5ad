#pragma once
// The standard types of both factor programs: reference profiles (a value per primary factor)
// in groups, each with a name, a comment and a description. The current result is correlated
// with every type of the group and its difference from the chosen type drawn. Types are typed
// in, made from the sample under the norms in force or under norms made from the sample itself.
// The types and the group that ship with the installation are shown but never changed.

#include <QDialog>
#include <memory>

#include "Scoring.h"
#include "db/Database.h"

class QAction;
class QBarSet;
class QChart;
class QChartView;
class QHorizontalStackedBarSeries;
class QLabel;
class QLineEdit;
class QLineSeries;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTableWidget;
class QToolButton;

namespace db {
class Table;
}

namespace factor {

// What the main window gives the window.
struct TypesHost {
    Build build = Build::Children;
    int variant = 1;
    db::DatabasePtr database;
    const db::Table* sbj = nullptr;   // the card index as the sample
    const db::Table* rslt = nullptr;
    QVector<int> stens;               // the current result: P primaries (0 without answers)
    QVector<StenBounds> bounds;       // the norm set in force
};

class TFormCorr : public QDialog {
    Q_OBJECT
  public:
    TFormCorr(QWidget* owner, const TypesHost& host);
    ~TFormCorr() override;

    QTableWidget* GridGr = nullptr;
    QTableWidget* GridVal = nullptr;
    QLineEdit* DBEditN = nullptr;
    QLineEdit* DBEditCom = nullptr;
    QChartView* Chart1 = nullptr;
    QScrollBar* scrTypes = nullptr;
    QLabel* pnlType = nullptr;
    QLabel* pnlCorrN = nullptr;
    QChartView* ChartDiff = nullptr;
    QLineSeries* Series2 = nullptr;
    QLabel* pnlGNm = nullptr;
    QToolButton* btnDiff = nullptr;
    QWidget* pnlDscr = nullptr;
    QLabel* PnlDDD = nullptr;
    QPlainTextEdit* DBMemoD = nullptr;
    QPushButton* DBNvgtr = nullptr;  // posts the description
    QPushButton* btnCloseD = nullptr;
    QPushButton *btnNewTp = nullptr, *btnDelTp = nullptr, *btnSaveTp = nullptr, *btnAddTp = nullptr;
    QPushButton *btnAdd = nullptr, *btnDel = nullptr, *btnOk = nullptr;
    QAction *mnNewGroup = nullptr, *mnSaveGroup = nullptr, *mnDelGroup = nullptr, *mnExit = nullptr;
    QAction *mnEmpty = nullptr, *mnByNorm = nullptr, *mnBySample = nullptr, *mnAddType = nullptr,
            *mnSaveType = nullptr, *mnShowDescr = nullptr, *mnEditDescr = nullptr,
            *mnDelType = nullptr, *mnHelp = nullptr;

    // One type of the group in view.
    struct Type {
        qint64 noType = 0;
        QString shortN, com, cont;
        QVector<qint64> values;  // x 100
        bool builtIn = false;
    };
    struct Group {
        qint64 noG = 0;
        QString name;
        bool builtIn = false;
    };
    const QVector<Group>& groups() const { return groups_; }
    const QVector<Type>& types() const { return types_; }
    int groupIndex() const { return group_; }
    int typeIndex() const { return type_; }
    bool saved() const { return saved_; }
    // The correlations drawn as bars, in type order.
    QList<int> correlations() const;

    // Commands.
    void newEmptyType();
    void typeByNorm();
    void typeBySample();
    void addType();
    bool SaveTypeChanges(bool ask);
    void deleteType();
    void newGroup();
    void saveGroup();
    void deleteGroup();
    void selectGroup(int index);
    void selectType(int index);
    void showDescription(bool on, bool editing);

    void reject() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void buildUi();
    void buildMenu();
    void loadGroups(qint64 keepNoG = 0);
    void loadTypes(qint64 keepNoType = 0);
    void fillGrid();
    void fillChart();
    void drawDiff();
    void showType();
    void setSaved(bool saved);
    bool readGrid(QVector<qint64>* values);
    // Appends a type with these values (0 without) to the group in view; false on a database
    // error (shown).
    bool appendType(const QString& name, const QVector<qint64>& values);
    bool writeValues(const QVector<qint64>& values);
    void newTypeFrom(const QVector<qint32>& means100);
    bool adult() const { return host_.build == Build::Adult; }
    bool builtInGroup() const;
    QString typeName(int n) const;
    void dbError(const db::Error& e);

    TypesHost host_;
    std::unique_ptr<db::Table> groupTable_, typeTable_;
    QVector<Group> groups_;
    QVector<Type> types_;
    int group_ = 0;
    int type_ = 0;
    int page_ = 0;
    bool saved_ = true;
    bool diffOn_ = true;
    bool filling_ = false;
    Qt::MouseButton lastButton_ = Qt::LeftButton;
    QChart* barChart_ = nullptr;
};

}  // namespace factor
