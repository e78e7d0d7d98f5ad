/*
 * Edits the global CurDspSettings through clicks on a live model of the test screen. eventFilter
 * turns a press on a model widget into a part number, modelClicked runs a dialog straight on the
 * matching field, and showSettings repaints and re-lays the model from the globals. The settings
 * are loaded on the first show, so the constructor builds widgets without reading them. Edits take
 * effect in memory at once; BtnOkClick is the step that writes them to the table, and closing the
 * window does not undo them.
 */
#include "framework/windows/UnitOptn.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "db/Table.h"
#include "ui/Fonts.h"
#include "framework/windows/FormWidgets.h"
#include "text/ColorsGui.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace UnitC0mm0n {

namespace {

// The least width of the model; layoutModel widens it when the buttons or heading samples need
// more.
constexpr int kModelWidth = 460;
constexpr int kFrameWidth = 320;
constexpr int kFrameHeight = 90;
constexpr int kFrameTop = 16;

QLabel* modelPanel(QWidget* parent, const QString& name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setAccessibleName(text);
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    l->setFrameStyle(QFrame::Panel | QFrame::Raised);
    l->setLineWidth(2);
    return l;
}

}  // namespace

// The longest answer caption measures the buttons.
int TFormOptn::captionWidth(const TFontSetting& f) const {
    // Measured on a plain QFont, so the result depends on the setting alone and not on what a
    // label currently shows.
    QFont font;
    ApplyFontSetting(f, font);
    return QFontMetrics(font).horizontalAdvance(model_.measureCaption);
}

// Works on the setting in place. Accepting the dialog without a change also returns false, because
// the result is compared with a copy taken beforehand.
bool ChooseFontSetting(QWidget* owner, TFontSetting& font) {
    QFont current;
    ApplyFontSetting(font, current);
    QFontDialog dlg(ui::fontForDialog(current), owner);
    dlg.setObjectName(u"FontDialog1"_qs);
    // Qt's own dialog instead of the platform's, so the window on screen is this QFontDialog
    // object on every system.
    dlg.setOption(QFontDialog::DontUseNativeDialog);
    if (dlg.exec() != QDialog::Accepted) return false;
    const QFont f = dlg.currentFont();
    // Style flags add up by OR: a bold, underlined font gives fsBold | fsUnderline, a plain one 0.
    const int style = (f.bold() ? fsBold : 0) | (f.italic() ? fsItalic : 0) |
                      (f.underline() ? fsUnderline : 0) | (f.strikeOut() ? fsStrikeOut : 0);
    // The copy must be taken before SetFontSetting overwrites the font.
    const TFontSetting before = font;
    SetFontSetting(f.family(), f.pointSize(), style, font.Charset, font.Color, font.BkColor,
                   font.Spare, font);
    return !(font == before);
}

bool ChooseColour(QWidget* owner, TColor& colour) {
    QColorDialog dlg(ToQColor(colour), owner);
    dlg.setObjectName(u"ColorDialog1"_qs);
    dlg.setOption(QColorDialog::DontUseNativeDialog);
    if (dlg.exec() != QDialog::Accepted) return false;
    // Compared in the stored colour form, so confirming the colour already set counts as no
    // change.
    const TColor chosen = text::toBgr(dlg.currentColor());
    if (chosen == colour) return false;
    colour = chosen;
    return true;
}

int AnswerPanelHeight(int captionWidth) {
    // For example 65 gives 35, and 100 gives 53.85, rounded to 54.
    return static_cast<int>(std::nearbyint(captionWidth * 0.35 / 0.65));
}

