/*
 * Compares the score profiles of the tested subjects and shows a percent correlation for every
 * pair. The constructor builds the widgets, reads the sample into parallel lists of subjects, ages
 * and sexes, picks a norm set for each subject and computes the profiles, from which the table
 * model calculates its cells on demand. Choosing a cell or a bar sets the current row and column
 * subjects, and both charts and the norm box follow that pair. Changed options and norms are
 * merely recorded at first; the profiles stay as they were until the confirm button rebuilds them.
 */
#include "UnitGRslt.h"

#include <QAbstractTableModel>
#include <QActionGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "FactorDefs.h"
#include "FactorSample.h"
#include "Profiles.h"
#include "charts/Charts.h"
#include "DialogMenus.h"
#include "db/Table.h"
#include "framework/windows/FormWidgets.h"
#include "framework/core/UnitC0mm0n.h"
#include "text/Colors.h"
#include "text/ColorsGui.h"
#include "text/Format.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace factor {

using UnitC0mm0n::makeButton;
using UnitC0mm0n::named;

// Sums of 15 and 8 over two rows give 7.5 and 4. A profile without rows gives 0 for every factor
// instead of dividing by zero.
QVector<double> CorrProfile::means() const {
    QVector<double> out;
    for (qint64 s : sums) out << (count > 0 ? double(s) / count : 0.0);
    return out;
}

// Each row is converted to stens before it is added, not after averaging, so two testings with
// stens 4 and 7 on a factor add 11 to its sum. A subject without usable rows yields zero sums and
// a count of 0.
CorrProfile SubjectProfile(const CorrSubject& s, bool allTestings, bool byStens,
                           const NormList& norms, int factors) {
    CorrProfile p;
    p.sums.fill(0, factors);
    QVector<QVector<int>> rows;
    if (allTestings)
        rows = s.completeRows;
    else if (!s.oneRow.isEmpty())
        rows = {s.oneRow};
    // A norm set number outside the list leaves the pointer null, and every sten then counts as 0.
    const NormSet* set = s.normSet >= 0 && s.normSet < norms.sets.size() ? &norms.sets[s.normSet] : nullptr;
    for (const QVector<int>& raw : rows) {
        for (int f = 0; f < factors; ++f) {
            // value() returns 0 when the row holds fewer scores than there are factors.
            const int x = raw.value(f);
            p.sums[f] += byStens ? (set && f < set->bounds.size() ? StenOfRaw(set->bounds[f], x) : 0) : x;
        }
        ++p.count;
    }
    return p;
}

QString CorrHeader(int i, const QString& fio) {
    // A name of 19 characters becomes 15 plus three dots, so the name part never exceeds 18.
    const QString name = fio.size() > 18 ? fio.left(15) + QStringLiteral("...") : fio;
    return QStringLiteral("%1. ").arg(i + 1) + name;
}

// The matrix computed cell by cell as the grid asks, so a large sample opens at once.
class CorrModel : public QAbstractTableModel {
  public:
    // Qt wants a non-const parent, hence the cast; the window owns the model as its child, while
    // the model itself only reads from it through w_.
    explicit CorrModel(const TFormGRslt* w) : QAbstractTableModel(const_cast<TFormGRslt*>(w)), w_(w) {}
    // No cell values are cached here, so a reset is enough to make the view ask for the new size
    // and the new correlations.
    void reset() {
        beginResetModel();
        endResetModel();
    }
    // Row 0 and column 0 are headings, which adds one to the subject count. The model is attached
    // while the list is still empty, so the view first sees a single blank cell, until buildMatrix
    // resets the model.
    int rowCount(const QModelIndex& = {}) const override { return w_->subjectCount() + 1; }
    int columnCount(const QModelIndex& = {}) const override { return w_->subjectCount() + 1; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole) return w_->cellText(index.row(), index.column());
        // Column 0 holds the names and keeps the default alignment.
        if (role == Qt::TextAlignmentRole && index.column() > 0)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role == Qt::FontRole && (index.row() == 0 || index.column() == 0)) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    }

  private:
    const TFormGRslt* w_;
};

