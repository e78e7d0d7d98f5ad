#pragma once
// The answer distribution of a sample and its special scales, without widgets: what a test
// program gives (TSpclSclTest), the sample read in bulk from the card index and the result
// table (ReadSample), and the computations on it (TDistribution): counts per item and option,
// reference items at a homogeneity level, fits, scale contributions, the fit statistics and
// the two similarity matrices. Nothing here writes to the database.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

#include "db/Database.h"

namespace db {
class Table;
}

namespace UnitSpclScl {

using TColor = qint64;  // 0x00BBGGRR as stored

// How the contribution chart "Вклад шкал в соответствие" is offered.
enum class ContribMode {
    MenuHidden,     // hidden at start; a menu item and the close button show and hide it
    AlwaysShown,    // always shown, no menu item, no close button
    ShownUnchecked, // shown at start while its menu item starts unchecked
    None            // a test without scales: neither chart nor menu item
};

// The item panel's heading and the line below it, for a test whose items are places rather
// than questions with a text.
struct ItemCaption {
    QString heading;
    QString detail;
    std::optional<qint64> headingBack;  // the heading's background, 0x00BBGGRR
};

// What the item panel shows of an item: its text and the text of the subject's answer.
struct ItemPanelTexts {
    QString item, answer;
};

// An item panel of columns, for items rated several times: a line of column captions over one
// value per column (each in its colour, black when none is given), and the item's text.
struct ItemColumns {
    QString heading;
    QString captions;
    QStringList values;
    QVector<std::optional<qint64>> colours;
    QString text;
};

// What a test program gives the answer-distribution window.
struct TSpclSclTest {
    int NoTest = 0;
    int ItemCount = 0;
    int OptCount = 0;  // K
    int SclCount = 0;
    int KeySlots = 0;
    // Key[(k - 1) * KeySlots + (s - 1)]: the item in slot s of scale k; outside 1..ItemCount
    // (0 in practice) is an empty slot.
    std::vector<int> Key;
    // A key by answer option in place of Key: the scale (1..SclCount) that option o of item i
    // belongs to, 0 for an option without a key. An item then counts once in a subject's fit,
    // for the scale of the option chosen; a scale's keyed count is its number of options.
    std::function<int(int item, int option)> OptionScale;
    // The test's reader of Resp: one code per item (index i - 1), 1..K the chosen option.
    std::function<std::vector<quint8>(const QByteArray& resp)> LoadItemAnswers;
    // Whether a testing enters the sample's counts (and its size N); without it, every testing
    // with an answered item does. A testing left out still has its answers for the fits.
    std::function<bool(const QByteArray& resp)> RowCounted;
    // What option o stands for (index o - 1) in the unweighted similarity of two subjects;
    // empty: the option's number.
    std::vector<int> OptionWeight;
    QStringList SclAbbr;     // scale abbreviations, in scale order
    QStringList OptCaption;  // per option
    QVector<TColor> OptColor;

    // Tables: the result table (detail rows by NoSubject), the item table (row n = item n).
    QString RsltTable;
    QString QstnTable;
    QString ItemTextField = QStringLiteral("Field1");
    // Item n's text is in row n + ItemRecordOffset (a table holding a second wording after the
    // first).
    int ItemRecordOffset = 0;
    QString RespField = QStringLiteral("Resp");
    // The item panel's texts from the item table standing on the item (option 0: unanswered);
    // without it, ItemTextField and the option's caption.
    std::function<ItemPanelTexts(const db::Table& qstn, int item, int option)> PanelTexts;

