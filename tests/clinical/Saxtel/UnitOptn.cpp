#include "UnitOptn.h"

#include "SaxtelRows.h"
#include "UnitExp.h"

namespace saxtel {

namespace {

UnitC0mm0n::TOptnModel optionsModel() {
    UnitC0mm0n::TOptnModel m;
    m.pressedCaption = QStringLiteral("Выбранная альтернатива ответа");
    m.releasedCaption = QStringLiteral("Свободная альтернатива ответа");
    m.measureCaption = m.releasedCaption;
    m.headingFonts = true;
    m.headingColours = true;
    m.headingCaptions = {QStringLiteral("Выберите наиболее подходящие для Вас ответы"),
                         QStringLiteral("Выберите наиболее неприемлемые для Вас ответы"),
                         QStringLiteral("Название темы")};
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
