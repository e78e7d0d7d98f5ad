#include "Colors.h"

#include <array>
#include <limits>

namespace text {
namespace {

struct Named {
    const char* name;
    qint64 value;
};

constexpr std::array kNames{
    Named{"clBlack", clBlack},
    Named{"clMaroon", clMaroon},
    Named{"clGreen", clGreen},
    Named{"clOlive", clOlive},
    Named{"clNavy", clNavy},
    Named{"clPurple", clPurple},
    Named{"clTeal", clTeal},
    Named{"clGray", clGray},
    Named{"clSilver", clSilver},
    Named{"clRed", clRed},
    Named{"clLime", clLime},
    Named{"clYellow", clYellow},
    Named{"clBlue", clBlue},
    Named{"clFuchsia", clFuchsia},
    Named{"clAqua", clAqua},
    Named{"clWhite", clWhite},
    Named{"clLtGray", clLtGray},
    Named{"clDkGray", clDkGray},
    Named{"clMoneyGreen", clMoneyGreen},
    Named{"clSkyBlue", clSkyBlue},
    Named{"clCream", clCream},
    Named{"clMedGray", clMedGray},
    Named{"clScrollBar", clScrollBar},
    Named{"clBackground", clBackground},
    Named{"clActiveCaption", clActiveCaption},
    Named{"clInactiveCaption", clInactiveCaption},
    Named{"clMenu", clMenu},
    Named{"clWindow", clWindow},
    Named{"clWindowFrame", clWindowFrame},
    Named{"clMenuText", clMenuText},
    Named{"clWindowText", clWindowText},
    Named{"clCaptionText", clCaptionText},
    Named{"clActiveBorder", clActiveBorder},
    Named{"clInactiveBorder", clInactiveBorder},
    Named{"clAppWorkSpace", clAppWorkSpace},
    Named{"clHighlight", clHighlight},
    Named{"clHighlightText", clHighlightText},
    Named{"clBtnFace", clBtnFace},
    Named{"clBtnShadow", clBtnShadow},
    Named{"clGrayText", clGrayText},
    Named{"clBtnText", clBtnText},
    Named{"clInactiveCaptionText", clInactiveCaptionText},
    Named{"clBtnHighlight", clBtnHighlight},
    Named{"cl3DDkShadow", cl3DDkShadow},
    Named{"cl3DLight", cl3DLight},
    Named{"clInfoText", clInfoText},
    Named{"clInfoBk", clInfoBk},
    Named{"clHotLight", clHotLight},
    Named{"clGradientActiveCaption", clGradientActiveCaption},
    Named{"clGradientInactiveCaption", clGradientInactiveCaption},
    Named{"clMenuHighlight", clMenuHighlight},
    Named{"clMenuBar", clMenuBar},
    Named{"clNone", clNone},
    Named{"clDefault", clDefault},
};

}  // namespace

qint64 colorByName(const QString& name, bool* ok) {
    const QString t = name.trimmed();
    for (const Named& n : kNames) {
        if (t.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) {
            if (ok) *ok = true;
            return n.value;
        }
    }
    bool good = false;
    qint64 value = 0;
    if (t.startsWith(QChar('$')))
        value = t.mid(1).toLongLong(&good, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = t.mid(2).toLongLong(&good, 16);
    else
        value = t.toLongLong(&good, 10);
    if (good && value >= 0 && value <= 0xFFFFFFFFLL) value = normalizeColor(value);
    if (good && (value < std::numeric_limits<qint32>::min() || value > 0xFFFFFFFFLL)) good = false;
    if (ok) *ok = good;
    return good ? value : clBlack;
}

bool isSystemColor(qint64 color) {
    return color < 0 && (static_cast<quint32>(color) & 0xFF000000u) == 0xFF000000u;
}

}  // namespace text
