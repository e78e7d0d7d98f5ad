#include "UnitOptn.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "SaxtelRows.h"
#include "UnitExp.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace saxtel {

namespace {

UnitC0mm0n::TOptnModel optionsModel() {
    UnitC0mm0n::TOptnModel m;
    m.pressedCaption = QStringLiteral("Выбранная альтернатива ответа");
    m.releasedCaption = QStringLiteral("Свободная альтернатива ответа");
    m.measureCaption = m.releasedCaption;
    m.headingFonts = true;
    m.optionCaption = QStringLiteral("Название тем одним цветом");
    m.optionName = QStringLiteral("allScales");
    m.option = &OneColourTitles;
    return m;
}

}  // namespace

TFormOptn::TFormOptn(QWidget* owner, db::Table* tblInit)
    : UnitC0mm0n::TFormOptn(
          owner, tblInit, [tblInit] { return LoadDspSettings(tblInit); }, optionsModel()) {}

}  // namespace saxtel
