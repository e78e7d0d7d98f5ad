/*
 * Runs the main window of a six-scale, 54-item questionnaire by filling in a description of the
 * test and overriding the hooks of a shared window class. Stored answer bytes are decoded to
 * answers, scored to raw values in scores_, turned into stens and levels in stens_ with the norms
 * in norms_, and then shown in the grids, the scale description, the report and the text output. A
 * new result has to refresh scores_ before stens_, while a change of norms redoes only the stens.
 * chosen_ links the two grids with the description panel. The answer distribution and the
 * compatibility dialogs start from here too and work on the same tables.
 */
#include "UnitEys.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "BrantisReport.h"
#include "BrantisText.h"
#include "UnitComp.h"
#include "NormChoice.h"
#include "UnitStat.h"
#include "db/Table.h"
#include "framework/windows/FormWidgets.h"
#include "framework/core/SpclSclVariants.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitOptn.h"
#include "framework/core/UnitTextFile.h"
#include "framework/core/QuestRows.h"
#include "ui/Messages.h"

namespace brantis {

using namespace UnitC0mm0n;

namespace {

quest::Codes toCodes(const Answers& a) { return quest::Codes(a.begin(), a.end()); }

// Binds this test's number and default settings, because the dspSettings hook passes only the
// table.
bool loadBrantisDsp(db::Table* tblInit) {
    return quest::LoadDspSettings(tblInit, kNoTest, DefaultDspSettings());
}

// Collects what the shared window needs to know about this test: answer coding, files, screen
// behaviour, captions and callbacks. The callbacks capture nothing, so they stay valid after this
// function returns.
quest::QuestProgram brantisProgram() {
    quest::QuestProgram p;
    p.shape = {kNoTest, kItemCount, BlankResp()};
    p.coding = {8, 0};
    p.blankCode = kUnanswered;
    p.isAnswered = isAnswer;
    p.folderWord = QStringLiteral("Brantis");
    p.textWord = QStringLiteral("BrantisTest");
    p.caption = kWindowCaption;
    p.itemTable = QStringLiteral("BrantisQStns.DB");
    p.guide = QStringLiteral("Brantis/BrantisHB");
    p.fileFilters = QStringLiteral("Text|*.txt|Brantis|*.brantis|Все файлы|*.*");
    p.exportHeader = QStringLiteral("BrantisTestExport");
    p.emptyTextRefused = true;
    p.gridHeaders = ScaleAbbreviations();

    UnitC0mm0n::AnswerScreenSetup& s = p.screen;
    s.captions = AnswerCaptions(1);
    for (int i = 1; i <= kOptions; ++i) s.panelNames << QStringLiteral("Pnl%1").arg(i);
    s.heightRatio = 0.175 / 0.825;
    s.rows = kOptions;
    s.rowGap = 8;
    s.textLines = 3;
    s.navigatorBelow = 8;
    s.arrowsMove = false;
    s.highlightInView = false;
    // With nothing highlighted, Up starts at the last option and Down at the first. The rows count
    // from 0, so with six options Up lands on row 5, which records answer 6.
    s.upFromNoneRow = kOptions - 1;
    s.downFromNoneRow = 0;
    s.sideArrowsPage = true;
    s.itemField = QStringLiteral("Qstn");
    // Captions and the instruction line depend on the item, since the answer sets alternate: item
    // 1 opens with "Обычно", item 17 with "Большинству людей", and item 41 with "Обычно" again.
    s.itemCaptions = [](int item) { return AnswerCaptions(AnswerSetOf(item)); };
    s.heading = [](int item) {
        return UnitC0mm0n::AnswerScreenSetup::Heading{{}, InstructionLine(AnswerSetOf(item)), {}};
    };
    s.headLinesInView = true;

    p.menu = quest::FileMenuTexts();
    p.menu.statistics.clear();
    p.messages.noRows = QStringLiteral("Таблица результатов не содержит записей.");
    p.help = {1, 6, 8, 7};
    p.dspSettings = loadBrantisDsp;
    p.completeCount = false;
    p.readAnswers = [](const db::Table& rslt) {
        // The emptiness test comes first, so no field is read without a row. A row whose Summ is 0
        // counts as blank and its Resp is not decoded at all.
        if (rslt.isEmpty() || rslt.asInt(QStringLiteral("Summ")) == 0)
            return toCodes(blankAnswers());
        return toCodes(DecodeResp(rslt.asBytes(QStringLiteral("Resp"))));
    };
    p.exportRowLine = ExportRowLine;
    p.qstnCopy = [](const QStringList& items) { return QstnCopyLines(items); };
    p.distribution = BrantisDistribution;
    TOptnModel& o = p.options;
    o.measureCaption = QStringLiteral("Одному-двум человекам");
    o.heightRatio = 0.175 / 0.825;
    o.pressedCaption = QStringLiteral("Выбранная альтернатива");
    o.releasedCaption = QStringLiteral("Отвергнутая альтернатива");
    o.closeCaption = QStringLiteral("Закрыть");
    o.lookTester = true;
    o.keepUnstored = true;  // without record 24 the choice holds for this run
    o.commentCaption = QStringLiteral("Текст того, что надо сделать");
    return p;
}

// Enabled but neither selectable nor editable, so headings still report clicks, which
// valueCellClicked turns into closing the description. The item has no owner until it is put into
// a table.
QTableWidgetItem* fixedItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

}  // namespace

interpersonal::NormTableSetup NormSetup() {
    interpersonal::NormTableSetup s;
    s.table = QStringLiteral("BrantisNorms.DB");
    s.scales = ScaleAbbreviations();
    s.builtIn = 7;
    // Norms are kept as hundredths in whole numbers: a mean of 8.00 is 800, so this limit is 9.00.
    s.maxValue100 = 900;
    s.helpIndex = kNoTest;
    s.renameAtCreation = true;
    s.selectedSample = true;
    return s;
}

TFormEys::TFormEys(QWidget* parent)
    : NormedQuestWindow(brantisProgram(),
                        {QStringLiteral("BrantisScale.DB"), NormSetup(),
                         [](const QByteArray& resp) {
                             // Must return the raw scores in the same order as the scale
                             // abbreviations: e then w for each area.
                             const RawScores raw = CalcRawScores(DecodeResp(resp));
                             return QVector<int>(raw.raw.begin(), raw.raw.end());
                         }},
                        parent) {}

void TFormEys::buildNormedDisplay() {
    auto* v = new QVBoxLayout(displayArea);
    v->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QHBoxLayout;
    bar->addWidget(TitleBar(QStringLiteral("     Значения шкал"), displayArea), 1);
    btnHelp3 = ToolButton(QStringLiteral("?"), QStringLiteral("Помощь"), displayArea,
                          QStringLiteral("btnHelp3"));
    bar->addWidget(btnHelp3);
    v->addLayout(bar);
    connect(btnHelp3, &QToolButton::clicked, this, [this] { showHelp(10); });

    ValGrid = named(new QTableWidget(4, 5, displayArea), QStringLiteral("ValGrid"),
                    QStringLiteral("Значения шкал"));
    ValGrid->horizontalHeader()->hide();
    ValGrid->verticalHeader()->hide();
    ValGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ValGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    ValGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ValGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QStringList rows = {QString(), QStringLiteral("  ВКЛЮЧЕНИЕ (I)"),
                              QStringLiteral("  КОНТРОЛЬ (C)"), QStringLiteral("  АФФЕКТ (A)")};
    const QStringList cols = {QString(), QStringLiteral(" e"), QStringLiteral(" w"),
                              QStringLiteral("e+w"), QStringLiteral("e-w")};
    for (int r = 0; r < 4; ++r) ValGrid->setItem(r, 0, fixedItem(rows[r]));
    for (int c = 1; c < 5; ++c) ValGrid->setItem(0, c, fixedItem(cols[c]));
    ValGrid->resizeColumnToContents(0);
    ValGrid->setColumnWidth(0, ValGrid->columnWidth(0) + 16);
    for (int c = 1; c < 5; ++c) ValGrid->setColumnWidth(c, 64);
    // The scroll bars are off, so the height is the sum of the four rows plus 4 pixels. A row
    // added to the grid has to be counted here too or it would be cut off.
    int h = 4;
    for (int r = 0; r < 4; ++r) h += ValGrid->rowHeight(r);
    ValGrid->setFixedHeight(h);
    v->addWidget(ValGrid);
    connect(ValGrid, &QTableWidget::cellClicked, this,
            [this](int r, int c) { valueCellClicked(r, c); });

    addNormControls(v, 260);
    v->addStretch(1);

    // The program's own commands beside the shared ones.
    QMenu* results = resultsMenu();
    mnDiad = new QAction(QStringLiteral("Совместимость в диадах..."), this);
    mnGroup = new QAction(QStringLiteral("Совместимость c группой..."), this);
    // The two commands go in just before mnSpScl, so that action must already exist when the
    // display is built.
    if (results) results->insertActions(mnSpScl, {mnDiad, mnGroup});
    connect(mnDiad, &QAction::triggered, this, &TFormEys::showDyads);
    connect(mnGroup, &QAction::triggered, this, &TFormEys::showGroup);
}

// ---- Norms -------------------------------------------------------------------------------------

bool TFormEys::readNormRow(int index) { return readNormValues(index, norms_.mean, norms_.sd); }

// The raw scores do not depend on the norms and are kept. With mean 800 and SD 100, a raw 7
// becomes (700 − 800) / 100 + 5 = 4. The values are shown again because a new level can switch an
// open description between its low and high text.
void TFormEys::normsChanged() {
    stens_ = StensAndLevels(scores_, norms_);
    showValues();
}

// ---- The display ---------------------------------------------------------------------------------

Answers TFormEys::answerArray() const {
    return quest::CodesToArray<kItemCount>(answers(), kUnanswered);
}

void TFormEys::storeTesting(const quest::Codes& answers, bool newRow) {
    SaveBrantisRow(*TblSbj, *tblRslt, quest::CodesToArray<kItemCount>(answers, kUnanswered), newRow);
}

// Called for the row now current. The stens are computed from the fresh scores_, so the first two
// steps cannot change places.
void TFormEys::showResult() {
    scores_ = CalcRawScores(answerArray());
    stens_ = StensAndLevels(scores_, norms_);
    QStringList raw;
    for (int r : scores_.raw) raw << QString::number(r);
    setGridValues(raw);
    showValues();
    // A testing dated before the birth has no age (never a made-up one).
    if (!tblRslt->isEmpty() && !TblSbj->isEmpty() &&
        !AgeAtTesting(TblSbj->asDate(QStringLiteral("BDay")),
                      tblRslt->asDate(QStringLiteral("Date"))))
        lblAge->clear();
}

void TFormEys::showValues() {
    if (!chartsOn()) return;  // not while the card-index export walks the subjects
    for (int k = 0; k < 3; ++k) {
        // One area gives four cells: e, w, their sum and their difference. For example, 7 and 5
        // give 12 and 2. The offsets of 1 below skip the heading row and column, and setItem
        // deletes the item it replaces.
        const AreaValues v = AreaRow(scores_, k);
        const QString cells[4] = {v.e, v.w, v.sum, v.diff};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignCenter);
            ValGrid->setItem(k + 1, c + 1, item);
        }
    }
    // An open description follows the new result for the same scale, and closes if that scale has
    // no answered item.
    if (descriptionShown()) {
        if (scores_.answered[chosen_] > 0)
            describe(chosen_);
        else
            showDescription(false);
    }
}

