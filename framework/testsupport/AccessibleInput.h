#pragma once
// Puts text into a field the way an on-screen keyboard does: through the accessibility
// interface, with no key presses. Qt turns that into a plain text change, so a window that
// listens only for typed edits (textEdited, isModified) misses it.

#include <QString>

class QWidget;

namespace testsupport {

// Replaces the whole text of `field` through its editable-text interface. False (and a test
// failure) when the field offers none.
bool putTextAccessibly(QWidget* field, const QString& text);

}  // namespace testsupport