// The table is borrowed: the dialog keeps the bare pointer, never deletes it, and needs it to stay
// valid while open. The model description is copied, but its option pointer still refers to the
// caller's bool.
TFormOptn::TFormOptn(QWidget* owner, db::Table* tblInit, std::function<bool()> loadSettings,
                     const TOptnModel& model)
    : QDialog(owner), tblInit_(tblInit), load_(std::move(loadSettings)), model_(model) {
    setObjectName(u"FormOptn"_qs);
    setWindowTitle(u"Настройка"_qs);
    setAccessibleName(windowTitle());

    Pnl0 = new QWidget(this);
    Pnl0->setObjectName(u"Pnl0"_qs);
    Pnl0->setAccessibleName(u"Окно теста"_qs);
    Pnl0->setAutoFillBackground(true);
    Pnl0->setFixedWidth(kModelWidth);
    PQstn = modelPanel(Pnl0, u"PQstn"_qs, u"Текст вопроса"_qs);
    PnlPress = modelPanel(Pnl0, u"PnlPress"_qs, model_.pressedCaption);
    PnlPress->setFrameShadow(QFrame::Sunken);
    PnlFree = modelPanel(Pnl0, u"PnlFree"_qs, model_.releasedCaption);
    // Plain widgets and labels have no clicked signal, so their mouse presses are caught by the
    // dialog's event filter.
    for (QWidget* w : {Pnl0, static_cast<QWidget*>(PQstn), static_cast<QWidget*>(PnlPress),
                       static_cast<QWidget*>(PnlFree)})
        w->installEventFilter(this);
    // PnlTest serves two purposes. The look tester wins: with lookTester set, thirdCaption is not
    // used. With neither, PnlTest stays null and later code must check for it.
    if (model_.lookTester) {
        PnlTest = modelPanel(Pnl0, u"PnlTest"_qs, u"Тест"_qs);
        PnlTest->setToolTip(u"Щелкните по кнопке для теста"_qs);
        PnlPress->setToolTip(u"Вид нажатой кнопки"_qs);
        PnlFree->setToolTip(u"Вид кнопки, когда она отпущена"_qs);
        PnlTest->installEventFilter(this);
    } else if (!model_.thirdCaption.isEmpty()) {
        PnlTest = modelPanel(Pnl0, u"PnlTest"_qs, model_.thirdCaption);
        PnlTest->installEventFilter(this);
    }

    if (model_.headingFonts) {
        auto sample = [this](const char* name, const QString& text, const QString& hint) {
            auto* l = new QLabel(text, Pnl0);
            l->setObjectName(QString::fromLatin1(name));
            l->setToolTip(hint);
            l->setAccessibleName(hint);
            l->setAlignment(Qt::AlignCenter);
            l->installEventFilter(this);
            return l;
        };
        lblSubTest = sample("lblSubTest", u"Деятельность"_qs, u"Название субтеста"_qs);
        lblComment = sample("lblComment", u"Дважды щелкните по кнопке \"Да\"..."_qs,
                            u"Текст комментария"_qs);
        lblType = sample("lblType", u"Реальный тип"_qs, u"Тип проф предпочтений"_qs);
    } else if (!model_.commentCaption.isEmpty()) {
        lblComment = new QLabel(model_.commentCaption, Pnl0);
        lblComment->setObjectName(u"lblComment"_qs);
        lblComment->setAccessibleName(model_.commentCaption);
        lblComment->setAlignment(Qt::AlignCenter);
        lblComment->installEventFilter(this);
    }

    auto* hint = new QLabel(
        u"Щелчок правой кнопкой мыши - выбор цвета, левой - выбор шрифта"_qs, this);
    hint->setWordWrap(true);

    btnDef = makeButton(this, "btnDef", u"По умолчанию"_qs);
    BtnOk = makeButton(this, "BtnOk", u"Принять"_qs);
    btnClose = makeButton(this, "btnClose", model_.closeCaption);
    btnHelp = makeButton(this, "btnHelp", u"Помощь"_qs);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnDef, BtnOk, btnClose, btnHelp}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Pnl0);
    layout->addWidget(hint);
    if (model_.option) {
        cBoxOption = new QCheckBox(model_.optionCaption, this);
        cBoxOption->setObjectName(model_.optionName);
        layout->addWidget(cBoxOption);
        // The option alone is a change worth taking over.
        connect(cBoxOption, &QCheckBox::toggled, this, [this] { BtnOk->setEnabled(true); });
    }
    layout->addLayout(buttons);
    // The window follows its size hint, so it grows and shrinks with the model when a font
    // changes, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnDef, &QPushButton::clicked, this, &TFormOptn::btnDefClick);
    connect(BtnOk, &QPushButton::clicked, this, &TFormOptn::BtnOkClick);
    // Closing is an accept, not a cancel: choices made so far stay in CurDspSettings even if they
    // were never stored.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnHelp, &QPushButton::clicked, this, [] {
        ShowHelpTopic(ParamNoTest, ProgramDir, 4);
        SetCurrentDir(ProgramDir);
    });
}

