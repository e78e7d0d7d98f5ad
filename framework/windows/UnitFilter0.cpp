/*
 * Builds subject filters as expression text and runs the dialog that sets them. Criteria that need
 * more than a comparison on the card are first worked out per subject and written as marks into
 * StrComm, which the expression then tests. The dialog fills its fields from the global FltState
 * when first shown; btnFilterClick writes them back, has expression build the text and tryFilter
 * apply it. One class serves the shell, the test programs and those with score ranges, with shell_
 * and hasRanges_ selecting the parts.
 */
#include "framework/windows/UnitFilter0.h"

#include <QButtonGroup>
#include <QEvent>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include "db/Table.h"
#include "framework/windows/FormWidgets.h"
#include "framework/core/UnitC0mm0n.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace UnitC0mm0n {

namespace {

// The most values that may be chosen for one attribute. expression copies the chosen codes into
// FltState without a bounds check, so sel.codes must have room for this many.
constexpr int kMaxValues = 16;

QLineEdit* twoDigits(QWidget* parent, const QString& name, const QString& accessible) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setAccessibleName(accessible);
    // The edit owns its validator. An emptied field is still possible and later reads as 0 through
    // toInt.
    e->setValidator(new QIntValidator(0, 99, e));
    e->setMaxLength(2);
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(u"000"_qs) + 12);
    return e;
}

// The shell's birth-date edits: a date as the card shows it.
const QString kFilterDateFormat = u"dd.MM.yyyy"_qs;

QLineEdit* filterDateEdit(QWidget* parent, const QString& name, const QString& accessible) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setAccessibleName(accessible);
    // The mask supplies the dots and lets in digits alone, but does not check the date: 31.02.1990
    // can be typed, and an unfilled field gives text that is no date. takeDates refuses both.
    e->setInputMask(u"99.99.9999"_qs);
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(u"00.00.00000"_qs) + 12);
    return e;
}

void removeFilter(db::Table& t) {
    t.setFiltered(false);
    t.setFilter(QString());
}

}  // namespace

QString FilterAgeText(int fromMonths, int toMonths) {
    return FilterRangeText(u"Age"_qs, fromMonths, toMonths);
}

// Both ends belong to the range. From 72 to 96 gives ((Age>=72) and (96>=Age)). With the ends
// reversed, from 96 to 72, the text selects what lies outside: ((72>=Age) or (Age>=96)).
QString FilterRangeText(const QString& field, int from, int to) {
    if (to >= from) return u"((%1>=%2) and (%3>=%1))"_qs.arg(field).arg(from).arg(to);
    return u"((%2>=%1) or (%1>=%3))"_qs.arg(field).arg(to).arg(from);
}

// Adds one value at a time and brackets what is there already: for k = 1 the codes 3, 5, 7 give
// ((Group1=3) or Group1=5) or Group1=7. The result has a bare "or" at its top level, so a caller
// that joins it by "and" must bracket it.
QString FilterAttrClause(int k, const QVector<int>& codes) {
    QString clause;
    for (int c : codes) {
        // Codes of 0 or less are skipped; when no other code remains, the clause is empty and
        // JoinAttrClause leaves it out.
        if (c <= 0) continue;
        const QString term = u"Group%1=%2"_qs.arg(k).arg(c);
        clause = clause.isEmpty() ? term : u"("_qs + clause + u") or "_qs + term;
    }
    return clause;
}

// Requires all attributes at once. Group1=3 joined with Group2=4 gives (Group1=3) and (Group2=4),
// and a third clause is appended without new brackets, because the text then ends with one. A text
// from FilterAttrClause ends with a number, so it is bracketed as a whole before the "and".
QString JoinAttrClause(const QString& text, const QString& clause) {
    if (clause.isEmpty()) return text;
    if (text.isEmpty()) return clause;
    if (text.endsWith(u')')) return text + u" and ("_qs + clause + u')';
    return u"("_qs + text + u") and ("_qs + clause + u')';
}

