/*
 * Replaces a widget's text through Qt's accessibility objects and reports a field that cannot be
 * edited this way as a test failure.
 */
#include "framework/testsupport/AccessibleInput.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleTextInterface>
#include <QWidget>

namespace testsupport {

bool putTextAccessibly(QWidget* field, const QString& text) {
    QAccessibleInterface* iface = field ? QAccessible::queryAccessibleInterface(field) : nullptr;
    QAccessibleEditableTextInterface* editable = iface ? iface->editableTextInterface() : nullptr;
    QAccessibleTextInterface* shown = iface ? iface->textInterface() : nullptr;
    // Both interfaces are needed: one does the writing, the other gives the length that makes the
    // replaced range cover the old text.
    if (!editable || !shown) {
        ADD_FAILURE() << "no editable text through the accessibility interface: "
                      << (field ? field->objectName().toStdString() : std::string("(none)"));
        return false;
    }
    editable->replaceText(0, shown->characterCount(), text);
    return true;
}

}  // namespace testsupport