// norms is kept by reference, so the caller's list must outlive the window. The widgets are built
// first because the later steps check menu items, fill the norm box and draw the charts.
TFormGRslt::TFormGRslt(QWidget* owner, Build build, int variant, const db::Table& sbj,
                       const db::Table& rslt, const NormList& norms)
    : QDialog(owner), build_(build), variant_(variant), factors_(variantDef(variant).factors),
      norms_(norms) {
    setObjectName(QStringLiteral("FormGRslt"));
    setWindowTitle(QStringLiteral("Корреляция результатов"));
    buildUi();
    try {
        ForEachSampleSubject(sbj, rslt, variant, [&](const SampleSubjectRows& s) {
            CorrSubject c;
            for (const SampleRow& r : s.rows)
                if (r.complete) c.completeRows << r.raw.raw;
            // The counting pass takes every row: a subject with one complete testing is in.
            if (c.completeRows.isEmpty()) return true;
            c.noSbj = s.noSbj;
            c.fio = s.fio;
            // A negative index means that no row is marked, and the first row stands in. If the
            // row taken is incomplete, oneRow stays empty and the subject's profile in that mode
            // has no rows.
            const int marked = s.markedRow();
            const SampleRow& one = s.rows[marked >= 0 ? marked : 0];
            if (one.complete) c.oneRow = one.raw.raw;
            subjects_ << c;
            // The three lists share one index. A subject without complete rows returns before any
            // of the appends, so they stay in step.
            ages_ << s.rows.last().age;
            sexes_ << s.sex;
            return true;
        });
    } catch (const db::Error& e) {
        // Subjects read before the failure stay in the lists, and the window goes on with them.
        ui::error(this, e.message());
    }
    // Must follow the reading, which supplies ages and sexes, and precede buildMatrix, which needs
    // each subject's norm set for the stens.
    chooseNorms();
    matrixAll_ = CorrAllTestings;
    matrixStens_ = CorrByStens;
    mnAll->setChecked(CorrAllTestings);
    mnOne->setChecked(!CorrAllTestings);
    mnStens->setChecked(CorrByStens);
    mnRaw->setChecked(!CorrByStens);
    // The box has to be filled before selectCell, which ends by setting its current entry.
    for (const NormSet& s : norms_.sets) cbNorm->addItem(s.rec.name);
    if (subjects_.size() > 1) {
        buildMatrix();
        selectCell(1, 1);
    }
}

TFormGRslt::~TFormGRslt() = default;