void MarkFilterStatus(const db::DatabasePtr& database, const QString& sbjTable,
                      const QString& rsltTable, bool ageOn, const QString& ageText,
                      bool onlyTested, bool notTested, int noTest) {
    // A table object of its own, without a link to the subject table, so the rows of all subjects
    // are seen and the dialog's own table is not moved.
    db::Table rows(database, rsltTable);
    rows.open();
    if (ageOn) {
        rows.setFilter(ageText);
        rows.setFiltered(true);
    }
    // Collects the subjects that have at least one result row, within the age range when ageOn.
    // The set lets the cards be judged without a search in the rows for each one.
    QSet<int> withRows;
    rows.forEach({u"NoSubject"_qs}, [&withRows](const QVariantList& r) {
        withRows.insert(r[0].toInt());
        return true;
    });

    const bool anyStatus = onlyTested || notTested;
    MarkSubjects(database, sbjTable, [&](int noSbj, const QString& test) {
        // A subject without such rows passes only as not tested, and not when an age is asked for,
        // since there is no row whose age could fit.
        if (!withRows.contains(noSbj)) return !ageOn && notTested;
        if (!anyStatus) return true;
        // noTest counts from 1 and the string from 0: test 3 is read at index 2, where "0" stands
        // for not tested.
        const bool done = test.mid(noTest - 1, 1) != u"0"_qs;
        return (onlyTested && done) || (notTested && !done);
    });
}

void MarkSubjects(const db::DatabasePtr& database, const QString& sbjTable,
                  const std::function<bool(int noSbj, const QString& test)>& pass) {
    db::Table subjects(database, sbjTable);
    subjects.open();
    // The walk streams the cards and notes only the marks that change; they are written after
    // it, each row found through the key's index.
    QVector<QPair<int, bool>> changes;
    subjects.forEach({u"NoSbj"_qs, u"Test"_qs, u"StrComm"_qs}, [&](const QVariantList& c) {
        const bool mark = pass(c[0].toInt(), c[1].toString());
        // An unset StrComm is written too, even for a mark of "0", so that a comparison with it
        // has a value on cards that were never marked.
        if (c[2].isNull() || c[2].toString() != (mark ? u"1"_qs : u"0"_qs)) changes.push_back({c[0].toInt(), mark});
        return true;
    });
    for (const auto& [noSbj, mark] : std::as_const(changes)) {
        // A card that can no longer be found is passed over, and the remaining marks are still
        // written.
        if (!subjects.locate(u"NoSbj"_qs, noSbj)) continue;
        subjects.edit();
        subjects.setValue(u"StrComm"_qs, mark ? u"1"_qs : u"0"_qs);
        PostOrCancel(subjects);
    }
}

TFormFilter0::TFormFilter0(QWidget* owner, db::Table& sbj, db::Table& rslt,
                           const QStringList& captions, FilterButtons buttons)
    : TFormFilter0(owner, sbj, &rslt, captions, nullptr, nullptr, buttons) {}

TFormFilter0::TFormFilter0(QWidget* owner, db::Table& sbj, const QStringList& captions,
                           const ShellFilterOptions& shell)
    : TFormFilter0(owner, sbj, nullptr, captions, &shell) {}

TFormFilter0::TFormFilter0(QWidget* owner, db::Table& sbj, db::Table& rslt,
                           const QStringList& captions, const RowRangeFilter& ranges)
    : TFormFilter0(owner, sbj, &rslt, captions, nullptr, &ranges) {}

