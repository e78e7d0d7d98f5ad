/*
 * Lets the user click parts of a sample item window to choose their fonts and colours. Clicks
 * reach the dialog through an event filter, the choosers edit the working copy sample_, and the
 * sample is repainted from it. Only BtnAccClick carries the copy into CurDspSettings and, where
 * the table has a row for it, into storage. Closing the dialog by any other way drops changes not
 * yet accepted.
 */
#include "UnitOptn.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "DunvaleScoring.h"
#include "db/Table.h"
#include "framework/windows/FormWidgets.h"
#include "framework/windows/UnitOptn.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace dunvale {

using namespace UnitC0mm0n;

// One setting holds both the font and the background colour, so the two are applied together.
void ApplyLabelSetting(const TFontSetting& setting, QLabel* label) {
    ApplyFontSetting(setting, label);
    PaintBackground(label, setting.BkColor);
}

TFormOptn::TFormOptn(QWidget* owner, db::Table* tblInit)
    : QDialog(owner), tblInit_(tblInit), sample_(CurDspSettings) {
    setObjectName(QStringLiteral("FormOptn"));
    setWindowTitle(QStringLiteral("Настройка"));
    setAccessibleName(windowTitle());

    Pan000 = named(new QFrame(this), QStringLiteral("Pan000"), QStringLiteral("Окно теста"));
    Pan000->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Pan000->setMinimumSize(480, 280);
    auto label = [](QWidget* parent, const char* name, const QString& text) {
        auto* l = named(new QLabel(text, parent), QString::fromLatin1(name), text);
        l->setMargin(2);
        return l;
    };
    LPart = label(Pan000, "LPart", QStringLiteral("Часть I"));
    LAct = label(Pan000, "LAct", QStringLiteral("Пометьте \"Х\" соответствующий ответ"));
    LNote = label(Pan000, "LNote", QStringLiteral("Замечание"));
    LNote->setAlignment(Qt::AlignCenter);
    Shape2 = label(Pan000, "Shape2", QStringLiteral("1"));
    Shape2->setFixedSize(30, 30);
    Shape2->setAlignment(Qt::AlignCenter);
    Shape2->setStyleSheet(QStringLiteral(
        "background: black; color: white; border: 1px solid white; border-radius: 15px;"));
    P000 = named(new QFrame(Pan000), QStringLiteral("P000"), QStringLiteral("Панель вопроса"));
    P000->setFrameStyle(QFrame::Panel | QFrame::Raised);
    P000->setLineWidth(2);
    lblF1 = label(P000, "lblF1", QStringLiteral("Вопрос"));
    lblF2 = label(P000, "lblF2", QStringLiteral("Вариант ответа"));
    Shape1 = label(P000, "Shape1", QStringLiteral("X"));
    Shape1->setFixedSize(23, 23);
    Shape1->setAlignment(Qt::AlignCenter);
    Shape1->setStyleSheet(QStringLiteral(
        "background: white; color: black; font-weight: bold; border: 1px solid blue;"));
    // The order must match the Part values, since showSample and eventFilter use a Part as the
    // index into this list.
    labels_ = {LPart, LAct, LNote, lblF1, lblF2};

    auto* panel = new QGridLayout(P000);
    panel->setContentsMargins(16, 12, 16, 12);
    panel->setHorizontalSpacing(12);
    panel->addWidget(lblF1, 0, 0, 1, 2);
    panel->addWidget(Shape1, 1, 0);
    panel->addWidget(lblF2, 1, 1);
    panel->setColumnStretch(1, 1);
    auto* sample = new QGridLayout(Pan000);
    sample->setContentsMargins(12, 8, 12, 8);
    sample->addWidget(LPart, 0, 0, 1, 2, Qt::AlignLeft);
    sample->addWidget(LAct, 1, 0, 1, 2, Qt::AlignLeft);
    sample->addWidget(Shape2, 2, 0, Qt::AlignTop);
    sample->addWidget(P000, 2, 1);
    // The empty row 3 takes the spare height and keeps the note at the bottom of the sample.
    sample->setRowStretch(3, 1);
    sample->addWidget(LNote, 4, 0, 1, 2);
    sample->setColumnStretch(1, 1);
    // Frames and labels have no clicked signal, so their mouse presses are caught in eventFilter.
    // Shape1 and Shape2 get no filter, and a press on them passes to the panel they lie on.
    for (QWidget* w : {static_cast<QWidget*>(Pan000), static_cast<QWidget*>(P000)})
        w->installEventFilter(this);
    for (QLabel* l : labels_) l->installEventFilter(this);

    auto* hint = new QLabel(
        QStringLiteral("Щелчок левой кнопкой мыши - выбор шрифта, правой - выбор цвета"), this);
    BtnOk = makeButton(this, "BtnOk", QStringLiteral("Ok"));
    BtnDef = makeButton(this, "BtnDef", QStringLiteral("По умолчанию"));
    BitBtn3 = makeButton(this, "BitBtn3", QStringLiteral("Помощь"));
    BtnAcc = makeButton(this, "BtnAcc", QStringLiteral("Принять"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {BtnAcc, BtnDef, BitBtn3, BtnOk}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Pan000);
    layout->addWidget(hint);
    layout->addLayout(buttons);
    // The dialog follows its layout's size hint, so it resizes itself when a larger font makes the
    // sample grow.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Ok only closes the dialog; it stores nothing itself.
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnDef, &QPushButton::clicked, this, &TFormOptn::BtnDefClick);
    connect(BtnAcc, &QPushButton::clicked, this, &TFormOptn::BtnAccClick);
    connect(BitBtn3, &QPushButton::clicked, this, [] {
        ShowHelpTopic(kNoTest, ProgramDir, 4);
        SetCurrentDir(ProgramDir);
    });
    // There is nothing to store until a chooser or the defaults report a change.
    BtnAcc->setEnabled(false);
    showSample();
}