void TFormOptn::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Loading happens once. A second show would otherwise replace the user's edits with the stored
    // settings.
    if (activated_) return;
    activated_ = true;
    // Without a loader the record counts as not found, which sends BtnOkClick down its unstored
    // paths.
    DspRowFound = load_ ? load_() : false;
    showSettings();
    if (cBoxOption) cBoxOption->setChecked(*model_.option);
    // Must come after setChecked: ticking the box fires toggled, which enables BtnOk although the
    // user has changed nothing.
    BtnOk->setEnabled(false);
    // The model takes its size only now, after the window was placed for its first size: once
    // laid out it goes over the middle of its owner, whole on the screen.
    QTimer::singleShot(0, this, [this] {
        QScreen* sc = screen();
        if (!sc) return;
        const QRect avail = sc->availableGeometry();
        QRect r = frameGeometry();
        r.moveCenter(parentWidget() ? parentWidget()->window()->frameGeometry().center()
                                    : avail.center());
        // std::clamp needs its lower bound not above the upper one, hence the max. With a screen
        // from 0 to 1919 and a window 600 wide, a left edge of 1500 comes back to 1319; a window
        // wider than the screen is pinned to the left edge.
        r.moveLeft(
            std::clamp(r.left(), avail.left(), std::max(avail.left(), avail.right() - r.width())));
        r.moveTop(
            std::clamp(r.top(), avail.top(), std::max(avail.top(), avail.bottom() - r.height())));
        move(r.topLeft());
    });
}

// Brings the whole model in line with CurDspSettings. Call it after every change to the settings
// or to OptnTestReleased.
void TFormOptn::showSettings() {
    const TDspSettings& s = CurDspSettings;
    PaintBackground(Pnl0, s.clWnd);
    PaintBackground(PQstn, s.clFrm);
    ApplyFontSetting(s.FntTxt, PQstn);
    ApplyFontSetting(s.FntPrss, PnlPress);
    PaintBackground(PnlPress, s.FntPrss.BkColor);
    for (QLabel* released : {PnlFree, PnlTest}) {
        if (!released) continue;
        // The look tester shows whichever look it stands for now.
        const bool pressed = model_.lookTester && released == PnlTest && !OptnTestReleased;
        const TFontSetting& f = pressed ? s.FntPrss : s.FntFree;
        ApplyFontSetting(f, released);
        PaintBackground(released, f.BkColor);
        released->setFrameShadow(pressed ? QFrame::Sunken : QFrame::Raised);
    }
    if (lblSubTest) ApplyFontSetting(s.FntSubTest, lblSubTest);
    if (lblComment) ApplyFontSetting(s.FntCom, lblComment);
    if (lblType) ApplyFontSetting(s.FntType, lblType);
    // Last, because the heading heights are taken from size hints that depend on the fonts just
    // applied.
    layoutModel();
}