    // View options.
    bool ScaleInHeading = false;  // "Вопрос n <abbr> (a)"
    QString FullViewCaption = QStringLiteral("Распределение целиком");
    QString CorridorCaption = QStringLiteral("Корридор");
    QStringList CorridorItems = {QStringLiteral("МиниМакс"), QStringLiteral("SD"),
                                 QStringLiteral("2SD")};
    bool HasGroupMenu = true;        // "Группировка по шкалам" in the "Вид" menu
    bool GroupEnabled = false;       // ... and enabled
    // Grouped, one position per keyed slot: an item of several scales stands once per scale (so
    // there may be more positions than items); else each item once, in its first scale's place.
    bool GroupEverySlot = false;
    ContribMode Contrib = ContribMode::MenuHidden;
    bool FirstScaleAtTop = false;    // contribution bars
    bool DescrTogglesItself = false; // "Описание шкалы" checks itself
    bool LegendTitleLeft = false;
    bool LegendCaptionsBold = true;

    // Options of a test whose items are the places of a ranking (the colour test).
    bool HasLegend = true;
    // A testing counts as answered with any code above 0, an option or not.
    bool AnyCodeAnswers = false;
    int ItemsPerPage = 32;  // all items at once, without a scroll bar, when they fit
    QString ItemAxisTitle = QString(31, QLatin1Char(' ')) + QStringLiteral("в о  п  р  о  с  ы");
    // The label of item i along the bottom of the distribution chart; its number when not set.
    std::function<QString(int item)> ItemAxisLabel;
    // The reference list names its items by ItemAxisLabel, and an entry picked from it may end
    // in the label's letter.
    bool RefListByLabel = false;
    // An item's reference weight is the count of its modal option (the lower one on a tie) when
    // that count reaches the level, rather than the sum of every option's count that does.
    bool ModalReference = false;
    // The item panel of columns in place of the generic one: what it shows of item, the item
    // table given to be moved to the item's row, codes the selected subject's codes of every
    // item (null without a subject).
    std::function<ItemColumns(db::Table& qstn, int item, const quint8* codes)> ColumnPanel;
    // The menu captions of a test whose scales go by another word.
    QString ScalesMenuCaption = QStringLiteral("Шкалы");
    QString DeleteScaleCaption = QStringLiteral("Удалить шкалу");
    QString GroupCaption = QStringLiteral("Группировка по шкалам");
    QString DescrCaption = QStringLiteral("Описание шкалы");
    QString RefItemsCaption = QStringLiteral("Референтные вопросы");
    QString HomogCaption = QStringLiteral("Референтность");  // before a sample gives the figures
    qint64 PlotColor = 0x000000;  // the back of the distribution chart
    std::optional<qint64> ItemPanelColor;
    // Replaces "Вопрос n (a)", the option caption and the item text of the item panel; code is
    // the selected subject's code at the item, 0 for none.
    std::function<ItemCaption(int item, int code)> DescribeItem;
    // "Показать тестирование от" in "Вид": the testing of the subject shown that the answer
    // chart marks, chosen by its date (otherwise the sample's testing).
    bool ShowTestingItem = false;
    // A click on the window's free area appends the modal option of every item to the caption.
    bool ModalCodesOnClick = false;
    // The help of "Помощь"; when not set, context 35 of the product help.
    std::function<void()> ShowHelp;

    // Options of a test with an answer key and item pictures (the matrices).
    QString HomogWord = QStringLiteral("Согласованность ");  // before the figures of a sample
    // Whether option o is the key's answer of item i: the selected subject's points are then
    // drawn lime when right and red when wrong, and the legend says so.
    std::function<bool(int item, int option)> RightAnswer;
    // The item panel shows the picture kept in this blob field of the item table.
    QString ItemPictureField;
    // Two subjects of whom one answered nothing comparable have no link (an empty cell), rather
    // than a full one.
    bool UndefinedLinkBlank = false;
    // The result rows that enter the sample: a filter of the result table (the rows the main
    // window's filter leaves), empty for all.
    QString RsltFilter;

