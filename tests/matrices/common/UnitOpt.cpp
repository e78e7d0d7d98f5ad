/*
 * Builds one dialog for both forms of the test and carries values between its controls and
 * testing_.cond. fill() copies the conditions in before the window is shown, activate() finishes
 * that at each show event, and apply() writes the controls back and repacks the code. filling_ is
 * raised while the code itself sets controls, so that their signals do not enable BtnApply.
 * testing_ is a reference, so stored values reach the caller's object at once.
 */
#include "UnitOpt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include "framework/core/UnitC0mm0n.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace matrices {

using namespace UnitC0mm0n;

namespace {

// The position of a text is its radio button's id and the value kept in tmLmtIndex, so the order
// must not change. Index 3, the typed limit, is tested for by number below.
const QStringList kLimitChoices{QStringLiteral("Без ограничений"), QStringLiteral("30 минут"),
                                QStringLiteral("40 минут"), QStringLiteral("Время в мин:")};

QCheckBox* check(const QString& text, const QString& name, QWidget* parent) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    c->setAccessibleName(text);
    return c;
}

QScrollBar* bar(int min, int max, const QString& name, QWidget* parent) {
    auto* s = new QScrollBar(Qt::Horizontal, parent);
    s->setObjectName(name);
    s->setRange(min, max);
    s->setPageStep(1);
    s->setMinimumWidth(160);
    return s;
}

// Adding the slider to this grid moves it from its first parent to the new widget, which then owns
// it.
QWidget* barWithCaptions(QScrollBar* s, const QString& title, const QString& low,
                         const QString& high, QWidget* parent) {
    auto* w = new QWidget(parent);
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(new QLabel(title, w), 0, 0, 1, 2, Qt::AlignHCenter);
    g->addWidget(s, 1, 0, 1, 2);
    g->addWidget(new QLabel(low, w), 2, 0, Qt::AlignLeft);
    g->addWidget(new QLabel(high, w), 2, 1, Qt::AlignRight);
    s->setAccessibleName(title);
    return w;
}

}  // namespace

