#pragma once
// Fonts handed to Qt's font dialog.

#include <QFont>

namespace ui {

// The font with the name its family gives the face (a font's own "Italic", say). Given a font
// without it, the font dialog looks the face up by the interface's word for it ("Курсив"),
// finds none among the family's own names and opens on another face, which OK then keeps: an
// italic setting came back bold. Unchanged when the family has no face of that weight and slant.
QFont fontForDialog(const QFont& font);

}  // namespace ui