    int keyItemAt(int scale, int slot) const { return Key[(scale - 1) * KeySlots + (slot - 1)]; }
    // Per item its scale (the last scale that keys it, or the scale of its last keyed option),
    // 0 when none.
    std::vector<int> itemScales() const;
    // Per scale how many slots (or options) it keys.
    std::vector<int> keyedCounts() const;
};

// Which testing of a subject enters the sample.
enum class SampleRule { First, Selected, Last };

// A sample as read from the database: the subjects of the card index (in its order and filter)
// that have at least one result row, with the answers of every row.
struct TSample {
    struct Subject {
        int noSbj = 0;
        QString fio;
        int intComm = 0;
        int firstRow = 0;  // rows firstRow .. firstRow + rowCount - 1 of the sample's rows
        int rowCount = 0;
    };
    int itemCount = 0;
    std::vector<Subject> subjects;
    std::vector<int> rowNoT;     // per row
    std::vector<QDate> rowDate;  // per row, read only for the testing choice
    std::vector<bool> rowCounted;  // per row, read only with RowCounted
    // itemCount codes per row in the order the rows were read; row r's are at rowSlot[r].
    std::vector<quint8> codes;
    std::vector<int> rowSlot;

    const quint8* rowCodes(int row) const { return codes.data() + size_t(rowSlot[size_t(row)]) * itemCount; }
    // The chosen row of a subject (index into the rows), -1 when it has none.
    int pickRow(int subject, SampleRule rule) const;
};

// Opens a result table for reading the rows of the given subjects: a small set is looked up
// through the subject index, a large one reads the whole table.
void OpenRowsOf(db::Table& rslt, const QVector<int>& subjects);

// Reads the sample in bulk: the card index as subjects shows it now (order and filter) and all
// rows of the result table, grouped per subject in the table's order. No cursor moves.
TSample ReadSample(const TSpclSclTest& test, const db::DatabasePtr& database,
                   const db::Table& subjects);

// Integer a / b rounded to the nearest, halves to even (b > 0).
qint64 RoundDiv(qint64 a, qint64 b);

struct TSmplStats {
    int avrg = 0, sgm = 0, xmin = 0, xmax = 0, cVar = -1;
};

// The computations over one sample for one test. Bars (listed subjects) are in card-index
// order here; the window turns them round for drawing.
class TDistribution {
  public:
    TDistribution(const TSpclSclTest& test, const TSample& sample);

    const TSpclSclTest& test() const { return test_; }
    const TSample& sample() const { return sample_; }
    int listedCount() const { return int(sample_.subjects.size()); }

    // The chosen testing of each listed subject under the rule (codes, nullptr for none).
    void setRule(SampleRule rule);
    SampleRule rule() const { return rule_; }
    const quint8* answersOf(int listed) const { return chosen_[listed]; }
    int chosenRow(int listed) const { return chosenRow_[listed]; }

    // Counts the distribution of the current sample: N and the counts (loaded = false).
    void countSample();
    // Takes a stored scale instead: its counts (ValScl words), N, Homog, level and statistics.
    void loadStored(const std::array<qint16, 1024>& valScl, int n, int homog, int level,
                    const TSmplStats& stats);
    bool loaded() const { return loaded_; }

    int count(int option, int item) const { return counts_[(item - 1) * test_.OptCount + option - 1]; }
    // The option most often given at the item (the lowest of equals; 1 when none was given).
    int modalOption(int item) const;
    // The counts as the 1024 words of ValScl; false when a count does not fit 16 bits.
    bool toValScl(std::array<qint16, 1024>& words) const;
    int sampleSize() const { return n_; }  // N

    // Reference items, fits and contributions at level h (0..100); nothing when N < 1.
    void evalReference(int h);
    int level() const { return h_; }
    int refWeight(int item) const { return refWeight_[item - 1]; }
    int refCount() const { return refCount_; }
    qint64 homogSum() const { return homogSum_; }
    int fit(int listed) const { return fit_[listed]; }
    qint64 fitTotal() const { return fitTotal_; }
    // The listed subject's share of each scale in hundredths of a percent.
    int sclContrib(int listed, int scale) const;
    int keyedCount(int scale) const { return keyedCount_[scale - 1]; }