void TFormOptn::layoutModel() {
    // The wider of the two looks sizes both buttons, so they match whatever their fonts.
    // BtnTxtWidth carries this width on to BtnOkClick and done, which put it into BtnSz.
    const int w = std::max(captionWidth(CurDspSettings.FntPrss), captionWidth(CurDspSettings.FntFree));
    BtnTxtWidth = w;
    const int h = static_cast<int>(std::nearbyint(w * model_.heightRatio));
    // The heading samples above the item frame, each one line of its font.
    int frameTop = kFrameTop;
    QList<QLabel*> heading;
    for (QLabel* l : {lblSubTest, lblComment, lblType})
        if (l) heading << l;
    if (!heading.isEmpty()) {
        // Each sample takes its height plus 4. Three samples 20 high move the frame from 16 to 16
        // + 3 * 24 + 4 = 92, while placeHeading puts them at 8, 32 and 56.
        for (QLabel* l : heading) {
            l->adjustSize();
            frameTop += l->sizeHint().height() + 4;
        }
        frameTop += 4;
    }
    // Kept separate from the height sum because the samples span the model's width, which is known
    // only further down.
    const auto placeHeading = [&](int modelWidth) {
        int y = kFrameTop / 2;
        for (QLabel* l : heading) {
            const int lh = l->sizeHint().height();
            l->setGeometry(0, y, modelWidth, lh);
            y += lh + 4;
        }
    };
    // The answers stand h below the frame. Without headings and with h = 35 they start at 16 + 90
    // + 35 = 141, and the panel is 141 + 35 + 16 = 192 high.
    const int answersTop = frameTop + kFrameHeight + h;
    Pnl0->setFixedHeight(answersTop + h + 16);
    if (model_.lookTester) {
        // The tester keeps its width in the middle; the two looks stand 8 pixels off its sides.
        constexpr int kTestWidth = 65, kGap = 8;
        // With w = 65 and h = 35 this needs 351, so the minimum of 460 holds. The tester then
        // starts at 197, the pressed look at 89 and the released one at 270.
        int modelWidth = std::max(kModelWidth, 2 * (w + h + kGap) + kTestWidth + 2 * h);
        for (QLabel* l : heading) modelWidth = std::max(modelWidth, l->sizeHint().width() + 16);
        Pnl0->setFixedWidth(modelWidth);
        placeHeading(modelWidth);
        PQstn->setGeometry((modelWidth - kFrameWidth) / 2, frameTop, kFrameWidth, kFrameHeight);
        const int testLeft = (modelWidth - kTestWidth) / 2;
        PnlTest->setGeometry(testLeft, answersTop, kTestWidth, h);
        PnlPress->setGeometry(testLeft - (w + h) - kGap, answersTop, w + h, h);
        PnlFree->setGeometry(testLeft + kTestWidth + kGap, answersTop, w + h, h);
        return;
    }
    // n buttons with gaps of h between them.
    QList<QLabel*> buttons{PnlPress, PnlFree};
    if (PnlTest) buttons << PnlTest;
    const int n = int(buttons.size());
    const int width = model_.panelWidth ? model_.panelWidth(w, h) : w + h;
    // Room for n buttons, the gaps between them and a margin of h on both sides. Three buttons of
    // 100 with h = 35 need 440, so 460 holds; they start at 45, 180 and 315.
    int modelWidth = std::max(kModelWidth, n * width + (n + 1) * h);
    for (QLabel* l : heading) modelWidth = std::max(modelWidth, l->sizeHint().width() + 16);
    Pnl0->setFixedWidth(modelWidth);
    placeHeading(modelWidth);
    PQstn->setGeometry((modelWidth - kFrameWidth) / 2, frameTop, kFrameWidth, kFrameHeight);
    const int left = (modelWidth - n * width - (n - 1) * h) / 2;
    for (int i = 0; i < n; ++i) buttons[i]->setGeometry(left + i * (width + h), answersTop, width, h);
}