void TFormGRslt::buildUi() {
    const bool adult = build_ == Build::Adult;
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 6);

    pnlTblCorr = new QWidget(this);
    pnlTblCorr->setObjectName(QStringLiteral("pnlTblCorr"));
    auto* tv = new QVBoxLayout(pnlTblCorr);
    tv->setContentsMargins(0, 0, 0, 0);
    lblTblCorr = named(new QLabel(QStringLiteral("Корреляционная матрица %"), pnlTblCorr),
                       QStringLiteral("lblTblCorr"), QStringLiteral("Корреляционная матрица %"));
    lblTblCorr->setAlignment(Qt::AlignCenter);
    lblTblCorr->setStyleSheet(QStringLiteral("font-weight: bold; color: navy;"));
    tv->addWidget(lblTblCorr);
    gridCorr = named(new QTableView(pnlTblCorr), QStringLiteral("gridCorr"),
                     QStringLiteral("Корреляционная матрица"));
    model_ = new CorrModel(this);
    gridCorr->setModel(model_);
    gridCorr->horizontalHeader()->hide();
    gridCorr->verticalHeader()->hide();
    gridCorr->horizontalHeader()->setDefaultSectionSize(32);
    gridCorr->verticalHeader()->setDefaultSectionSize(20);
    gridCorr->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridCorr->setSelectionMode(QAbstractItemView::SingleSelection);
    // Room for the 128-pixel name column and eleven 32-pixel columns plus 5, 485 pixels in all.
    gridCorr->setMinimumSize(128 + 11 * 32 + 5, 260);
    tv->addWidget(gridCorr, 1);
    // In the other build this label stays null, which showPair checks before writing to it.
    if (adult) {
        lblC0rr = named(new QLabel(pnlTblCorr), QStringLiteral("lblC0rr"), QStringLiteral("Корреляция пары"));
        lblC0rr->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold;"));
        tv->addWidget(lblC0rr);
    }
    grid->addWidget(pnlTblCorr, 0, 0, 2, 1);

    auto* right = new QVBoxLayout;
    if (adult) {
        auto* l = new QLabel(QStringLiteral("Корреляции испытуемого"), this);
        l->setStyleSheet(QStringLiteral("font-weight: bold; color: navy;"));
        right->addWidget(l);
    }
    Chart1 = named(new charts::PagedBarChart(10, this), QStringLiteral("Chart1"), QStringLiteral("Корреляции"));
    Chart1->chart()->setTitle(QStringLiteral("Корреляции"));
    Chart1->setRange(-100, 100, 5);
    Chart1->setMinimumSize(420, 240);
    right->addWidget(Chart1, 1);
    Chart2 = named(new charts::ProfileChart(this), QStringLiteral("Chart2"), QStringLiteral("Разность профилей"));
    Chart2->chart()->setTitle(QStringLiteral("Разность профилей"));
    Chart2->setScales(variantDef(variant_).abbr.mid(0, factors_));
    Chart2->setLineColor(QColor(Qt::yellow).darker(130));
    Chart2->setLevelLines({0});
    Chart2->setMinimumSize(420, 220);
    right->addWidget(Chart2, 1);

    auto* norms = new QHBoxLayout;
    auto* cap = new QLabel(adult ? QStringLiteral("Выбор норм") : QStringLiteral("Нормы"), this);
    cap->setStyleSheet(QStringLiteral("font-weight: bold;"));
    cbNorm = named(new QComboBox(this), QStringLiteral("cbNorm"), QStringLiteral("Нормы испытуемого"));
    btnAvtoM = makeButton(this, "btnAvtoM", QStringLiteral("Автоматический подбор норм"));
    // Becomes available once a norm set has been chosen by hand.
    btnAvtoM->setEnabled(false);
    pnlOk = makeButton(this, "pnlOk", adult ? QStringLiteral("Ok") : QStringLiteral("Выполнить"));
    norms->addWidget(cap);
    norms->addWidget(cbNorm, 1);
    norms->addWidget(btnAvtoM);
    norms->addWidget(pnlOk);
    right->addLayout(norms);
    if (!adult) {
        auto* b = new QHBoxLayout;
        b->addStretch(1);
        QPushButton* help = makeButton(this, "btnHelp", QStringLiteral("Помощь"));
        QPushButton* close = makeButton(this, "btnClose", QStringLiteral("Закрыть"));
        b->addWidget(help);
        b->addWidget(close);
        right->addLayout(b);
        connect(help, &QPushButton::clicked, this, [] {
            UnitC0mm0n::ShowHelpTopic(UnitC0mm0n::ParamNoTest, UnitC0mm0n::ProgramDir, 29);
            UnitC0mm0n::SetCurrentDir(UnitC0mm0n::ProgramDir);
        });
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
    }
    grid->addLayout(right, 0, 1, 2, 1);
    grid->setColumnStretch(1, 1);

    QMenuBar* bar = DialogMenuBar(this);
    auto add = [this](QMenu* m, const char* name, const QString& text, auto handler) {
        return AddCommand(m, name, text, this, handler);
    };
    QMenu* file = adult ? bar->addMenu(QStringLiteral("Файл")) : nullptr;
    QMenu* corr = bar->addMenu(QStringLiteral("Корреляция"));
    auto* testings = new QActionGroup(this);
    auto* values = new QActionGroup(this);
    // Each command changes one option and passes the other on with the value it has at the moment
    // of the click.
    mnAll = add(corr, "mnAll", QStringLiteral("по всем тестам"), [this] { setOptions(true, CorrByStens); });
    mnOne = add(corr, "mnOne", QStringLiteral("по отобранным тестам "), [this] { setOptions(false, CorrByStens); });
    corr->addSeparator();
    mnRaw = add(corr, "mnRaw", QStringLiteral("по сырым баллам"), [this] { setOptions(CorrAllTestings, false); });
    mnStens = add(corr, "mnStens", QStringLiteral("по стенам"), [this] { setOptions(CorrAllTestings, true); });
    for (QAction* a : {mnAll, mnOne}) {
        a->setCheckable(true);
        testings->addAction(a);
    }
    for (QAction* a : {mnRaw, mnStens}) {
        a->setCheckable(true);
        values->addAction(a);
    }
    if (file) {
        mnExit = add(file, "mnExit", QStringLiteral("Выход"), [this] { reject(); });
    } else {
        corr->addSeparator();
        mnExit = add(corr, "mnExit", QStringLiteral("Выход"), [this] { reject(); });
    }
    QMenu* help = bar->addMenu(QStringLiteral("Помощь"));
    mnHelp = add(help, "mnHelp", QStringLiteral("Помощь"), [] {
        UnitC0mm0n::ShowHelpTopic(UnitC0mm0n::ParamNoTest, UnitC0mm0n::ProgramDir, 29);
        UnitC0mm0n::SetCurrentDir(UnitC0mm0n::ProgramDir);
    });

    // Since row 0 and column 0 are headings, the view's 0-based index is already the 1-based
    // subject number that selectCell expects.
    connect(gridCorr, &QTableView::clicked, this,
            [this](const QModelIndex& i) { selectCell(i.row(), i.column()); });
    // A bar stands for a column subject counted from 0; the row subject stays, and both are raised
    // by one for selectCell.
    connect(Chart1, &charts::PagedBarChart::barClicked, this,
            [this](int index) { selectCell(row_ + 1, index + 1); });
    connect(Chart2, &charts::ProfileChart::pointClicked, this, [this](int k) {
        const QList<double> v = Chart2->values();
        Chart2->chart()->setTitle(QStringLiteral("Разность профилей по шкалам (") +
                                  variantDef(variant_).abbr.value(k) +
                                  text::format(QStringLiteral(" = %1.1f)"), {v.value(k)}));
    });
    // activated comes only from the user's choice, so the index set by showPair is not mistaken
    // for a manual change of norms.
    connect(cbNorm, &QComboBox::activated, this, &TFormGRslt::chooseNorm);
    connect(btnAvtoM, &QPushButton::clicked, this, &TFormGRslt::autoNorms);
    connect(pnlOk, &QPushButton::clicked, this, &TFormGRslt::apply);
    resize(1100, 700);
}