// Fills the description panel for scale k (0 to 5) without opening it; callers do that. Name and
// text are cleared first, so a scale absent from the table or a database error leaves no text of
// the previous scale, while the score line is still set.
void TFormEys::describe(int k) {
    chosen_ = k;
    NmScale->clear();
    DBRichEdit1->clear();
    lblScore->setText(ScaleText(scores_, stens_, k));
    try {
        // NoScl counts from 1, k from 0.
        if (!TblScl->locate(QStringLiteral("NoScl"), k + 1)) return;
        NmScale->setText(TblScl->asString(QStringLiteral("NMSCALE")));
        DBRichEdit1->setPlainText(TblScl->asString(
            stens_.level[k] <= 2 ? QStringLiteral("Small") : QStringLiteral("Big")));
    } catch (const db::Error& e) {
        reportDbError(e);
    }
}

void TFormEys::gridColumnSelected(int column) {
    if (column < 0 || column >= kScaleCount) return;
    chosen_ = column;
    // Columns run in e/w pairs by area: column 3 gives 3 / 2 + 1 = row 2 and 3 % 2 + 1 = column 2,
    // the w of the second area. Setting the current cell does not emit cellClicked, so
    // valueCellClicked is not entered from here.
    ValGrid->setCurrentCell(column / 2 + 1, column % 2 + 1);
    if (scores_.answered[column] > 0) {
        describe(column);
        showDescription(true);
    } else {
        showDescription(false);
    }
}

