/*
 * Asks how norms built from the sample are to be grouped, and in the advanced form for which
 * series. The choice starts from GroupAttr and GroupSpan, shared for the run of the program, and
 * goes back to them only when BtnCreat is pressed, so closing the dialog otherwise leaves them as
 * they were. The series is not kept there: the caller reads it from series().
 */
#include "UnitAtrNorm.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "UnitAddNorm.h"
#include "framework/windows/FormWidgets.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace matrices {

using namespace UnitC0mm0n;

TFormAtrNorm::TFormAtrNorm(QWidget* owner, const QStringList& captions, bool advanced, int series)
    : QDialog(owner) {
    setObjectName(QStringLiteral("FormAtrNorm"));
    setWindowTitle(QStringLiteral("Атрибуты норм"));
    QStringList props{QStringLiteral("Возраст")};
    // value() gives an empty string for a missing caption, so ids 1 to 6 stay tied to the six
    // attributes, with 0 for age.
    for (int k = 0; k < 6; ++k) props << captions.value(k);
    rgProp = makeRadioGroup(this, "rgProp", QStringLiteral(" Использовать признак "), props, 1,
                            rgPropButtons);
    rgDI = makeRadioGroup(this, "rgDI", QStringLiteral(" Нормы "),
                          {QStringLiteral("Дифференциальные"), QStringLiteral("Интегральные")}, 1,
                          rgDIButtons);
    // Clamped because button() returns null for an id outside the group.
    rgPropButtons->button(std::clamp(GroupAttr, 0, 6))->setChecked(true);
    rgDIButtons->button(std::clamp(GroupSpan, 0, 1))->setChecked(true);
    auto* right = new QVBoxLayout;
    right->addWidget(rgDI);
    if (advanced) {
        RGSer = makeRadioGroup(this, "RGSer", QStringLiteral(" Серия "),
                               {QStringLiteral("I-я серия"), QStringLiteral("II-я серия"),
                                QStringLiteral("I+II серии")},
                               1, RGSerButtons);
        // Series count from 1 and button ids from 0: series 3 checks button 2.
        RGSerButtons->button(std::clamp(series, 1, 3) - 1)->setChecked(true);
        right->addWidget(RGSer);
    }
    BtnCreat = makeButton(this, "BtnCreat", QStringLiteral("Создать"));
    btnHelp = makeButton(this, "btnHelp", QStringLiteral("Помощь"));
    right->addStretch(1);
    right->addWidget(BtnCreat);
    right->addWidget(btnHelp);
    auto* root = new QHBoxLayout(this);
    root->addWidget(rgProp, 1);
    root->addLayout(right);
    connect(BtnCreat, &QPushButton::clicked, this, &TFormAtrNorm::BtnCreatClick);
    connect(btnHelp, &QPushButton::clicked, this, [] {
        ShowHelpTopic(ParamNoTest, ProgramDir, 26);
        SetCurrentDir(ProgramDir);
    });
}

int TFormAtrNorm::series() const {
    // Without the series group the answer is 1; checkedId() is -1 when nothing is checked, which
    // also ends as 1.
    return RGSerButtons ? std::max(0, RGSerButtons->checkedId()) + 1 : 1;
}

void TFormAtrNorm::BtnCreatClick() {
    GroupSpan = std::max(0, rgDIButtons->checkedId());
    GroupAttr = std::max(0, rgPropButtons->checkedId());
    accept();
}

}  // namespace matrices