// Returns a reference into sample_, so a chooser given the result edits the working copy in place.
// PartOption leaves the switch and takes the final return.
TFontSetting& TFormOptn::settingOf(Part part) {
    switch (part) {
    case PartHeading: return sample_.FntType;
    case PartInstruction: return sample_.FntTxt;
    case PartNote: return sample_.FntCom;
    case PartQuestion: return sample_.FntPrss;
    case PartOption: break;
    }
    return sample_.FntFree;
}

void TFormOptn::showSample() {
    PaintBackground(Pan000, sample_.clWnd);
    PaintBackground(P000, sample_.clFrm);
    // Labels are repainted along with the panels, whichever single setting was changed.
    for (int p = PartHeading; p <= PartOption; ++p)
        ApplyLabelSetting(settingOf(Part(p)), labels_[p]);
}

// A change made earlier stays to be stored, whatever a later dialog does.
void TFormOptn::changed(bool any) {
    if (any) BtnAcc->setEnabled(true);
    showSample();
}

void TFormOptn::labelClicked(Part part, Qt::MouseButton button) {
    TFontSetting& s = settingOf(part);
    // The right button picks the background colour, and any other button opens the font choice.
    // Both edit the setting in place, and their result tells changed whether there is something to
    // store.
    changed(button == Qt::RightButton ? ChooseColour(this, s.BkColor)
                                      : ChooseFontSetting(this, s));
}

void TFormOptn::panelClicked(bool itemPanel) {
    // Either mouse button picks a colour here, because a panel has no font of its own to set.
    changed(ChooseColour(this, itemPanel ? sample_.clFrm : sample_.clWnd));
}

void TFormOptn::BtnDefClick() {
    // The defaults replace only the working copy; the settings in force stay until BtnAccClick.
    sample_ = DefDspSettings;
    changed(true);
}

void TFormOptn::BtnAccClick() {
    // Starting from the current settings keeps the fields this dialog doesn't edit. That matters
    // after BtnDefClick, which fills all of sample_ with defaults, while only the two colours and
    // five fonts below are taken over.
    TDspSettings next = CurDspSettings;
    next.clWnd = sample_.clWnd;
    next.clFrm = sample_.clFrm;
    // Spare is cleared before the fonts are copied, so the stored and current settings both hold 0
    // there.
    for (TFontSetting* f : {&sample_.FntType, &sample_.FntTxt, &sample_.FntCom, &sample_.FntPrss,
                            &sample_.FntFree})
        f->Spare = 0;
    next.FntType = sample_.FntType;
    next.FntTxt = sample_.FntTxt;
    next.FntCom = sample_.FntCom;
    next.FntPrss = sample_.FntPrss;
    next.FntFree = sample_.FntFree;
    // Storing needs both an existing settings row and a table; the caller may pass a null table.
    if (DspRowFound && tblInit_) {
        try {
            WriteDspSettings(*tblInit_, next);
        } catch (const db::Error& e) {
            // The pending edit is dropped from the table. Returning here leaves CurDspSettings as
            // it was and BtnAcc enabled, so the user can try again.
            tblInit_->cancel();
            ui::error(this, e.message());
            return;
        }
    } else {
        ui::info(this, QStringLiteral("Настройки не сохранены: в таблице tblInit.DB нет записи "
                                      "этого теста. Они действуют до конца работы программы."));
    }
    // Reached after a successful write and also when there was no row to write, in which case the
    // settings hold for this session only.
    CurDspSettings = next;
    BtnAcc->setEnabled(false);
}

bool TFormOptn::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress) {
        const Qt::MouseButton button = static_cast<QMouseEvent*>(e)->button();
        for (int p = PartHeading; p <= PartOption; ++p)
            if (watched == labels_[p]) {
                labelClicked(Part(p), button);
                // Returning true ends the press here; otherwise it would go on to the panel
                // beneath and open a second chooser.
                return true;
            }
        if (watched == Pan000 || watched == P000) {
            panelClicked(watched == P000);
            return true;
        }
    }
    // Everything else, painting and other mouse events included, takes its usual course.
    return QDialog::eventFilter(watched, e);
}

}  // namespace dunvale