// The controls get ranges here but no values from the conditions. Object names count limits from 1
// and the arrays from 0, so RgTime[0] is named RgTime1.
TformOptn::TformOptn(QWidget* owner, Testing& testing) : QDialog(owner), testing_(testing) {
    const bool sets = testing_.twoSets();
    setObjectName(QStringLiteral("formOptn"));
    setWindowTitle(QStringLiteral("Настройка"));

    auto* frame = new QGroupBox(sets ? QString() : QStringLiteral(" Тестирование "), this);
    auto* main = new QGridLayout(frame);

    // Time limits: one radio group, or one per set.
    QWidget* limitsBox = frame;
    QGridLayout* limitsGrid = main;
    if (sets) {
        auto* g = new QGroupBox(QStringLiteral(" Временные ограничения "), frame);
        limitsGrid = new QGridLayout(g);
        limitsBox = g;
        main->addWidget(g, 0, 0, 1, 2);
    }
    for (int i = 0; i < limits(); ++i) {
        RgTime[i] = new QGroupBox(sets ? (i == 0 ? QStringLiteral(" 1-я серия ")
                                                 : QStringLiteral(" 2-я серия "))
                                       : QStringLiteral(" Временное ограничение "),
                                  limitsBox);
        RgTime[i]->setObjectName(QStringLiteral("RgTime%1").arg(i + 1));
        RgTimeGroup[i] = new QButtonGroup(RgTime[i]);
        auto* v = new QGridLayout(RgTime[i]);
        for (int c = 0; c < 4; ++c) {
            auto* r = new QRadioButton(kLimitChoices[c], RgTime[i]);
            r->setObjectName(QStringLiteral("RbTime%1_%2").arg(i + 1).arg(c));
            // The id is the choice's index, so checkedId() and button() translate directly to and
            // from tmLmtIndex.
            RgTimeGroup[i]->addButton(r, c);
            v->addWidget(r, c, 0);
        }
        EditMin[i] = new QLineEdit(RgTime[i]);
        EditMin[i]->setObjectName(QStringLiteral("EditMin%1").arg(i + 1));
        EditMin[i]->setAccessibleName(QStringLiteral("Время в мин:"));
        EditMin[i]->setMaxLength(3);
        EditMin[i]->setFixedWidth(48);
        v->addWidget(EditMin[i], 3, 1);
        CbTimer[i] = check(sets ? QStringLiteral("Показать таймер") : QStringLiteral("Таймер виден"),
                           QStringLiteral("CbTimer%1").arg(i + 1), limitsBox);
        if (sets) {
            limitsGrid->addWidget(RgTime[i], 0, i);
            limitsGrid->addWidget(CbTimer[i], 1, i);
        }
        connect(RgTimeGroup[i], &QButtonGroup::idClicked, this, &TformOptn::changed);
        // Any change but the window's own filling chooses the typed limit: an on-screen keyboard
        // sets the text through the accessibility interface, without the key presses that
        // textEdited reports.
        connect(EditMin[i], &QLineEdit::textChanged, this, [this, i] {
            if (filling_) return;
            // Checking the button from code does not emit idClicked, so changed() has to be called
            // as well.
            RgTimeGroup[i]->button(3)->setChecked(true);
            changed();
        });
        connect(CbTimer[i], &QCheckBox::toggled, this, &TformOptn::changed);
    }

    CbInstr = check(QStringLiteral("Показывать инструкцию"), QStringLiteral("CbInstr"), frame);
    CbInstrTime = check(QStringLiteral("Учет времени на инструкцию"),
                        QStringLiteral("CbInstrTime"), frame);
    CbJoin = check(QStringLiteral("Склеивать попытки"), QStringLiteral("CbJoin"), frame);
    CbViewTime = check(QStringLiteral("Учет времени просмотра"), QStringLiteral("CbViewTime"),
                       frame);

    auto* anim = new QGroupBox(QStringLiteral(" Анимация "), frame);
    auto* ag = new QGridLayout(anim);
    SpinAnim = new QSpinBox(anim);
    SpinAnim->setObjectName(QStringLiteral("SpinAnim"));
    SpinAnim->setRange(0, 9);
    SpinAnim->setAccessibleName(QStringLiteral("Анимируемых заданий"));
    SpinExpo = new QSpinBox(anim);
    SpinExpo->setObjectName(QStringLiteral("SpinExpo"));
    SpinExpo->setRange(1, 9);
    SpinExpo->setAccessibleName(QStringLiteral("Экспозиция в сек"));
    // The range pairs with speedBase(): 34 - 32 and 32 - 30 both give 2 animation steps at the
    // fast end, while position 1 gives 33 or 31. Change the two together.
    SbSpeed = bar(1, sets ? 32 : 30, QStringLiteral("SbSpeed"), anim);
    // A position is a rate per second, stored as a period of 1000 / position milliseconds; 0 is
    // stored as a period of 0.
    SbFlicker = bar(0, 10, QStringLiteral("SbFlicker"), anim);
    CbSound = check(QStringLiteral("Звук"), QStringLiteral("CbSound"), anim);
    BtnPuzzle = new QPushButton(sets ? QStringLiteral("Загрузить паззл") : QStringLiteral("Пазлл"),
                                anim);
    BtnPuzzle->setObjectName(QStringLiteral("BtnPuzzle"));
    ag->addWidget(new QLabel(QStringLiteral("Анимируемых заданий"), anim), 0, 0);
    ag->addWidget(SpinAnim, 0, 1);
    ag->addWidget(new QLabel(QStringLiteral("Экспозиция в сек"), anim), 1, 0);
    ag->addWidget(SpinExpo, 1, 1);
    ag->addWidget(barWithCaptions(SbSpeed, QStringLiteral("Скорость"), QStringLiteral("медленно"),
                                  QStringLiteral("быстро"), anim),
                  2, 0, 1, 2);
    ag->addWidget(barWithCaptions(SbFlicker, QStringLiteral("Частота мигания"),
                                  sets ? QStringLiteral("медленно") : QStringLiteral("низкая"),
                                  sets ? QStringLiteral("быстро") : QStringLiteral("высокая"), anim),
                  3, 0, 1, 2);
    ag->addWidget(CbSound, 4, 0);
    ag->addWidget(BtnPuzzle, 4, 1);

    LblCode = new QLabel(QStringLiteral("Code"), frame);
    LblCode->setObjectName(QStringLiteral("LblCode"));
    LblCode->setStyleSheet(QStringLiteral("color: white; background: navy; font-weight: bold; "
                                          "padding: 2px;"));

    auto* left = new QVBoxLayout;
    if (!sets) {
        left->addWidget(RgTime[0]);
        left->addWidget(CbTimer[0]);
    }
    left->addWidget(CbInstr);
    left->addWidget(LblCode);
    left->addStretch(1);
    main->addLayout(left, 1, 0);
    main->addWidget(anim, 1, 1);
    auto* rules = new QVBoxLayout;
    rules->addWidget(CbInstrTime);
    rules->addWidget(CbJoin);
    rules->addWidget(CbViewTime);
    main->addLayout(rules, 2, 0, 1, 2);

    BtnHelp = new QPushButton(sets ? QStringLiteral("Справка") : QStringLiteral("Помощь"), this);
    BtnHelp->setObjectName(QStringLiteral("BtnHelp"));
    BtnApply = new QPushButton(QStringLiteral("Принять"), this);
    BtnApply->setObjectName(QStringLiteral("BtnApply"));
    BtnOk = new QPushButton(sets ? QStringLiteral("Ok") : QStringLiteral("Ок"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    // Otherwise Qt could treat one of them as the default button, and Enter in a minutes field
    // would press it.
    for (QPushButton* b : {BtnHelp, BtnApply, BtnOk}) b->setAutoDefault(false);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(BtnHelp);
    buttons->addWidget(BtnApply);
    buttons->addWidget(BtnOk);
    buttons->addStretch(1);

    auto* outer = new QHBoxLayout(this);
    outer->addWidget(frame, 1);
    outer->addLayout(buttons);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    for (QCheckBox* c : {CbInstr, CbInstrTime, CbJoin, CbViewTime, CbSound})
        connect(c, &QCheckBox::toggled, this, &TformOptn::changed);
    connect(SpinAnim, &QSpinBox::valueChanged, this, &TformOptn::changed);
    connect(SpinExpo, &QSpinBox::valueChanged, this, &TformOptn::changed);
    connect(SbSpeed, &QScrollBar::valueChanged, this, &TformOptn::changed);
    connect(SbFlicker, &QScrollBar::valueChanged, this, &TformOptn::changed);
    connect(BtnApply, &QPushButton::clicked, this, &TformOptn::apply);
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnPuzzle, &QPushButton::clicked, this, &TformOptn::choosePuzzle);
    connect(BtnHelp, &QPushButton::clicked, this, [this] {
        ShowHelpTopic(testing_.variant().noTest, ProgramDir, 7);
        SetCurrentDir(ProgramDir);
    });
}

// Besides filling the controls this rewrites the conditions: a typed limit of 0 or less becomes no
// limit. With index 3 and a limit of -1, both turn to 0, the field is cleared and the first radio
// button is checked.
void TformOptn::fill() {
    filling_ = true;
    TestConditions& c = testing_.cond;
    for (int i = 0; i < limits(); ++i) {
        if (c.tmLmtIndex[i] == 3) {
            if (c.tmLmt[i] > 0) {
                EditMin[i]->setText(QString::number(c.tmLmt[i]));
            } else {
                // A stored limit below 0 means none.
                if (!testing_.twoSets()) c.timerVisible[0] = false;
                c.tmLmtIndex[i] = 0;
                c.tmLmt[i] = 0;
                EditMin[i]->clear();
            }
        }
        // Comes after the check above, which in the one-set form may have just switched the timer
        // off.
        CbTimer[i]->setChecked(c.timerVisible[i]);
        RgTimeGroup[i]->button(c.tmLmtIndex[i])->setChecked(true);
    }
    CbInstr->setChecked(c.showInstr);
    CbInstrTime->setChecked(c.instrTimeCounts);
    CbJoin->setChecked(c.joinAttempts);
    CbViewTime->setChecked(c.viewTimeCounts);
    CbSound->setChecked(c.sound);
    // The scale is reversed, because fewer steps mean a faster animation. With one set, 10 steps
    // put the slider at 32 - 10 = 22; Qt clamps values outside the range.
    SbSpeed->setValue(speedBase() - c.animSteps);
    // With one set these two are filled in activate() instead. Whole seconds are shown, so 2500 ms
    // appears as 2, and anything under a second as 1.
    if (testing_.twoSets()) {
        SpinAnim->setValue(c.animItems);
        SpinExpo->setValue(std::max(1, c.exposureMs / 1000));
    }
    filling_ = false;
}

void TformOptn::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    activate();
}