// The public constructors all end here. Without shell options rslt must not be null, as the other
// modes use it unchecked in tryFilter. cancelOnly_ is computed from shell_, so shell_ has to be
// declared before it in the class. codes_ gets 7 places because the lists are numbered from 1 to 6
// and place 0 stays empty.
TFormFilter0::TFormFilter0(QWidget* owner, db::Table& sbj, db::Table* rslt,
                           const QStringList& captions, const ShellFilterOptions* shell,
                           const RowRangeFilter* ranges, FilterButtons buttonSet)
    : QDialog(owner), sbj_(sbj), rslt_(rslt), shell_(shell != nullptr),
      cancelOnly_(shell_ || buttonSet == FilterButtons::CancelOnly), captions_(captions),
      codes_(7) {
    // The options are copied, so the caller's structures need not outlive this constructor.
    if (shell) shellOpt_ = *shell;
    if (ranges) {
        hasRanges_ = true;
        ranges_ = *ranges;
    }
    setObjectName(u"FormFilter0"_qs);
    setWindowTitle(u"Фильтрация"_qs);
    setAccessibleName(windowTitle());

    CBoxAge = new QCheckBox(shell_ ? u"Дата рождения"_qs : u"Возраст "_qs, this);
    CBoxAge->setObjectName(u"CBoxAge"_qs);
    GrBoxAge = new QGroupBox(this);
    GrBoxAge->setObjectName(u"GrBoxAge"_qs);
    auto* ageGrid = new QGridLayout(GrBoxAge);
    btnFrom = makeButton(GrBoxAge, "btnFrom", u"c"_qs);
    btnFrom->setFlat(true);
    btnTo = makeButton(GrBoxAge, "btnTo", u"по"_qs);
    btnTo->setFlat(true);
    ageGrid->addWidget(btnFrom, 1, 0);
    ageGrid->addWidget(btnTo, 2, 0);
    // The shell filters by birth date, so EditY0 and EditY1 hold dates there, while the month
    // edits are made only in the other branch. Code that uses EditM0 or EditM1 must check shell_
    // first.
    if (shell_) {
        EditY0 = filterDateEdit(GrBoxAge, u"EditY0"_qs, u"Дата рождения с"_qs);
        EditY1 = filterDateEdit(GrBoxAge, u"EditY1"_qs, u"Дата рождения по"_qs);
        ageGrid->addWidget(EditY0, 1, 1);
        ageGrid->addWidget(EditY1, 2, 1);
    } else {
        ageGrid->addWidget(new QLabel(u"лет"_qs, GrBoxAge), 0, 1);
        ageGrid->addWidget(new QLabel(u"мес"_qs, GrBoxAge), 0, 2);
        EditY0 = twoDigits(GrBoxAge, u"EditY0"_qs, u"Возраст с, лет"_qs);
        EditM0 = twoDigits(GrBoxAge, u"EditM0"_qs, u"Возраст с, мес"_qs);
        EditY1 = twoDigits(GrBoxAge, u"EditY1"_qs, u"Возраст по, лет"_qs);
        EditM1 = twoDigits(GrBoxAge, u"EditM1"_qs, u"Возраст по, мес"_qs);
        ageGrid->addWidget(EditY0, 1, 1);
        ageGrid->addWidget(EditM0, 1, 2);
        ageGrid->addWidget(EditY1, 2, 1);
        ageGrid->addWidget(EditM1, 2, 2);
        // A click on a label copies the opposite end of the range, which makes a range of a single
        // age quick to enter.
        connect(btnFrom, &QPushButton::clicked, this, [this] {
            EditY0->setText(EditY1->text());
            EditM0->setText(EditM1->text());
        });
        connect(btnTo, &QPushButton::clicked, this, [this] {
            EditY1->setText(EditY0->text());
            EditM1->setText(EditM0->text());
        });
    }

    CBoxSex = new QCheckBox(u"Пол"_qs, this);
    CBoxSex->setObjectName(u"CBoxSex"_qs);
    RGrSex = makeRadioGroup(this, "RGrSex", QString(), {u"мужской"_qs, u"женский"_qs}, 1,
                            RGrSexButtons);

    const QStringList statusCaptions =
        shell_ ? QStringList{u"протестированные испытуемые"_qs, u"непротестированные испытуемые"_qs}
               : QStringList{u"только тест-испытуемые"_qs, u"не тест-испытуемые"_qs};
    // Boxes 0 and 7 are the two status criteria; 1 to 6 switch the attribute lists of the same
    // number.
    for (int i = 0; i < 8; ++i) {
        CBox[i] = new QCheckBox(this);
        CBox[i]->setObjectName(u"CBox%1"_qs.arg(i));
    }
    CBox[0]->setText(statusCaptions[0]);
    CBox[7]->setText(statusCaptions[1]);
    // The two status boxes exclude each other, yet both may be off, which a radio group would not
    // allow. Unticking sends toggled(false), which the other handler ignores, so the pair does not
    // loop.
    connect(CBox[0], &QCheckBox::toggled, this, [this](bool on) {
        if (on) CBox[7]->setChecked(false);
    });
    connect(CBox[7], &QCheckBox::toggled, this, [this](bool on) {
        if (on) CBox[0]->setChecked(false);
    });

    auto* left = new QVBoxLayout;
    if (shell_) {
        lblTest = new QLabel(shellOpt_.noTest > 0 ? u"Тест - "_qs + shellOpt_.testName
                                                  : u"Тест не устновлен"_qs,
                             this);
        lblTest->setObjectName(u"lblTest"_qs);
        left->addWidget(lblTest);
    }
    left->addWidget(CBoxAge);
    left->addWidget(GrBoxAge);
    if (hasRanges_) buildRanges(left);
    left->addWidget(CBoxSex);
    left->addWidget(RGrSex);
    left->addWidget(CBox[0]);
    left->addWidget(CBox[7]);
    left->addStretch(1);

    auto* lists = new QGridLayout;
    for (int k = 1; k <= 6; ++k) {
        BoxList[k] = new QListWidget(this);
        BoxList[k]->setObjectName(u"BoxList%1"_qs.arg(k));
        BoxList[k]->setSelectionMode(QAbstractItemView::MultiSelection);
        BoxList[k]->setMinimumSize(170, 110);
        // Each list takes two grid rows, its box above and the list below, three lists side by
        // side. For k = 5 this gives row 2 and column 1, with the list in row 3.
        const int row = (k - 1) / 3 * 2, col = (k - 1) % 3;
        lists->addWidget(CBox[k], row, col);
        lists->addWidget(BoxList[k], row + 1, col);
    }

    btnFilter = makeButton(this, "btnFilter", u"Фильтровать"_qs);
    btnFilter->setDefault(true);
    btnCancel = makeButton(this, "btnCancel", cancelOnly_ ? u"Отмена"_qs : u"Сбросить фильтр"_qs);
    btnHelp = makeButton(this, shell_ ? "btnHlp" : "btnHelp", u"Помощь"_qs);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnFilter);
    buttons->addWidget(btnCancel);
    // btnClose exists only when btnCancel drops the filter; otherwise btnCancel already closes the
    // dialog and leaves the filter alone.
    if (!cancelOnly_) {
        btnClose = makeButton(this, "btnClose", u"Закрыть"_qs);
        buttons->addWidget(btnClose);
    }
    buttons->addWidget(btnHelp);

    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(lists, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    connect(btnFilter, &QPushButton::clicked, this, &TFormFilter0::btnFilterClick);
    if (cancelOnly_) {
        // "Отмена" leaves the filter in force as it was.
        connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    } else {
        // These two differ in their effect on the filter: btnCancelClick removes it from the
        // tables, while closing keeps it.
        connect(btnCancel, &QPushButton::clicked, this, &TFormFilter0::btnCancelClick);
        connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    }
    connect(btnHelp, &QPushButton::clicked, this,
            [this] { ShowHelpTopic(0, shell_ ? shellOpt_.helpDir : BaseDir, 13); });
}