    // Bars of the contribution chart for a listed subject, in scale order (percent). A scale
    // without a keyed slot contributes nothing.
    std::vector<double> contributions(int listed) const;

    // Fit statistics (only when N > 0): per listed subject its percentage (0 when HomogSum is 0),
    // and the statistics of the sample; stats is empty when HomogSum is 0 (the label is hidden).
    struct Stats {
        std::vector<int> percent;
        int qMin = 100, qMax = 0;
        double mean = 0, sd = 0;
        std::optional<TSmplStats> stats;  // stored form, the current sample only
        QString generalFit;               // " X=.. SD=.. VAR=.. ", empty when hidden
    };
    std::optional<Stats> sampleStats() const;
    const TSmplStats& storedStats() const { return stored_; }
    void setStoredStats(const TSmplStats& s) { stored_ = s; }

    // "Объем выборки ..." and "Согласованность ...% (..)" and the reference-item list.
    QString sampleLabel() const;
    QString homogLabel() const;
    QString refItemList() const;
    // The chart caption: name followed by the statistics.
    static QString caption(const QString& name, const TSmplStats& s);

    // Percent of the sample choosing option o on item i (0 when N < 1).
    int share(int option, int item) const;

    // Similarity of two listed subjects: cos and dist over all items, weighted by the counts or
    // by the codes themselves.
    struct Pair {
        double cos = 1, dist = 0;
        bool undefined = false;  // a vector of zeros: no angle between the two
    };
    Pair similarity(int u, int v, bool weighted) const;
    // The texts of the matrix cells: upper triangle round(100 cos), lower triangle the distance
    // in percent of N * ItemCount ("%1.2f"); empty when N < 1 or on the diagonal.
    QString cellText(int row, int column, bool weighted) const;  // 1-based grid numbers
    // The mean-distance bars per listed subject; all pairs are compared, so above limit listed
    // subjects this is left at zeros (returns false).
    bool meanDistances(bool weighted, std::vector<double>& bars, int limit = 2000) const;
    // The same bars for any number of listed subjects, for a background thread: done counts
    // the pairs compared (of pairCount()); once cancel is set it stops and returns false, bars
    // left as they were. Nothing may change the distribution meanwhile.
    bool meanDistances(bool weighted, std::vector<double>& bars, const std::atomic<bool>& cancel,
                       std::atomic<qint64>& done) const;
    qint64 pairCount() const { return qint64(listedCount()) * (listedCount() - 1) / 2; }

  private:
    int unweighted(int option) const;  // an option's value in the unweighted similarity

    const TSpclSclTest& test_;
    const TSample& sample_;
    SampleRule rule_ = SampleRule::First;
    std::vector<const quint8*> chosen_;
    std::vector<int> chosenRow_;
    std::vector<int> counts_;
    int n_ = 0;
    // The current sample's counts, which the similarity compares with even while a stored
    // scale is loaded.
    std::vector<int> simCounts_;
    int simN_ = 0;
    bool loaded_ = false;
    int h_ = 0;
    std::vector<int> refWeight_;
    int refCount_ = 0;
    qint64 homogSum_ = 0;
    std::vector<int> fit_;
    qint64 fitTotal_ = 0;
    std::vector<int> contrib_;  // per listed subject and scale, with a key by option
    // The tables of the last level: what each code of each item counts (K + 1 per item), the
    // option of each code (0 for none), the key's filled slots and the items they key.
    struct Slot {
        int scale, item;  // 0-based
    };
    std::vector<int> counted_;
    std::array<quint8, 256> option_{};
    std::vector<Slot> keyed_;
    std::vector<int> keyedItems_;
    bool keyedShares_ = false;  // a key by slots has reference data to share out
    // The shares of one subject, worked out when asked for.
    mutable int sharesOf_ = -1;
    mutable std::vector<int> shares_;
    std::vector<int> keyedCount_;
    TSmplStats stored_;
};

}  // namespace UnitSpclScl
