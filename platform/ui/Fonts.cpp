/*
 * Looks through a family's styles for the first whose slant and weight both equal the font's and
 * names it on a copy, which keeps the other attributes.
 */
#include "Fonts.h"

#include <QFontDatabase>

namespace ui {

QFont fontForDialog(const QFont& font) {
    const QString family = font.family();
    for (const QString& style : QFontDatabase::styles(family)) {
        if (QFontDatabase::italic(family, style) == font.italic() &&
            QFontDatabase::weight(family, style) == font.weight()) {
            QFont named = font;
            named.setStyleName(style);
            return named;
        }
    }
    return font;
}

}  // namespace ui