void TFormFilter0::buildRanges(QVBoxLayout* column) {
    // The labels before a pair copy the other field of the pair, as "c" and "по" of the age do.
    const QString fromWord = ranges_.series ? u"c"_qs : u"от"_qs;
    const QString toWord = ranges_.series ? u"по"_qs : u"до"_qs;
    // Builds one range row and stores its widgets through the reference parameters, so each call
    // fills a different set of members.
    auto pair = [&](QCheckBox*& check, const QString& caption, const char* name, QLineEdit*& from,
                    QLineEdit*& to, QPushButton*& fromBtn, QPushButton*& toBtn, int digits,
                    const QString& unit, const QString& edits) {
        check = new QCheckBox(caption, this);
        check->setObjectName(QString::fromLatin1(name));
        auto* row = new QHBoxLayout;
        row->addWidget(check);
        fromBtn = makeButton(this, (edits + u"From"_qs).toLatin1().constData(), fromWord);
        toBtn = makeButton(this, (edits + u"To"_qs).toLatin1().constData(), toWord);
        fromBtn->setFlat(true);
        toBtn->setFlat(true);
        from = twoDigits(this, u"Edit%10"_qs.arg(edits), caption.trimmed() + u" "_qs + fromWord);
        to = twoDigits(this, u"Edit%11"_qs.arg(edits), caption.trimmed() + u" "_qs + toWord);
        // Replaces the two-digit limits set by twoDigits: with digits = 3 the field takes values
        // up to 999.
        for (QLineEdit* e : {from, to}) {
            e->setMaxLength(digits);
            e->setValidator(new QIntValidator(0, digits >= 3 ? 999 : 99, e));
        }
        row->addWidget(fromBtn);
        row->addWidget(from);
        row->addWidget(toBtn);
        row->addWidget(to);
        if (!unit.isEmpty()) row->addWidget(new QLabel(unit, this));
        row->addStretch(1);
        column->addLayout(row);
        // from and to are references here, but the capture by value copies the pointers
        // themselves, so the handlers stay valid after this function returns.
        connect(fromBtn, &QPushButton::clicked, this, [from, to] { from->setText(to->text()); });
        connect(toBtn, &QPushButton::clicked, this, [from, to] { to->setText(from->text()); });
    };
    pair(CBoxScr, u"Балл  "_qs, "CBoxScr", EditScr0, EditScr1, btnScrFrom, btnScrTo, 2, QString(),
         u"Scr"_qs);
    pair(CBoxLmt, u"Ограничение  "_qs, "CBoxLmt", EditLmt0, EditLmt1, btnLmtFrom, btnLmtTo,
         ranges_.limitDigits, u"мин"_qs, u"Lmt"_qs);
    // Lets eventFilter see double clicks on the score fields, which QLineEdit has no signal for.
    for (QLineEdit* e : {EditScr0, EditScr1}) e->installEventFilter(this);
    // Without series Exper1 stays null, which showSeries takes as the sign that there is nothing
    // to draw.
    if (!ranges_.series) return;
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(u"Серии:"_qs, this));
    Exper1 = makeButton(this, "Exper1", u"I"_qs);
    Exper2 = makeButton(this, "Exper2", u"II"_qs);
    lblSeriesBoth = new QLabel(u"+"_qs, this);
    lblSeriesBoth->setObjectName(u"lblSeriesBoth"_qs);
    for (QPushButton* b : {Exper1, Exper2}) {
        b->setCheckable(true);
        b->setFixedWidth(40);
    }
    row->addWidget(Exper1);
    row->addWidget(lblSeriesBoth);
    row->addWidget(Exper2);
    row->addStretch(1);
    column->addLayout(row);
    connect(Exper1, &QPushButton::clicked, this, [this] {
        // Bit 1 stands for the first button and bit 2 for the second, and a click flips its own
        // bit: from 1, a click on the second gives 3, another gives 1 again. FltState changes at
        // once, so the choice stays even when the dialog is cancelled.
        FltState.FltSeries ^= 1;
        showSeries();
    });
    connect(Exper2, &QPushButton::clicked, this, [this] {
        FltState.FltSeries ^= 2;
        showSeries();
    });
}

