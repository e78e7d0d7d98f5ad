/*
 * Describes the colour test to the shared special scale window. LushSpclScl fills one description
 * object with sizes, captions, colours and callbacks, and the window gets its answers through
 * LushPlaceCodes. Both halves number the sixteen places in a row, choice 1 before choice 2, and
 * use colour + 1 as the answer code.
 */
#include "LushSpclScl.h"

#include "framework/core/UnitC0mm0n.h"
#include "text/Format.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace varnel {

// A blank gives 0 and any other character outside "0" to "7" gives 255. "34251607" starts with the
// codes 4, 5, 3.
std::vector<quint8> LushPlaceCodes(const QByteArray& resp)
{
    ColourResult r;
    r.LoadLushChoices(resp);
    std::vector<quint8> codes(16, 0);
    for (int p = 0; p < 16; ++p) {
        const char c = r.Choice[p / 8].at(p % 8);
        if (c >= '0' && c <= '7')
            codes[p] = quint8(c - '0' + 1);
        else if (c != ' ')
            codes[p] = 255;
    }
    return codes;
}

UnitSpclScl::TSpclSclTest LushSpclScl(const ColourSettings& settings)
{
    using namespace UnitSpclScl;
    TSpclSclTest t;
    t.NoTest = kStatusPosition;
    t.ItemCount = 16;
    t.OptCount = 8;
    // One scale of all sixteen places: the fit counts every place.
    t.SclCount = 1;
    t.KeySlots = 16;
    for (int p = 1; p <= 16; ++p)
        t.Key.push_back(p);
    t.SclAbbr = {QString()};
    t.LoadItemAnswers = LushPlaceCodes;
    for (int c = 0; c < 8; ++c) {
        t.OptCaption << QString::number(c);
        t.OptColor << settings.CardColour[c];
    }
    t.RsltTable = QStringLiteral("LushRslt");
    t.QstnTable.clear();
    t.FullViewCaption.clear();
    t.CorridorCaption = QStringLiteral("Коридор");
    t.CorridorItems = {QStringLiteral("Минимакс"), QStringLiteral("SD"), QStringLiteral("2SD")};
    t.HasGroupMenu = false;
    t.Contrib = ContribMode::None;
    t.HasLegend = false;
    t.AnyCodeAnswers = true;
    t.ItemsPerPage = 16;
    t.ItemAxisTitle = QString(62, QLatin1Char(' ')) + QStringLiteral("п  о  з  и  ц  и  и");
    // Places restart with the second choice: place 9 is labelled 1.
    t.ItemAxisLabel = [](int p) { return QString::number((p - 1) % 8 + 1); };
    t.RefItemsCaption = QStringLiteral("Референтные позиции");
    t.HomogCaption = QStringLiteral("Согласованность");
    // Entries 0 to 7 are the card colours; entry 8 serves as the background here.
    t.PlotColor = settings.CardColour[8];
    t.ItemPanelColor = settings.CardColour[8];
    // The callback holds its own copy of the colours, because it lives on in the returned object
    // after the settings reference may have ended.
    const auto colours = settings.CardColour;
    t.DescribeItem = [colours](int p, int code) {
        ItemCaption c;
        // Codes 0 and 255 name no colour, so the heading stays empty.
        if (code >= 1 && code <= 8) {
            c.heading = QString::number(code - 1);
            c.headingBack = colours[code - 1];
        }
        // Place 12 gives position 4 of choice 2: 11 % 8 + 1 and 11 / 8 + 1.
        c.detail = text::format(QStringLiteral("Позиция %d\r\nВыбор %d"),
                                {(p - 1) % 8 + 1, (p - 1) / 8 + 1});
        return c;
    };
    t.ShowTestingItem = true;
    t.ModalCodesOnClick = true;
    t.ShowHelp = [] {
        UnitC0mm0n::ShowHelpTopic(kStatusPosition, UnitC0mm0n::ProgramDir, 18);
        UnitC0mm0n::SetCurrentDir(UnitC0mm0n::ProgramDir);
    };
    return t;
}

}  // namespace varnel
