/*
 * Edits the portrait test's settings and moves them between memory and a display record kept in a
 * table. A caller reads the record with LoadCzRecord and hands it to the dialog together with a
 * reference to the live settings. The first show copies the record into those settings and takes a
 * snapshot; from then on each edit changes the live settings at once. Accept packs them into the
 * record and writes it, Ok puts the snapshot back, and closing the window any other way leaves the
 * edits in force but unstored.
 */
#include "UnitOptnCz.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "CzColours.h"
#include "UnitC0mmCz.h"
#include "db/Table.h"
#include "framework/windows/FormWidgets.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"

using namespace UnitC0mm0n;

namespace marvik {

namespace {

constexpr int kCharset = 204;
constexpr int kImgWidth = 546;
constexpr int kImgHeight = 252;
// Left and right edges of the three sample cards of the "before" half; the "after" half lies
// 294 pixels to the right.
constexpr int kSampleLeft[3] = {13, 137, 199};
// QRect built from two corner points includes both, so each card is 49 pixels wide (13 to 61) and
// 65 high (93 to 157).
constexpr int kSampleRight[3] = {61, 185, 247};
constexpr int kSampleTop = 93;
constexpr int kSampleBottom = 157;
// SampleClicked has this shift worked into its literal limits, for example 12 + 294 = 306, so
// moving the cards or the halves means changing those numbers too.
constexpr int kAfterShift = 294;

TFontSetting font(int size, TColor color, TColor bk, int spare)
{
    TFontSetting f;
    SetFontSetting(QStringLiteral("Arial"), size, 0, kCharset, color, bk, spare, f);
    return f;
}

}  // namespace

// Works on a copy of start with the default card size, behaviour 0 and no background testing, then
// packs that copy. The colours still come from start. FntTxt and FntPrss receive the same values
// as FntFree and FntSubTest, although only the latter two are read back as settings.
UnitC0mm0n::TDspSettings DefaultCzRecord(const PortraitSettings& start)
{
    PortraitSettings d = start;
    d.CardScale = start.DefaultCardScale;
    d.CardBehaviour = 0;
    d.BackgroundOn = false;
    const CzFontValues v = PackPortraitSettings(d);
    TDspSettings rec;
    rec.FntTxt = rec.FntFree = font(v.freeSize, v.freeColor, v.freeBkColor, v.freeSpare);
    rec.FntPrss = rec.FntSubTest = font(9, v.subColor, v.subBkColor, 0);
    return rec;
}

// Replaces just three fields, so the rest of a loaded record goes back to the table as it was
// read. The font fields serve as containers here: with a grey screen, FntFree.Size holds the
// number of that colour and not a letter height, so these fonts must not be used for drawing text.
void StoreIntoRecord(const PortraitSettings& s, UnitC0mm0n::TDspSettings& rec)
{
    const CzFontValues v = PackPortraitSettings(s);
    rec.clWnd = s.NetworkMark ? 1 : 0;
    rec.FntFree = font(v.freeSize, v.freeColor, v.freeBkColor, v.freeSpare);
    rec.FntSubTest = font(9, v.subColor, v.subBkColor, v.subSpare);
}

// The reverse of StoreIntoRecord: it gathers the same slots and lets UnpackPortraitSettings spread
// them over s. A slot added to one of the two functions has to be added to the other.
void LoadFromRecord(const UnitC0mm0n::TDspSettings& rec, PortraitSettings& s)
{
    CzFontValues v;
    v.freeSize = rec.FntFree.Size;
    v.freeColor = TColor(rec.FntFree.Color);
    v.freeBkColor = TColor(rec.FntFree.BkColor);
    v.freeSpare = rec.FntFree.Spare;
    v.subColor = TColor(rec.FntSubTest.Color);
    v.subBkColor = TColor(rec.FntSubTest.BkColor);
    v.subSpare = rec.FntSubTest.Spare;
    UnpackPortraitSettings(v, int(rec.clWnd), s);
}

// Returns a usable record in every case it handles: a null table, a database error and a missing
// row all leave found false. The table pointer is filled in only together with found, so it also
// stays null when the table was readable but had no such row.
CzRecord LoadCzRecord(db::Table* tblFont, const PortraitSettings& start)
{
    CzRecord r;
    const TDspSettings def = DefaultCzRecord(start);
    r.rec = def;
    if (!tblFont)
        return r;
    try {
        // A table that is already open is used as it stands, and one opened here is left open for
        // the later write.
        if (tblFont->exists() && !tblFont->isOpen())
            tblFont->open();
        r.found = LoadDspRecord(*tblFont, kStatusPosition, def, r.rec);
    } catch (const db::Error&) {
        r.found = false;  // the defaults stay in force and nothing is stored
    }
    if (r.found)
        r.table = tblFont;
    return r;
}

// Without a found record this returns silently, so accepted settings then apply in memory only and
// the caller gets no error.
void WriteCzRecord(CzRecord& r)
{
    if (!r.found || !r.table)
        return;
    // The table is shared with whoever passed it in, so its current row may have changed since
    // loading and is set again before writing.
    r.table->setRecNo(kStatusPosition);
    try {
        WriteDspSettings(*r.table, r.rec);
    } catch (const db::Error&) {
        // Cancels on the table before passing the error on, so the failed write is not left
        // pending; Accept is the place that shows the message.
        r.table->cancel();
        throw;
    }
}

// ---- the dialog -------------------------------------------------------------------------------

TFormOptnCz::TFormOptnCz(PortraitSettings& settings, CzRecord& record, OptnContext context,
                         QWidget* owner)
    : QDialog(owner), s_(settings), record_(record), context_(context)
{
    setObjectName(QStringLiteral("FormOptnCz"));
    setWindowTitle(QStringLiteral("Установки"));

    grpBoxBehav = new QGroupBox(this);
    grpBoxBehav->setObjectName(QStringLiteral("grpBoxBehav"));
    auto* gl = new QGridLayout(grpBoxBehav);
    lblAtr = new QLabel(QStringLiteral(" Поведение портрета после выбора "), grpBoxBehav);
    lblAtr->setObjectName(QStringLiteral("lblAtr"));
    gl->addWidget(lblAtr, 0, 0, 1, 3);
    ImgChm = new QLabel(grpBoxBehav);
    ImgChm->setObjectName(QStringLiteral("ImgChm"));
    ImgChm->setAccessibleName(QStringLiteral("Образец выбора"));
    ImgChm->setFixedSize(kImgWidth, kImgHeight);
    ImgChm->setCursor(Qt::PointingHandCursor);
    ImgChm->setToolTip(QStringLiteral("Щелкните по рамке или по фону, чтобы изменить цвет"));
    // A QLabel has no click signal, so presses on the picture reach SampleClicked through
    // eventFilter.
    ImgChm->installEventFilter(this);
    gl->addWidget(ImgChm, 1, 0, 1, 3);
    const QString behaviours[3] = {QStringLiteral("Выбранный портрет исчезает"),
                                   QStringLiteral("Исчезновение с заполнение пустот"),
                                   QStringLiteral("Выбранный портрет не исчезает")};
    for (int i = 0; i < 3; ++i) {
        CBox[i] = new QCheckBox(behaviours[i], grpBoxBehav);
        CBox[i]->setObjectName(QStringLiteral("CBox%1").arg(i));
        CBox[i]->setAccessibleName(behaviours[i]);
        CBox[i]->setToolTip(behaviours[i]);
        CBox[i]->setAutoFillBackground(true);
        // clicked comes from the user's action and not from setChecked, so filling the boxes from
        // the settings does not count as a choice.
        connect(CBox[i], &QCheckBox::clicked, this, [this, i] { BehaviourClicked(i); });
        gl->addWidget(CBox[i], 2, i);
    }

    CheckBox1 = new QCheckBox(QStringLiteral("Передне-Заднеплановое тестирование"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setAccessibleName(CheckBox1->text());
    // toggled also fires on setChecked, unlike clicked, which is why RefreshOptionControls blocks
    // this box's signals while it sets it.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) { s_.BackgroundOn = on; });
    CheckBox2 = new QCheckBox(QStringLiteral("Показывать перед тестированием"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setAccessibleName(CheckBox2->text());
    // Set before the connection is made, so showing the current value does not write it back.
    CheckBox2->setChecked(s_.ShowOptionsBeforeTest);
    connect(CheckBox2, &QCheckBox::toggled, this,
            [this](bool on) { s_.ShowOptionsBeforeTest = on; });
    CheckBox3 = new QCheckBox(QStringLiteral("Использовать для сетевых тестов"), this);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    // The hidden box still carries a value: Load puts the network mark into it and Accept reads it
    // back, so the mark survives a round trip through the dialog.
    CheckBox3->hide();

    auto* zoomBox = new QGroupBox(QStringLiteral(" Размер  карточки "), this);
    zoomBox->setObjectName(QStringLiteral("grpZoom"));
    auto* zl = new QVBoxLayout(zoomBox);
    CBoxZoom = new QComboBox(zoomBox);
    CBoxZoom->setObjectName(QStringLiteral("CBoxZoom"));
    CBoxZoom->setAccessibleName(QStringLiteral("Размер карточки"));
    // activated is sent only for a choice by the user; clearing and refilling the list in
    // FillCardSizeList therefore leaves CardScale alone.
    connect(CBoxZoom, &QComboBox::activated, this,
            [this](int i) { s_.CardScale = CardScaleOfItem(CBoxZoom->itemText(i)); });
    zl->addWidget(CBoxZoom);

    InstrClrs = new QLabel(this);
    InstrClrs->setObjectName(QStringLiteral("InstrClrs"));
    InstrClrs->setAccessibleName(QStringLiteral("ЦВЕТ ИНСТРУКЦИИ"));
    InstrClrs->setAlignment(Qt::AlignCenter);
    InstrClrs->setFrameShape(QFrame::Panel);
    InstrClrs->setFrameShadow(QFrame::Sunken);
    InstrClrs->setWordWrap(true);
    InstrClrs->setMinimumHeight(96);
    InstrClrs->setCursor(Qt::PointingHandCursor);
    InstrClrs->installEventFilter(this);

    BitBtnDef = makeButton(this, "BitBtnDef", QStringLiteral("Установки по умолчанию"));
    BitBtnExcept = makeButton(this, "BitBtnExcept", QStringLiteral("Принять"));
    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("Ok"));
    btnHelpK = makeButton(this, "btnHelpK", QStringLiteral("Помощь"));
    connect(BitBtnDef, &QPushButton::clicked, this, &TFormOptnCz::SetDefaultSettings);
    connect(BitBtnExcept, &QPushButton::clicked, this, &TFormOptnCz::Accept);
    // Ok gives up the edits: if red was loaded and lime chosen, red is in force again afterwards.
    // The record and its table are not touched. The snapshot covers the background check box as
    // well, so a change there is also undone.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        s_ = snapshot_;
        s_.ShowOptionsBeforeTest = CheckBox2->isChecked();  // not part of the snapshot
        accept();
    });
    connect(btnHelpK, &QPushButton::clicked, this, [] {
        ShowHelpTopic(kStatusPosition, ProgramDir, 16);
        SetCurrentDir(ProgramDir);
    });
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter pressed in the
    // card size or colour list could then trigger one and close the dialog.
    for (QPushButton* b : {BitBtnDef, BitBtnExcept, BitBtn1, btnHelpK})
        b->setAutoDefault(false);

    auto* right = new QVBoxLayout;
    right->addWidget(zoomBox);
    right->addWidget(InstrClrs);
    right->addWidget(CheckBox1);
    right->addWidget(CheckBox2);
    right->addWidget(CheckBox3);
    right->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(grpBoxBehav);
    top->addLayout(right);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtnDef);
    buttons->addStretch();
    buttons->addWidget(btnHelpK);
    buttons->addWidget(BitBtnExcept);
    buttons->addWidget(BitBtn1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);

    // The colour list floats over the dialog next to the place clicked.
    pnlClrs = new QFrame(this);
    // The panel is a child of the dialog but belongs to no layout, so OpenColours can move it
    // freely and showing it does not change the dialog's size.
    pnlClrs->setObjectName(QStringLiteral("pnlClrs"));
    pnlClrs->setFrameShape(QFrame::Box);
    paintWidget(pnlClrs, clSilver);
    auto* pl = new QVBoxLayout(pnlClrs);
    pl->setContentsMargins(2, 2, 2, 2);
    LblClrs = new QLabel(pnlClrs);
    LblClrs->setObjectName(QStringLiteral("LblClrs"));
    LblClrs->setCursor(Qt::PointingHandCursor);
    // The caption doubles as the close button of the panel: eventFilter hides the panel when it is
    // pressed.
    LblClrs->installEventFilter(this);
    pl->addWidget(LblClrs);
    ColorBox1 = new CzColourList(pnlClrs);
    ColorBox1->setObjectName(QStringLiteral("ColorBox1"));
    ColorBox1->setAccessibleName(QStringLiteral("Цвет"));
    // The list reports only a colour; which setting it belongs to is held in target_, set by
    // OpenColours.
    connect(ColorBox1, &CzColourList::colourChosen, this, &TFormOptnCz::ChooseColour);
    pl->addWidget(ColorBox1);
    pnlClrs->adjustSize();
    pnlClrs->hide();
    pnlClrs->installEventFilter(this);

    // The captions stand out on navy.
    for (QLabel* l : {lblAtr, LblClrs}) {
        paintWidget(l, clNavy);
        paintText(l, 0xFFFFFF);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
}

void TFormOptnCz::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog can be shown more than once. Loading again would overwrite the edits made so far
    // and the snapshot with the record's values, so it happens on the first show only.
    if (!loaded_) {
        loaded_ = true;
        Load();
    }
}

// The record wins over what is in memory, so edits kept through the close box last until the
// dialog is opened again. BackgroundOn is the exception, since LoadFromRecord leaves it alone. The
// snapshot has to be taken after loading, because it is what Ok restores.
void TFormOptnCz::Load()
{
    LoadFromRecord(record_.rec, s_);
    CheckBox3->setChecked(s_.NetworkMark);
    snapshot_ = s_;
    // The answer depends on where the dialog was opened: for a record with 30 picks and a begun
    // background part, the box is disabled at the start of the test but enabled from the menu.
    const bool enabled = BackgroundBoxEnabled(context_.atTestStart, context_.newTesting,
                                              context_.recordPicks, s_.BackgroundOn);
    CheckBox1->setEnabled(enabled);
    if (!enabled) {
        // a background testing that has begun cannot be switched off: shown plain
        QFont f = CheckBox1->font();
        f.setBold(false);
        CheckBox1->setFont(f);
        CheckBox1->setAutoFillBackground(false);
    } else {
        QFont f = CheckBox1->font();
        f.setBold(true);
        CheckBox1->setFont(f);
    }
    RefreshOptionControls();
    InstrClrs->setText(QStringLiteral("\nЦВЕТ ИНСТРУКЦИИ \n"
                                      "Щелкните правой кнопкой мыши, чтобы установить цвет фона "
                                      "инструкции\n"
                                      "Щелкните левой кнопкой мыши, чтобы установить цвет шрифта "
                                      "инструкции"));
    // Puts the panel above its sibling widgets, which it overlaps when shown.
    pnlClrs->raise();
    BitBtnExcept->setEnabled(true);
}

// Copies the settings into the controls, never the other way, so it can be called after any bulk
// change of s_; Load and SetDefaultSettings both end up here.
void TFormOptnCz::RefreshOptionControls()
{
    {
        const QSignalBlocker block(CheckBox1);
        CheckBox1->setChecked(s_.BackgroundOn);
    }
    paintWidget(grpBoxBehav, s_.ScreenColor);
    // While this flag is set BehaviourClicked returns at once, so setting the boxes one by one
    // cannot change CardBehaviour halfway.
    settingBoxes_ = true;
    for (int i = 0; i < 3; ++i)
        CBox[i]->setChecked(i == s_.CardBehaviour);
    settingBoxes_ = false;
    DrawSampleFrames();
    FillCardSizeList();
    paintWidget(InstrClrs, s_.InstrBkColor);
    paintText(InstrClrs, s_.InstrTextColor);
}

void TFormOptnCz::FillCardSizeList()
{
    // The qualifier is needed: inside the class the plain name finds this method, which takes no
    // arguments, and hides the free function of the same name.
    const CardSizeList list =
        marvik::FillCardSizeList(s_.ScreenFitFactor, s_.DefaultCardScale, s_.CardScale);
    CBoxZoom->clear();
    CBoxZoom->addItems(list.items);
    CBoxZoom->setCurrentIndex(list.selected);
}

void TFormOptnCz::DrawSampleFrames()
{
    // The illustration: three cards before a choice and the same three after it, on the
    // screen colour; the first card is the antipathetic pick, the other two sympathetic.
    QPixmap pm(kImgWidth, kImgHeight);
    pm.fill(toQColor(s_.ScreenColor));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(14);
    f.setBold(true);
    p.setFont(f);
    // Keeps the captions readable on any screen colour. Lightness runs from 0 to 255, so a mid
    // grey of 128, 128, 128 still gets black text and anything darker gets white.
    const QColor ink = toQColor(s_.ScreenColor).lightness() < 128 ? Qt::white : Qt::black;
    p.setPen(ink);
    // The headings share the full width of 546: the first takes 294 - 20 = 274 pixels and the
    // second the remaining 272.
    p.drawText(QRect(0, 40, kAfterShift - 20, 24), Qt::AlignCenter, QStringLiteral("до выбора"));
    p.drawText(QRect(kAfterShift - 20, 40, kImgWidth - kAfterShift + 20, 24), Qt::AlignCenter,
               QStringLiteral("после выбора"));
    f.setPixelSize(11);
    f.setBold(false);
    p.setFont(f);
    for (int half = 0; half < 2; ++half) {
        const int shift = half * kAfterShift;
        for (int i = 0; i < 3; ++i) {
            const QRect card(QPoint(kSampleLeft[i] + shift, kSampleTop),
                             QPoint(kSampleRight[i] + shift, kSampleBottom));
            p.setPen(QPen(QColor(90, 90, 90), 1));
            p.setBrush(QColor(236, 228, 214));
            // The card is drawn 3 pixels inside its rectangle, leaving room for the coloured frame
            // drawn last along the edge.
            p.drawRect(card.adjusted(3, 3, -3, -3));
            p.setBrush(QColor(250, 250, 250));
            p.drawEllipse(card.center(), 12, 16);
            const bool anti = i == 0;
            p.setBrush(Qt::NoBrush);
            // The frame is 2 pixels thick before the choice and 3 after it, which is the visible
            // difference between the halves.
            p.setPen(QPen(toQColor(anti ? s_.AntipathyColor : s_.SympathyColor), half ? 3 : 2));
            p.drawRect(card);
        }
        p.setPen(ink);
        p.drawText(QRect(shift, kSampleBottom + 6, 128, 16), Qt::AlignCenter,
                   QStringLiteral("антипатия"));
        // Starting at 128 with a width of 128 centres this caption on 192, midway between the
        // outer edges of the two sympathy cards (137 and 247).
        p.drawText(QRect(shift + 128, kSampleBottom + 6, 128, 16), Qt::AlignCenter,
                   QStringLiteral("симпатия"));
    }
    ImgChm->setPixmap(pm);
}

// Makes three check boxes behave like radio buttons. Clicking the box that is already checked
// would clear it; the loop checks it again, so exactly one stays on.
void TFormOptnCz::BehaviourClicked(int digit)
{
    if (settingBoxes_)
        return;
    settingBoxes_ = true;
    for (int i = 0; i < 3; ++i)
        CBox[i]->setChecked(i == digit);
    settingBoxes_ = false;
    s_.CardBehaviour = digit;
}

// Expects topLeft in dialog coordinates. It remembers the target for ChooseColour, preselects the
// colour now in force and leaves the panel open until its caption or border is pressed.
void TFormOptnCz::OpenColours(Target t, const QString& caption, const QPoint& topLeft)
{
    target_ = t;
    LblClrs->setText(caption);
    TColor current = 0;
    switch (t) {
    case Target::Antipathy: current = s_.AntipathyColor; break;
    case Target::Sympathy: current = s_.SympathyColor; break;
    case Target::Screen: current = s_.ScreenColor; break;
    case Target::InstrText: current = s_.InstrTextColor; break;
    case Target::InstrBk: current = s_.InstrBkColor; break;
    case Target::None: break;
    }
    ColorBox1->setColour(current);
    // The caption has just changed and may alter the panel's size, which the limits below rely on.
    pnlClrs->adjustSize();
    // kept inside the dialog, so the list is never cut off
    const int x = std::clamp(topLeft.x(), 0, std::max(0, width() - pnlClrs->width()));
    // The inner max keeps the upper limit from falling below 0, which std::clamp does not allow.
    // In a dialog 400 high with a panel 300 high, a press at 250 opens the panel at 100; a panel
    // taller than the dialog starts at 0.
    const int y = std::clamp(topLeft.y(), 0, std::max(0, height() - pnlClrs->height()));
    pnlClrs->move(x, y);
    pnlClrs->show();
    pnlClrs->raise();
}

// Takes picture pixels and finds the frame group under them in either half. The areas are wider
// than the cards: x from 13 to 127 counts as antipathy and 135 to 248 as sympathy, with the same
// ranges 294 further right, all for y from 93 to 157. A press at (150, 120) is therefore sympathy.
void TFormOptnCz::SampleClicked(int x, int y)
{
    const QPoint origin = ImgChm->mapTo(this, QPoint(0, 0));
    const bool band = y > 92 && y < 158;
    const bool anti = band && ((x > 12 && x < 128) || (x > 306 && x < 422));
    const bool sym = band && ((x > 134 && x < 249) || (x > 428 && x < 543));
    if (anti || sym) {
        // Places the panel 5 pixels left of the group pressed: x = 150 gives 137 - 5 = 132, and x
        // = 440 in the right half gives 137 + 289 = 426. The height of 161 lies just under the
        // cards, which end at 157.
        const int left = origin.x() + (anti ? 13 : 137) + (x > 247 ? 289 : -5);
        OpenColours(anti ? Target::Antipathy : Target::Sympathy,
                    anti ? QStringLiteral("Цвет антипатии Х") : QStringLiteral(" Цвет симпатии X"),
                    QPoint(left, origin.y() + 161));
    } else {
        // Everything outside the two groups, captions included, stands for the screen colour, and
        // the panel opens at the point pressed.
        OpenColours(Target::Screen, QStringLiteral("     Цвет фона    X"),
                    origin + QPoint(x, y));
    }
}

// Any button other than the left one selects the background colour, not just the right one.
void TFormOptnCz::InstrClicked(bool leftButton, const QPoint& at)
{
    if (leftButton)
        OpenColours(Target::InstrText, QStringLiteral("   Цвет шрифта  X"), at);
    else
        OpenColours(Target::InstrBk, QStringLiteral("     Цвет фона    X"), at);
}

// Applies the colour to the live settings and redraws only what shows it. The panel stays open, so
// several colours can be tried in turn.
void TFormOptnCz::ChooseColour(TColor c)
{
    switch (target_) {
    case Target::Antipathy: s_.AntipathyColor = c; DrawSampleFrames(); break;
    case Target::Sympathy: s_.SympathyColor = c; DrawSampleFrames(); break;
    case Target::Screen:
        s_.ScreenColor = c;
        paintWidget(grpBoxBehav, c);
        // The picture is filled with the screen colour and its text colour depends on it, so the
        // group box alone is not enough.
        DrawSampleFrames();
        break;
    case Target::InstrText: s_.InstrTextColor = c; paintText(InstrClrs, c); break;
    case Target::InstrBk: s_.InstrBkColor = c; paintWidget(InstrClrs, c); break;
    case Target::None: break;
    }
}

// Changes the live settings only; the snapshot and the record stay as they were, so Ok can still
// undo this and Accept is needed to store it.
void TFormOptnCz::SetDefaultSettings()
{
    s_.CardScale = s_.DefaultCardScale;
    s_.ScreenColor = clGray;
    s_.SympathyColor = clRed;
    s_.AntipathyColor = clNavy;
    s_.InstrBkColor = clBtnFace;
    s_.InstrTextColor = clBlack;
    s_.CardBehaviour = 0;
    // A disabled box means a background testing has begun, and resetting the flag would switch it
    // off behind the user's back.
    if (CheckBox1->isEnabled())
        s_.BackgroundOn = false;
    RefreshOptionControls();
}

void TFormOptnCz::Accept()
{
    snapshot_ = s_;
    s_.NetworkMark = CheckBox3->isChecked();
    StoreIntoRecord(s_, record_.rec);
    try {
        WriteCzRecord(record_);
    } catch (const db::Error& e) {
        // The dialog stays open after a failed write, so the user can try again or leave another
        // way.
        ui::error(this, e.message());
        return;
    }
    accept();
}

// Serves the widgets that have no click signal of their own. Returning true ends the handling of a
// press; all other events go on to QDialog.
bool TFormOptnCz::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        if (watched == ImgChm) {
            // The label is fixed to the size of the pixmap, so its coordinates are picture pixels
            // and need no conversion.
            SampleClicked(int(m->position().x()), int(m->position().y()));
            return true;
        }
        if (watched == InstrClrs) {
            // The press is relative to the label, while OpenColours positions the panel in the
            // dialog, hence mapTo.
            InstrClicked(m->button() == Qt::LeftButton,
                         InstrClrs->mapTo(this, m->position().toPoint()));
            return true;
        }
        if (watched == LblClrs || watched == pnlClrs) {
            pnlClrs->hide();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

}  // namespace marvik