// Completes what fill() left out and locks limits already in use. It ends with BtnApply disabled,
// so a freshly shown window has nothing to apply.
void TformOptn::activate() {
    filling_ = true;
    TestConditions& c = testing_.cond;
    for (int i = 0; i < limits(); ++i) {
        // setAnswered is indexed by set number from 1, the limits from 0. Each set is locked by
        // its own answers, so 5 in the first and none in the second leave the second limit
        // editable.
        const int answered = testing_.twoSets() ? testing_.setAnswered[i + 1]
                                                : testing_.answeredCount;
        // A begun testing keeps the limit it started under.
        const bool free = answered <= 0;
        RgTime[i]->setEnabled(free);
        EditMin[i]->setEnabled(free);
        CbTimer[i]->setEnabled(free);
    }
    // Inverse of the conversion in apply(). Integer division loses nothing for positions 0 to 10:
    // position 3 is stored as 333 ms, and 1000 / 333 is 3 again.
    SbFlicker->setValue(c.flickerMs > 0 ? 1000 / c.flickerMs : 0);
    if (!testing_.twoSets()) {
        SpinAnim->setValue(c.animItems);
        SpinExpo->setValue(std::max(1, c.exposureMs / 1000));
    }
    // The code must be packed before showCode() reads it from optns.
    testing_.packOptns();
    showCode();
    BtnApply->setEnabled(false);
    filling_ = false;
}