// Works as a toggle: a click on a scale opens its description, and a second click on the same
// scale closes it. Headings, the sum and difference columns and blank cells belong to no scale and
// just close it.
void TFormEys::valueCellClicked(int row, int column) {
    const QTableWidgetItem* item = ValGrid->item(row, column);
    if (row < 1 || row > 3 || column < 1 || column > 2 || !item || item->text().isEmpty()) {
        showDescription(false);
        return;
    }
    // The inverse of the mapping in gridColumnSelected: row 1, column 1 gives 0 and row 3, column
    // 2 gives 5.
    const int k = 2 * row + column - 3;
    // chosen_ keeps its value while the panel is closed, so it cannot tell alone whether this
    // click should open or close.
    if (!descriptionShown() || chosen_ != k) {
        describe(k);
        showDescription(true);
        GridScl->setCurrentCell(0, k);
    } else {
        showDescription(false);
    }
}

// ---- Outputs -----------------------------------------------------------------------------------------

QStringList TFormEys::resultTextLines() const { return ResultTextLines(scores_, stens_); }

void TFormEys::printReport() {
    if (refusedAsEmpty()) return;
    postCard();
    QList<ReportScale> texts;
    try {
        // The texts are read before the report is built, so a database error ends the command with
        // a message and no preview.
        texts = ReadReportScales(*TblScl, scores_, stens_);
    } catch (const db::Error& e) {
        reportDbError(e);
        return;
    }
    const QString sex = TblSbj->isEmpty() ? QString() : TblSbj->asString(QStringLiteral("Sex"));
    TFormRep rep(reportSubject(), sex, scores_, texts);
    rep.preview(this);
}

