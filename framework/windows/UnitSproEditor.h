#pragma once
// The standard-profile editor the inventories share: each stored profile drawn against the
// current result, the correlation of the result with every profile, new, changed and deleted
// user profiles, values typed or clicked as standard or raw scores, and a profile made from
// the mean of a sample. The shipped profiles are never changed. A program gives it its
// profile store, its result and its score conversions (TStdProfileTest).

#include <QDialog>
#include <memory>

#include "framework/core/StdProfiles.h"

class QBarSet;
class QChart;
class QChartView;
class QLabel;
class QLineEdit;
class QLineSeries;
class QAreaSeries;
class QScatterSeries;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QScrollBar;
class QTableWidget;

namespace UnitSpro {

// The raw-score mode is kept for the run of the program.
inline bool ProfileRawMode = false;

struct TStdProfileTest {
    TStdProfileStore Store;
    QStringList Abbr;          // scale abbreviations in scale order
    QStringList ScaleNames;    // shown after "Шкала" (the abbreviations when empty)
    QVector<int> SubjectT;     // the current result: T × 100 per scale (empty: none)
    QVector<int> SubjectRaw;   // ... raw scores × 100
    QVector<int> MaxRaw;       // per scale the largest raw score × 100
    QHash<int, int> Corr;      // correlations of the last search (NoTp -> r × 100), shown
                               // in place of the stored ones
    std::function<int(const QString& tsex)> NormSetOf;
    // T × 100 of a raw score of scale (1-based) and raw × 100 of a T × 100, for a profile with
    // these values (T × 100 per scale; a scale may be corrected by another one's value).
    std::function<int(int normSet, int scale, double raw, const QVector<int>& profile)> TFromRaw;
    std::function<int(int normSet, int scale, int t100, const QVector<int>& profile)> RawFromT;
    // T × 100 of the mean sum / n of a sample (n > 0), exact where a half decides; without it
    // TFromRaw of the mean.
    std::function<int(int normSet, int scale, qint64 sum, int n)> TFromMean;
    // The value modes' names (T, raw) as the label shows them and as the switch offers them.
    QStringList ModeNames{QStringLiteral("Стандартная оцека"), QStringLiteral("Сырой балл")};
    QStringList ModeButtons{QStringLiteral("Сырой балл"), QStringLiteral("Станд. оцека")};
    QString NewCaption;  // null: "Новый " and Kind
    // Scales from this index on are drawn in a second chart (ChartScl0); 0: one chart.
    int SplitAt = 0;
    // The window opens in T mode and leaves it so; otherwise the mode lasts the program's run.
    bool ModePerWindow = false;
    // The sample for "СП по выборке".
    db::DatabasePtr Database;
    const db::Table* Subjects = nullptr;
    QString RsltTable;
    int HelpIndex = 0;
    int HelpContext = 19;

    // Wording: the window's caption and the word for a profile in the buttons ("Новый СП").
    QString Title = QStringLiteral("Стандартные профили");
    QString Kind = QStringLiteral("СП");
    // Captions of the text pages: the description, then one per Store.TextFields; without
    // them the description stands alone.
    QString TextsTitle;
    QStringList TextPages;
    // Profiles of level codes: the levels' labels from the highest down, clicked to set the
    // selected scale (values 0..n-1, no typed values, no raw mode).
    QStringList LevelLabels;
    // A sample's profile replaces a current user profile after "Заменить текущий тип <name>?".
    bool SampleAsksReplace = false;
};

class TStdProfileEditor : public QDialog {
    Q_OBJECT
  public:
    // profiles: the program's profile table (open); the editor writes through it.
    TStdProfileEditor(const TStdProfileTest& test, db::Table& profiles, QWidget* owner);
    ~TStdProfileEditor() override;

    QChartView* ChartEvl0 = nullptr;
    QAreaSeries* SeriesEvl0 = nullptr;
    QLineSeries* Series1 = nullptr;
    QScatterSeries* ShMarker1 = nullptr;
    // The second chart with SplitAt, else null.
    QChartView* ChartScl0 = nullptr;
    QAreaSeries* SeriesScl0 = nullptr;
    QLineSeries* Series2 = nullptr;
    QScatterSeries* ShMarker2 = nullptr;
    QLabel* LblScl = nullptr;
    QLabel* LblInput = nullptr;
    QLineEdit* EditScl = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QChartView* ChartCorr = nullptr;
    QScrollBar* scrCorr = nullptr;
    QLabel* valCorr = nullptr;
    QPlainTextEdit* DBCont = nullptr;
    QTabWidget* TextTabs = nullptr;     // with TextPages only
    QList<QPlainTextEdit*> DBMemo;      // one per Store.TextFields
    QList<QLabel*> LevelLbl;            // lvlLbl<code>, with LevelLabels only
    QPushButton *btnNew = nullptr, *BtnDel = nullptr, *btnSave = nullptr, *BtnHelp = nullptr,
                *btnExit = nullptr, *btnSP = nullptr, *btnSwich = nullptr;

    int current() const { return cur_; }  // index of the current profile, -1 none
    const QVector<TProfileRow>& profiles() const { return rows_; }
    int selectedScale() const { return scale_; }
    bool rawMode() const { return ProfileRawMode; }
    bool dirty() const { return dirty_; }

    void setCurrent(int index);
    void selectScale(int scale);  // 0-based, -1 none
    // A value for the selected scale as typed in the current mode; false after the message.
    bool enterValue(const QString& text);
    void switchMode();
    bool storeProfile();  // "Сохранить"
    // A click on a level label: the selected scale of a user profile takes that level, kept
    // in the window until the profile is saved.
    void setLevel(int level);
    void newProfile();
    void deleteProfile();
    void profileFromSample();

  protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    // One profile chart over the scales from..to - 1.
    struct Pane {
        QChartView* view = nullptr;
        QAreaSeries* area = nullptr;
        QLineSeries* subject = nullptr;
        QScatterSeries* marker = nullptr;
        int from = 0, to = 0;
        bool axisRight = false;
    };
    Pane makePane(int from, int to, const char* name, bool axisRight);
    void buildUi();
    void reload(int noTpToShow);
    void applyCorr();
    void drawProfile();
    void drawCorr();
    void fillGrid();
    void refreshEditing();
    bool askSave();
    bool editable() const;
    bool levelMode() const { return !test_.LevelLabels.isEmpty(); }
    int normSet() const;
    double shown(int scale, int t100) const;
    void writeRow(const TProfileRow& p, bool whole);
    void discardChanges();

    TStdProfileTest test_;
    db::Table& table_;
    QVector<TProfileRow> rows_;
    int cur_ = -1;
    int scale_ = -1;
    bool dirty_ = false;
    bool filling_ = false;
    bool settingEdit_ = false;
    QChart* corrChart_ = nullptr;
    QVector<Pane> panes_;
};

}  // namespace UnitSpro