// The panels drawn after FltSeries: a chosen set lowered; without any set the range labels
// are hidden, with both a "+" between the panels.
void TFormFilter0::showSeries() {
    if (!Exper1) return;
    // The state comes from FltSeries and not from the click, so the buttons cannot drift apart
    // from the stored bits.
    Exper1->setChecked(FltState.FltSeries & 1);
    Exper2->setChecked(FltState.FltSeries & 2);
    lblSeriesBoth->setVisible(FltState.FltSeries == 3);
    for (QPushButton* b : {btnScrFrom, btnScrTo, btnLmtFrom, btnLmtTo})
        b->setVisible(FltState.FltSeries != 0);
}

bool TFormFilter0::eventFilter(QObject* watched, QEvent* e) {
    // A double click on a score field fills in the highest score of the sets chosen.
    if (hasRanges_ && e->type() == QEvent::MouseButtonDblClick && ranges_.maxScore &&
        (watched == EditScr1 || (ranges_.series && watched == EditScr0))) {
        // A highest score of 0 or less leaves the text alone, but the double click is still
        // consumed, so it does not select the text either.
        const int most = ranges_.maxScore(FltState.FltSeries);
        if (most > 0) static_cast<QLineEdit*>(watched)->setText(QString::number(most));
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void TFormFilter0::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The fields are loaded on the first showing only; a repeat would overwrite what the user has
    // entered since.
    if (activated_) return;
    activated_ = true;
    activate();
}

void TFormFilter0::activate() {
    // Remembers the filter that is really in force; a text that is set but switched off counts as
    // none. done decides by this.
    inForce_ = sbj_.filtered() ? sbj_.filter() : QString();
    for (int k = 1; k <= 6; ++k) {
        // value gives an empty caption when the list holds fewer than six.
        CBox[k]->setText(captions_.value(k - 1));
        CBox[k]->setAccessibleName(captions_.value(k - 1));
    }
    // Both stored flags set would contradict the rule that the status boxes exclude each other;
    // the first one wins.
    if (FltState.CBoxOn[0]) FltState.CBoxOn[7] = false;
    if (shell_) {
        EditY0->setText(FltState.DateFrom.toString(kFilterDateFormat));
        EditY1->setText(FltState.DateTo.toString(kFilterDateFormat));
    } else {
        // Ages are kept in months: 100 is shown as 8 years and 4 months, and btnFilterClick turns
        // it back by 12 * 8 + 4.
        EditY0->setText(QString::number(FltState.AgeFrom / 12));
        EditM0->setText(QString::number(FltState.AgeFrom % 12));
        EditY1->setText(QString::number(FltState.AgeTo / 12));
        EditM1->setText(QString::number(FltState.AgeTo % 12));
    }
    db::Table values(sbj_.database());
    for (int k = 1; k <= 6; ++k) {
        BoxList[k]->clear();
        codes_[k].clear();
        try {
            OpenProGroup(k, values);
            const auto& sel = FltState.ProSel[k - 1];
            int next = 0;
            values.forEach({u"NoPro"_qs, u"Prof"_qs}, [&](const QVariantList& r) {
                const int code = r[0].toInt();
                BoxList[k]->addItem(r[1].toString());
                // Must grow in step with the list, one code per item, because expression finds the
                // code of a selected item by its row.
                codes_[k] << code;
                // Walks the stored codes alongside the table, comparing one code at a time: with 3
                // and 7 stored and rows 1, 3, 5, 7, the second and fourth are selected. This
                // relies on the codes being stored in list order, as expression does.
                if (next < sel.count && sel.codes[next] == code) {
                    BoxList[k]->item(BoxList[k]->count() - 1)->setSelected(true);
                    ++next;
                }
                return true;
            });
        } catch (const db::Error&) {
            // A missing value table shows an empty list; its criterion then adds nothing.
        }
    }
    if (hasRanges_) {
        EditScr0->setText(QString::number(FltState.ScrFrom));
        EditScr1->setText(QString::number(FltState.ScrTo));
        EditLmt0->setText(QString::number(FltState.LmtFrom));
        EditLmt1->setText(QString::number(FltState.LmtTo));
        CBoxScr->setChecked(FltState.ScrOn);
        CBoxLmt->setChecked(FltState.LmtOn);
        showSeries();
    }
    // In the shell the sex comes from the options passed in, not from the last filter.
    const int sexIdx = shell_ ? (shellOpt_.female ? 1 : 0) : FltState.SexIdx;
    RGrSexButtons->button(sexIdx == 1 ? 1 : 0)->setChecked(true);
    CBoxAge->setChecked(FltState.AgeOn);
    CBoxSex->setChecked(FltState.SexOn);
    for (int i = 0; i < 8; ++i) CBox[i]->setChecked(FltState.CBoxOn[i]);
    // Without a test there is no place in Test to look at, so the status boxes are unticked and
    // locked. That keeps tryFilter from using a test number of 0 or less.
    if (shell_ && shellOpt_.noTest <= 0) {
        for (int i : {0, 7}) {
            CBox[i]->setChecked(false);
            CBox[i]->setEnabled(false);
        }
    }
}

// Reads both dates before storing either, so a wrong second date leaves the stored range
// unchanged. The date criterion need not be ticked: both fields have to hold a date in any case.
bool TFormFilter0::takeDates() {
    QDate dates[2];
    QLineEdit* edits[2] = {EditY0, EditY1};
    for (int i = 0; i < 2; ++i) {
        dates[i] = QDate::fromString(edits[i]->text(), kFilterDateFormat);
        if (!dates[i].isValid()) {
            ui::error(this, u"Неправильный формат даты"_qs);
            edits[i]->setFocus();
            return false;
        }
    }
    FltState.DateFrom = dates[0];
    FltState.DateTo = dates[1];
    return true;
}

void TFormFilter0::btnFilterClick() {
    // Comes before the other checks, since expression puts the text of these two fields into the
    // filter as it stands.
    if (shell_ && !takeDates()) return;
    for (int k = 1; k <= 6; ++k) {
        // Checked before FltState takes over the ticks and ranges. A list whose box is not ticked
        // may have more values selected, as it adds nothing to the filter.
        if (CBox[k]->isChecked() && BoxList[k]->selectedItems().size() > kMaxValues) {
            const QString open = shell_ ? u"<"_qs : u"\""_qs, close = shell_ ? u">"_qs : u"\""_qs;
            ui::showMessage(this,
                            u"В "_qs + open + captions_.value(k - 1) + close +
                                u" выбрано слишком много элементов. Число не должно превышать "_qs +
                                QString::number(kMaxValues),
                            ui::Icon::Warning);
            return;
        }
    }
    if (!shell_) {
        // The month field takes up to 99, and the sum carries over: 8 years and 14 months give
        // 110, shown next time as 9 years and 2 months.
        FltState.AgeFrom = 12 * EditY0->text().toInt() + EditM0->text().toInt();
        FltState.AgeTo = 12 * EditY1->text().toInt() + EditM1->text().toInt();
    }
    if (hasRanges_) {
        FltState.ScrFrom = EditScr0->text().toInt();
        FltState.ScrTo = EditScr1->text().toInt();
        FltState.LmtFrom = EditLmt0->text().toInt();
        FltState.LmtTo = EditLmt1->text().toInt();
        FltState.ScrOn = CBoxScr->isChecked();
        FltState.LmtOn = CBoxLmt->isChecked();
    }
    // checkedId is -1 when neither button is checked; that becomes 0, the first one.
    FltState.SexIdx = std::max(0, RGrSexButtons->checkedId());
    FltState.AgeOn = CBoxAge->isChecked();
    FltState.SexOn = CBoxSex->isChecked();
    for (int i = 0; i < 8; ++i) FltState.CBoxOn[i] = CBox[i]->isChecked();

    // The shell judges the status from Test alone; a test program also from its result rows
    // within the age range.
    const bool statusPass = FltState.CBoxOn[0] || FltState.CBoxOn[7] ||
                            (!shell_ && FltState.AgeOn) ||
                            (hasRanges_ && (FltState.ScrOn || FltState.LmtOn));
    // Used by the test programs alone; the shell's range of birth dates goes into the text built
    // by expression.
    const QString ageText = FilterAgeText(FltState.AgeFrom, FltState.AgeTo);
    const QString whole = expression(statusPass);
    // Nothing ticked, or only attributes without a chosen value: there is nothing to filter by,
    // and the filter in force stays.
    if (whole.isEmpty()) {
        ui::showMessage(this, u"Фильтры не уставлены. Фильтрация невозможна."_qs,
                        ui::Icon::Information);
        return;
    }
    if (!tryFilter(whole, statusPass, ageText)) {
        ui::showMessage(this, u"Испытуемые с такими характеристиками не найдены"_qs,
                        ui::Icon::Information);
        return;
    }
    // Must be set before accept, which ends in done: without it done would set FilterOn by the
    // filter that was in force earlier.
    decided_ = true;
    FilterOn = true;
    accept();
}

// Besides building the text, stores the chosen codes in FltState, from which activate selects them
// again. It reads SexOn, SexIdx and AgeOn from FltState, so btnFilterClick has to fill those
// first. An empty result means that there is nothing to filter by.
QString TFormFilter0::expression(bool statusPass) {
    const QString sex = FltState.SexOn
                            ? u"(Sex='"_qs + (FltState.SexIdx == 1 ? u"ж"_qs : u"м"_qs) + u"')"_qs
                            : QString();
    QString attrs;
    for (int k = 1; k <= 6; ++k) {
        auto& sel = FltState.ProSel[k - 1];
        // An attribute that is not ticked keeps its stored codes, so its selection is there again
        // in the next dialog.
        if (!CBox[k]->isChecked()) continue;
        QVector<int> chosen;
        for (int row = 0; row < BoxList[k]->count() && chosen.size() < kMaxValues; ++row)
            if (BoxList[k]->item(row)->isSelected()) chosen << codes_[k].value(row);
        sel.count = int(chosen.size());
        // The unused places are cleared so that no codes of a longer earlier choice remain behind
        // the new ones.
        sel.codes.fill(0);
        std::copy(chosen.begin(), chosen.end(), sel.codes.begin());
        attrs = JoinAttrClause(attrs, FilterAttrClause(k, chosen));
    }
    // "and" binds before "or": an operand that is an "or" of several values goes in brackets,
    // or "(Sex='м') and (Group1=3) or Group1=5" would let every subject with value 5 pass.
    const auto grouped = [](const QString& e) {
        // Looks for an "or" outside all brackets. (Group1=3) or Group1=5 has one at depth 0 and
        // gets brackets; in ((Age>=72) and (96>=Age)) or in a text already bracketed as a whole
        // none is found, and it is returned as it is.
        int depth = 0;
        for (int i = 0; i < e.size(); ++i) {
            if (e[i] == u'(') ++depth;
            else if (e[i] == u')') --depth;
            else if (depth == 0 && e.mid(i, 4) == u" or "_qs) return u"("_qs + e + u")"_qs;
        }
        return e;
    };
    // An empty operand drops out, so a criterion that is not set leaves no stray "and".
    const auto andJoin = [&grouped](const QString& a, const QString& b) {
        return a.isEmpty() ? b : b.isEmpty() ? a : grouped(a) + u" and "_qs + grouped(b);
    };
    // With the status, the male sex and two values of one attribute this gives (StrComm=1) and
    // (Sex='м') and ((Group1=3) or Group1=5). The age is missing here because it is already part
    // of the mark.
    if (!shell_) return andJoin(andJoin(statusPass ? u"(StrComm=1)"_qs : QString(), sex), attrs);

    QString statusDate = statusPass ? u"(StrComm='1')"_qs : QString();
    if (FltState.AgeOn) {
        // The shell tests the birth date on the card itself, so a date range alone needs no marks
        // in StrComm.
        const QString date = u"(BDay>='"_qs + EditY0->text() + u"') and ('"_qs + EditY1->text() +
                             u"'>=BDay)"_qs;
        statusDate = statusDate.isEmpty() ? date : u"("_qs + statusDate + u" and "_qs + date + u")"_qs;
    }
    const QString front = andJoin(sex, attrs);
    if (statusDate.isEmpty()) return front;
    return front.isEmpty() ? statusDate : front + u" and ("_qs + statusDate + u")"_qs;
}

bool TFormFilter0::tryFilter(const QString& whole, bool statusPass, const QString& ageText) {
    // The status marks and the filter are tried in one transaction: with no subject passing,
    // everything goes back, so the filter in force before still means what it meant.
    const QString oldSbj = sbj_.filter(), oldRslt = rslt_ ? rslt_->filter() : QString();
    const bool oldSbjOn = sbj_.filtered(), oldRsltOn = rslt_ && rslt_->filtered();
    const bool ageOn = FltState.AgeOn;
    bool found = false;
    try {
        db::Transaction tx(*sbj_.database());
        // Off while filters and marks change, and on again after the final refresh.
        RefreshOn = false;
        if (shell_) {
            // Every subject is judged, not only those the filter in force shows.
            sbj_.setFiltered(false);
            if (statusPass) {
                // "0" marks a subject that fails: ticked as tested with "0" at the test's
                // place, or ticked as not tested with anything else there.
                const bool tested = FltState.CBoxOn[0];
                // The test's place is compared with "0": a match gets the first value, anything
                // else the second. With the tested box ticked, "0" there gives the mark "0" and
                // any other character gives "1"; for not tested the two are swapped.
                sbj_.setByCharAt(u"StrComm"_qs, u"Test"_qs, shellOpt_.noTest, u'0',
                                 tested ? u"0"_qs : u"1"_qs, tested ? u"1"_qs : u"0"_qs);
            }
        } else if (hasRanges_) {
            // markRows both marks the subjects and returns the filter for their result rows; an
            // empty text leaves the rows unfiltered.
            const QString rows = statusPass ? ranges_.markRows(sbj_, *rslt_) : QString();
            rslt_->setFilter(rows);
            rslt_->setFiltered(!rows.isEmpty());
        } else {
            if (statusPass)
                MarkFilterStatus(sbj_.database(), sbj_.tableName(), rslt_->tableName(), ageOn,
                                 ageText, FltState.CBoxOn[0], FltState.CBoxOn[7], ParamNoTest);
            // The same age range that marked the subjects also limits their result rows, so a
            // subject who passes is shown without the rows of other ages.
            rslt_->setFilter(ageOn ? ageText : QString());
            rslt_->setFiltered(ageOn);
        }
        // Must follow the marking, since the text tests StrComm and would otherwise select by the
        // marks of the last filter.
        sbj_.setFilter(whole);
        sbj_.setFiltered(true);
        found = !sbj_.isEmpty();
        if (found) tx.commit();
    } catch (const db::Error& e) {
        ui::error(this, e.message());
    }
    // tx ended with the try block, so the marks are back already when the old filters are switched
    // on again.
    if (!found) {
        sbj_.setFilter(oldSbj);
        sbj_.setFiltered(oldSbjOn);
        if (rslt_) {
            rslt_->setFilter(oldRslt);
            rslt_->setFiltered(oldRsltOn);
        }
    }
    // Needed in both cases: the marks were changed or taken back behind the rows that are shown.
    sbj_.refresh();
    RefreshOn = true;
    return found;
}

void TFormFilter0::btnCancelClick() {
    // Removes both filters, as the result rows may have been limited to an age or score range
    // along with the subjects. The marks in StrComm stay, but nothing tests them any more.
    removeFilter(sbj_);
    if (rslt_) removeFilter(*rslt_);
    // Tells done that FilterOn is settled; otherwise it would be set again from the filter found
    // at the start.
    decided_ = true;
    FilterOn = false;
    reject();
}

// accept and reject both end here, as does closing by Escape or the window frame, so FilterOn and
// the help windows are settled in one place.
void TFormFilter0::done(int result) {
    // Closed without a decision: the filter in force before (if any) is the one that counts.
    if (!decided_) FilterOn = !inForce_.isEmpty();
    if (HelpOpened) CloseHelpWindows();
    QDialog::done(result);
}

}  // namespace UnitC0mm0n