UnitSpclScl::TSpclSclTest BrantisDistribution() {
    // The items of the scales are joined into one flat list in scale order; only item numbers are
    // taken from the key entries.
    std::vector<int> key;
    for (const ScaleKey& k : BrantisKeyTable())
        for (const KeyEntry& e : k) key.push_back(e.item);
    UnitSpclScl::TSpclSclTest t = UnitSpclScl::BrantisSpclScl(
        std::move(key), ScaleAbbreviations(), [](const QByteArray& resp) {
            const Answers a = DecodeResp(resp);
            std::vector<quint8> out(a.size());
            // Codes that are not answers become 0, so an unanswered item cannot be counted under
            // an option.
            for (size_t i = 0; i < a.size(); ++i) out[i] = isAnswer(a[i]) ? a[i] : 0;
            return out;
        });
    // Reads the item text from the current record of qstn, which the caller must already have
    // placed on the item. An option below 1 leaves the answer text empty.
    t.PanelTexts = [](const db::Table& qstn, int item, int option) {
        UnitSpclScl::ItemPanelTexts texts;
        texts.item = qstn.asString(QStringLiteral("Qstn"));
        if (option >= 1) texts.answer = AnswerCaption(AnswerSetOf(item), option);
        return texts;
    };
    return t;
}

// ---- Compatibility -------------------------------------------------------------------------------

void TFormEys::runCompatibility(bool group) {
    // The dialogs hold references to this window's own tables and can move the current subject, so
    // they run modally and are destroyed inside the callback, while the restriction to the
    // selected subjects is in force.
    withSelectedSubjects([&] {
        if (group) {
            TFormGrp dlg(this, *TblSbj, *tblRslt);
            dlg.exec();
        } else {
            TFormComp dlg(this, *TblSbj, *tblRslt);
            dlg.exec();
        }
        // The dialogs can write text files and reports, so the working directory is set back to
        // the program's afterwards.
        SetCurrentDir(ProgramDir);
    });
    showDescription(false);
}

void TFormEys::showDyads() { runCompatibility(false); }

void TFormEys::showGroup() { runCompatibility(true); }

}  // namespace brantis