void TformOptn::changed() {
    if (!filling_) BtnApply->setEnabled(true);
}

void TformOptn::showCode() {
    LblCode->setText(QStringLiteral("Code %1").arg(QString::number(testing_.optns, 16).toUpper()));
}

// The limit choice of one radio group as (index, minutes); false (with the error shown for
// a bad number) when a custom value is refused.
bool TformOptn::readLimit(int i, bool zeroAllowed, int& index, int& minutes) {
    // checkedId() is -1 when no button is checked, which is taken as no limit.
    index = std::max(0, RgTimeGroup[i]->checkedId());
    // For the fixed choices the stored minutes are passed through as they are, and any text left
    // in the field is not looked at.
    minutes = testing_.cond.tmLmt[i];
    if (index != 3) return true;
    bool ok = false;
    // An empty field or one with letters leaves ok false, so it is refused together with negative
    // numbers such as -5.
    minutes = EditMin[i]->text().trimmed().toInt(&ok);
    if (!ok || minutes < 0) {
        ui::showMessage(this, QStringLiteral("Ошибка ввода.\n\rЗначение должно быть целое >= 0"),
                        ui::Icon::Error);
        EditMin[i]->setFocus();
        return false;
    }
    // Zero is accepted in the one-set form and refused in the two-set form, where the focus moves
    // to the field without a message.
    if (minutes == 0 && !zeroAllowed) {
        EditMin[i]->setFocus();
        return false;
    }
    return true;
}

// Runs in two stages. The settings that need no check are stored first and stay stored even if a
// limit is refused; the limits, the demonstration values and the new code follow once every limit
// was read.
bool TformOptn::apply() {
    TestConditions& c = testing_.cond;
    const int f = SbFlicker->value();
    c.flickerMs = f > 0 ? 1000 / f : 0;
    c.sound = CbSound->isChecked();
    c.showInstr = CbInstr->isChecked();
    c.instrTimeCounts = CbInstrTime->isChecked();
    c.joinAttempts = CbJoin->isChecked();
    c.viewTimeCounts = CbViewTime->isChecked();
    if (!testing_.twoSets()) {
        c.timerVisible[0] = CbTimer[0]->isChecked();
        c.constFlag = true;
    }
    // Every limit is checked before any is taken: a refused value changes no limit.
    std::array<int, 2> index{}, minutes{};
    // If the first set has 20 and the second 0, the second call fails and the first set's limit
    // keeps its old value too.
    for (int i = 0; i < limits(); ++i)
        if (!readLimit(i, !testing_.twoSets(), index[i], minutes[i])) return false;
    for (int i = 0; i < limits(); ++i) {
        c.tmLmtIndex[i] = index[i];
        c.tmLmt[i] = timeLimitMinutes(index[i], minutes[i]);
        // In the two-set form the timer's visibility is taken together with the limit, so a
        // refusal leaves it unchanged.
        if (testing_.twoSets()) c.timerVisible[i] = CbTimer[i]->isChecked();
    }
    c.animItems = SpinAnim->value();
    c.exposureMs = SpinExpo->value() * 1000;
    c.animSteps = speedBase() - SbSpeed->value();
    BtnApply->setEnabled(false);
    testing_.packOptns();
    showCode();
    return true;
}

// Writes straight into the conditions, without waiting for apply() and without enabling BtnApply.
void TformOptn::choosePuzzle() {
    const QString filter =
        testing_.twoSets()
            ? QString()
            : QStringLiteral("Все (*.jpg *.bmp);;Изображения JPEG (*.jpg);;Точечные рисунки (*.bmp)");
    // Cancelling drops the picture chosen before.
    testing_.cond.puzzleFile = ui::askOpenFileName(this, QString(), filter);
}

// Accepting and rejecting both end here, so the single limit goes through timeLimitMinutes() once
// more in either case. The two-set form leaves its limits as they were stored.
void TformOptn::done(int r) {
    if (!testing_.twoSets())
        testing_.cond.tmLmt[0] = timeLimitMinutes(testing_.cond.tmLmtIndex[0], testing_.cond.tmLmt[0]);
    QDialog::done(r);
}

}  // namespace matrices
