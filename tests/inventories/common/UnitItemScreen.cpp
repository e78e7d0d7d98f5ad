/*
 * Prepares the answer screen for the inventories and returns its count to the program. The setup
 * carries a callback that fills the shared display settings, first with defaults and then from the
 * table's record if there is one.
 */
#include "UnitItemScreen.h"

#include "framework/core/UnitC0mm0n.h"
#include "text/Colors.h"

namespace UnitC0mm0n {

AnswerScreenSetup InventoryScreenSetup(db::Table* tblInit, int noTest)
{
    AnswerScreenSetup s;
    s.captions = {QStringLiteral("Верно"), QStringLiteral("Неверно")};
    s.panelNames = {QStringLiteral("PnlYes"), QStringLiteral("PnlNo")};
    s.heightRatio = 0.35 / 0.65;
    s.arrowsMove = false;
    // The table is read when the callback runs, so tblInit must still be valid then.
    s.loadSettings = [tblInit, noTest] { LoadInventoryDspSettings(tblInit, noTest); };
    return s;
}

TItemScreen::TItemScreen(QWidget* owner, db::Table& items, const AnswerScreenSetup& setup,
                         std::span<quint8> answers, int& answeredCount, bool testing)
    : AnswerScreen(owner, items, setup, answers, testing, answeredCount)
{
    // The flow reads the count from the program's state once the screen has closed.
    connect(this, &QDialog::finished, this, [this, &answeredCount] {
        // The reference reaches the caller's own variable, which must live until the dialog
        // finishes. Viewing a stored row leaves that count alone.
        if (this->testing()) answeredCount = this->answeredCount();
    });
}

bool LoadInventoryDspSettings(db::Table* tblInit, int noTest)
{
    using text::clBtnFace, text::clTeal, text::clWhite;
    constexpr int kCyrillic = 204;
    TDspSettings& d = DefDspSettings;
    // Starts from a fresh record so that no field keeps a value from an earlier load.
    d = TDspSettings{};
    d.clWnd = clBtnFace;
    d.clFrm = clBtnFace;
    d.BtnSz = BtnTxtWidth;
    SetFontSetting(QStringLiteral("Arial"), 12, 0, kCyrillic, 0, clBtnFace, 0, d.FntTxt);
    SetFontSetting(QStringLiteral("Arial"), 10, fsBold, kCyrillic, clWhite, clTeal, 0, d.FntPrss);
    SetFontSetting(QStringLiteral("Arial"), 10, 0, kCyrillic, 0, clBtnFace, 0, d.FntFree);
    if (!tblInit) {
        // Without a table the defaults must still become the current settings.
        CurDspSettings = d;
        return false;
    }
    return LoadDspRecord(*tblInit, noTest, d, CurDspSettings);
}

}  // namespace UnitC0mm0n
