#include "UnitExp.h"

#include "JandorRows.h"
#include "JandorState.h"

namespace jandor {

namespace {

UnitC0mm0n::AnswerScreenSpec jandorScreen(db::Table* tblInit)
{
    UnitC0mm0n::AnswerScreenSpec spec;
    spec.captions = {QStringLiteral("Верно"), QStringLiteral("Неверно")};
    spec.panelNames = {QStringLiteral("PnlYes"), QStringLiteral("PnlNo")};
    spec.heightRatio = 0.35 / 0.65;
    spec.arrowsMove = false;
    spec.loadSettings = [tblInit] { LoadDspSettings(tblInit); };
    return spec;
}

}  // namespace

TFormExp::TFormExp(QWidget* owner, db::Table& items, db::Table* tblInit)
    : AnswerScreen(owner, items, jandorScreen(tblInit),
                   std::span<quint8>(ItemAnswers.data(), kItemCount), TestingMode,
                   AnsweredCount)
{
    PnlYes = panels.value(0);
    PnlNo = panels.value(1);
}

int TFormExp::curAnswer() const
{
    return selectedAnswer() == 0 ? kNoAnswer : selectedAnswer();
}

void TFormExp::done(int result)
{
    if (testing()) AnsweredCount = answeredCount();
    AnswerScreen::done(result);
}

}  // namespace jandor
