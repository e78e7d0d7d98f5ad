/*
 * Adapts the shared options window to this test screen: it supplies the captions and one extra
 * option, relabels three sample labels and lets a right click on them change their background. The
 * colours live in the shared CurDspSettings, and the labels only mirror them, so showing the
 * window, restoring defaults and choosing a colour each end in paintHeadings.
 */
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

// The loader keeps the tblInit pointer, so the table must stay alive for as long as the window may
// call it.
TFormOptn::TFormOptn(QWidget* owner, db::Table* tblInit)
    : UnitC0mm0n::TFormOptn(
          owner, tblInit, [tblInit] { return LoadDspSettings(tblInit); }, optionsModel()) {
    lblSubTest->setText(QStringLiteral("Выберите наиболее подходящие для Вас ответы"));
    lblComment->setText(QStringLiteral("Выберите наиболее неприемлемые для Вас ответы"));
    lblType->setText(QStringLiteral("Название темы"));
    // Qt runs slots in the order of connection. This one is connected after the base constructor,
    // so it follows any btnDef handler connected there and paints the settings that handler
    // leaves.
    connect(btnDef, &QPushButton::clicked, this, [this] { paintHeadings(); });
}

void TFormOptn::paintHeadings() {
    using UnitC0mm0n::CurDspSettings;
    UnitC0mm0n::PaintBackground(lblSubTest, CurDspSettings.FntSubTest.BkColor);
    UnitC0mm0n::PaintBackground(lblComment, CurDspSettings.FntCom.BkColor);
    UnitC0mm0n::PaintBackground(lblType, CurDspSettings.FntType.BkColor);
}

void TFormOptn::showEvent(QShowEvent* event) {
    // The base class goes first, so the heading backgrounds are painted over whatever it sets up
    // on showing.
    UnitC0mm0n::TFormOptn::showEvent(event);
    paintHeadings();
}

// A right click on a pass line or the topic title chooses its background colour.
bool TFormOptn::eventFilter(QObject* watched, QEvent* event) {
    using UnitC0mm0n::CurDspSettings;
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        // Other widgets give a null pointer, and their clicks go on to the base filter.
        UnitC0mm0n::TFontSetting* font = watched == lblSubTest   ? &CurDspSettings.FntSubTest
                                         : watched == lblComment ? &CurDspSettings.FntCom
                                         : watched == lblType    ? &CurDspSettings.FntType
                                                                 : nullptr;
        if (font) {
            if (UnitC0mm0n::ChooseColour(this, font->BkColor)) BtnOk->setEnabled(true);
            paintHeadings();
            // The press is consumed even when no colour was chosen, so the base filter does not
            // handle it as well.
            return true;
        }
    }
    return UnitC0mm0n::TFormOptn::eventFilter(watched, event);
}

}  // namespace saxtel