bool TFormOptn::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const auto button = static_cast<QMouseEvent*>(event)->button();
        // Tested before the part numbers, since PnlTest would otherwise count as a released answer
        // button.
        if (model_.lookTester && watched == PnlTest) {
            testClicked();
            return true;
        }
        // A third answer button shares part 3 with PnlFree, so both edit FntFree.
        int part = watched == Pnl0 ? 0 : watched == PQstn ? 1 : watched == PnlPress ? 2
                   : watched == PnlFree || (PnlTest && watched == PnlTest) ? 3
                                                                           : -1;
        // Samples that were not created are null; the check on watched keeps a null object from
        // matching one of them.
        if (part < 0 && watched)
            part = watched == lblSubTest ? 4 : watched == lblComment ? 5 : watched == lblType ? 6 : -1;
        if (part >= 0) {
            modelClicked(part, button);
            // Consuming the press keeps it from passing on to Pnl0, where it would count as a
            // click on the window background.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormOptn::modelClicked(int part, Qt::MouseButton button) {
    TDspSettings& s = CurDspSettings;
    // Pointers into the global settings, so the dialogs change them directly. The colour pointer
    // has a meaning for parts 0 to 3 only, and part 0 has no font.
    TColor* colour = part == 0 ? &s.clWnd
                     : part == 1 ? &s.clFrm
                     : part == 2 ? &s.FntPrss.BkColor
                                 : &s.FntFree.BkColor;
    TFontSetting* font = part == 1 ? &s.FntTxt : part == 2 ? &s.FntPrss : part == 3 ? &s.FntFree
                         : part == 4 ? &s.FntSubTest : part == 5 ? &s.FntCom : part == 6 ? &s.FntType
                                                                                    : nullptr;
    BtnOk->setEnabled(true);
    if (part >= 4) {
        // A heading sample has no colour of its own to choose.
        ChooseFontSetting(this, *font);
    } else if (part == 0 || button == Qt::RightButton) {
        ChooseColour(this, *colour);
    } else if (font) {
        ChooseFontSetting(this, *font);
    }
    showSettings();
}

void TFormOptn::testClicked() {
    OptnTestReleased = !OptnTestReleased;
    showSettings();
}

void TFormOptn::btnDefClick() {
    // Replaces every field in memory, unsaved edits included; the table keeps its record until
    // BtnOkClick.
    CurDspSettings = DefDspSettings;
    showSettings();
    BtnOk->setEnabled(true);
}

void TFormOptn::BtnOkClick() {
    CurDspSettings.FntTxt.Spare = CurDspSettings.FntPrss.Spare = CurDspSettings.FntFree.Spare = 0;
    // The width comes from the last layoutModel, so it matches the fonts being stored.
    CurDspSettings.BtnSz = BtnTxtWidth;
    // The option lives only while the program runs: it applies whether or not the look is stored.
    if (cBoxOption) *model_.option = cBoxOption->isChecked();
    // Must precede the next test, which has the same condition without keepUnstored and would show
    // the warning instead.
    if ((!DspRowFound || !tblInit_) && model_.keepUnstored) {
        UnstoredDspSettings = CurDspSettings;
        BtnOk->setEnabled(false);
        return;
    }
    if (!DspRowFound || !tblInit_) {
        // The choice would only last until the settings are read again: say so.
        ui::showMessage(this,
                        u"Настройки не сохранены: в таблице tblInit.DB нет записи этого теста. "
                        u"Они действуют только до следующего тестирования."_qs,
                        ui::Icon::Warning);
        return;
    }
    try {
        WriteDspSettings(*tblInit_, CurDspSettings);
        // Reached only if the write did not throw. After an error the button stays enabled, so the
        // user can try again.
        BtnOk->setEnabled(false);
    } catch (const db::Error& e) {
        tblInit_->cancel();
        ui::error(this, e.message());
    }
}

// Accepting, Escape and the window's close button all end here, so BtnSz in memory fits the
// current fonts even when nothing was stored.
void TFormOptn::done(int result) {
    CurDspSettings.BtnSz = BtnTxtWidth;
    QDialog::done(result);
}

}  // namespace UnitC0mm0n