void TFormGRslt::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The check is made at the first showing only; later show events pass through.
    if (shown_) return;
    shown_ = true;
    if (subjects_.size() > 1) return;
    // Nothing to compare: say so and close.
    pnlTblCorr->hide();
    for (QAction* a : {mnAll, mnOne, mnRaw, mnStens}) a->setEnabled(false);
    // The zero timer puts the message and the closing off until this show event has been handled,
    // so the window isn't rejected in the middle of being shown.
    QTimer::singleShot(0, this, [this] {
        ui::showMessage(this,
                        QStringLiteral("Число протестированных испытуемых - %1. Групповые результаты "
                                       "отсутствуют.")
                            .arg(subjects_.size()),
                        ui::Icon::Information);
        reject();
    });
}

// With fewer than two entries there is nothing to choose from and everyone gets set 0. Otherwise
// age and sex decide, and any set chosen by hand is overwritten.
void TFormGRslt::chooseNorms() {
    const QVector<NormChoiceEntry> entries = normChoiceEntries(norms_);
    for (int i = 0; i < subjects_.size(); ++i)
        subjects_[i].normSet = entries.size() >= 2
                                   ? ChooseNormSet(entries, ages_[i], UnitC0mm0n::SexCode(sexes_[i]) == 1)
                                   : 0;
}

// Profiles use the same index as subjects_. The options used are copied so that pending() can tell
// when the menu has moved away from the matrix on screen; refreshOk also looks at manual_ and
// auto_, so a caller must clear those first.
void TFormGRslt::buildMatrix() {
    profiles_.clear();
    for (const CorrSubject& s : subjects_)
        profiles_ << SubjectProfile(s, CorrAllTestings, CorrByStens, norms_, factors_);
    matrixAll_ = CorrAllTestings;
    matrixStens_ = CorrByStens;
    model_->reset();
    gridCorr->setColumnWidth(0, 128);
    refreshOk();
}

int TFormGRslt::correlation(int i, int j) const {
    // The diagonal is answered before the range check, so it reads 100 even when no profiles have
    // been built.
    if (i == j) return 100;
    if (i < 0 || j < 0 || i >= profiles_.size() || j >= profiles_.size()) return 0;
    // Sums serve as well as means, because dividing a whole profile by a positive count leaves
    // Pearson's coefficient unchanged: 6, 10, 14 from two rows correlates exactly as 3, 5, 7 does.
    return PearsonPercent(profiles_[i].sums, profiles_[j].sums);
}

QString TFormGRslt::cellText(int row, int column) const {
    if (row == 0 && column == 0) return {};
    if (row == 0) return QString::number(column);
    if (column == 0) return CorrHeader(row - 1, subjects_.value(row - 1).fio);
    return QString::number(correlation(row - 1, column - 1));
}

void TFormGRslt::selectCell(int row, int column) {
    if (subjects_.size() < 2) return;
    // Clicks on the headings are pulled to the first subject: cell (0, 3) gives row subject 0 and
    // column subject 2. The early return above keeps the upper limit from falling below zero.
    row_ = std::clamp(row - 1, 0, int(subjects_.size()) - 1);
    column_ = std::clamp(column - 1, 0, int(subjects_.size()) - 1);
    gridCorr->setCurrentIndex(model_->index(row_ + 1, column_ + 1));
    showPair();
}

void TFormGRslt::showPair() {
    const int n = int(subjects_.size());
    QStringList labels;
    QList<double> values;
    QList<QColor> colours;
    for (int j = 0; j < n; ++j) {
        labels << cellText(j + 1, 0);
        values << correlation(row_, j);
        // The bar of the column subject gets its own colour so that the chosen pair stands out.
        colours << (j == column_ ? text::fromBgr(0xF0CAA6) : text::fromBgr(text::clNavy));
    }
    Chart1->setData(labels, values, colours);
    // Turns to the page holding the column subject; with 10 bars per page, subject 23 is on page
    // 2, counted from 0.
    Chart1->setPage(column_ / Chart1->barsPerPage());
    Chart1->chart()->setTitle(cellText(row_ + 1, 0));

    const QVector<double> a = profiles_.value(row_).means(), b = profiles_.value(column_).means();
    QList<double> diff;
    // The scale covers at least -3 to 3 and only widens. Differences from -1 to 5.2 give -3.5 to
    // 5.7 with the half-unit margin.
    double lo = -3, hi = 3;
    for (int f = 0; f < factors_; ++f) {
        // Column subject minus row subject, so a positive value means that the column subject is
        // higher on the factor.
        const double d = b.value(f) - a.value(f);
        diff << d;
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    Chart2->setRange(lo - 0.5, hi + 0.5);
    Chart2->setValues(diff);
    Chart2->setPointColors(QList<QColor>(factors_, text::fromBgr(text::clSilver)));
    Chart2->chart()->setTitle(QStringLiteral("Разность профилей"));
    if (lblC0rr)
        lblC0rr->setText(QStringLiteral("Корреляция исп. №%1 c исп. №%2 = %3%")
                             .arg(row_ + 1)
                             .arg(column_ + 1)
                             .arg(correlation(row_, column_)));
    // The norm box belongs to the column subject, so it has to be switched with every new pair.
    cbNorm->setCurrentIndex(subjects_[column_].normSet);
}

// The globals change at once, so a window opened later starts with them even if this one is closed
// without confirming. Going back to the options of the current matrix disables the button again,
// unless a norm change is waiting.
void TFormGRslt::setOptions(bool allTestings, bool byStens) {
    CorrAllTestings = allTestings;
    CorrByStens = byStens;
    mnAll->setChecked(allTestings);
    mnOne->setChecked(!allTestings);
    mnStens->setChecked(byStens);
    mnRaw->setChecked(!byStens);
    refreshOk();
}

bool TFormGRslt::pending() const {
    return manual_ || auto_ || matrixAll_ != CorrAllTestings || matrixStens_ != CorrByStens;
}

void TFormGRslt::refreshOk() {
    const bool on = pending();
    pnlOk->setEnabled(on);
    pnlOk->setStyleSheet(on ? QStringLiteral("background: #008000; color: silver; font-weight: bold;")
                            : QStringLiteral("background: maroon; color: maroon;"));
}

void TFormGRslt::chooseNorm(int index) {
    // The combo box also signals when the current entry is picked again, which must not count as a
    // change. The empty check comes first because column_ is 0 even without subjects.
    if (subjects_.isEmpty() || index < 0 || index == subjects_[column_].normSet) return;
    subjects_[column_].normSet = index;
    manual_ = true;
    btnAvtoM->setEnabled(true);
    refreshOk();
}

// Only notes the request; the sets are reassigned in apply().
void TFormGRslt::autoNorms() {
    btnAvtoM->setEnabled(false);
    auto_ = true;
    refreshOk();
}

void TFormGRslt::apply() {
    if (!pending() || subjects_.size() < 2) return;
    // The automatic choice must come before the rebuild that uses it, and the flags must be
    // cleared before buildMatrix refreshes the button, or it would stay enabled.
    if (auto_) chooseNorms();
    auto_ = manual_ = false;
    buildMatrix();
    // The charts read the profiles, so they are redrawn after the rebuild, for the same pair as
    // before.
    showPair();
}

}  // namespace factor
