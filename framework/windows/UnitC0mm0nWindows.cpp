/*
 * Connects stored settings and help contexts to live Qt windows. The help functions keep
 * HelpOpened in step with what is on screen and change the current directory, which the whole
 * program shares; the font and colour functions turn stored records into a QFont or a palette.
 */
#include "framework/windows/UnitC0mm0nWindows.h"

#include <QKeySequence>
#include <QPalette>
#include <QShortcut>
#include <QWidget>

#include "help/Help.h"
#include "text/ColorsGui.h"

namespace UnitC0mm0n {

// ---- Help and guides ---------------------------------------------------------------------------

void ShowHelpTopic(int index, const QString& dir, int context) {
    SetCurrentDir(dir);
    HelpOpened = help::openHelpFile(nullptr, dir, HelpFileNames[index], context);
}

void InstallContextHelp(QWidget* window, int index, int context) {
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), window);
    f1->setContext(Qt::WindowShortcut);
    // ProgramDir is read when F1 is pressed, not when the shortcut is set up. With window as the
    // context object, the connection ends together with the window.
    QObject::connect(f1, &QShortcut::activated, window, [index, context] {
        ShowHelpTopic(index, ProgramDir, context);
        SetCurrentDir(ProgramDir);
    });
}

void CloseHelpWindows() {
    help::closeHelpWindows();
    HelpOpened = false;
}

void OpenGuidePdf(QWidget* owner, const QString& name) { help::openGuidePdf(owner, BaseDir, name); }

// ---- Fonts and colours ------------------------------------------------------------------------

void ApplyFontSetting(const TFontSetting& rec, QFont& font) {
    font.setFamily(rec.Name);
    // A size of 0 or less keeps the size the font had, since QFont does not accept one.
    if (rec.Size > 0) font.setPointSize(rec.Size);
    // Style is a set of bits; a bit that is off also switches the property off, whatever the font
    // had before.
    font.setBold(rec.Style & fsBold);
    font.setItalic(rec.Style & fsItalic);
    font.setUnderline(rec.Style & fsUnderline);
    font.setStrikeOut(rec.Style & fsStrikeOut);
}

void PaintBackground(QWidget* widget, TColor color) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, ToQColor(color));
    widget->setPalette(p);
    // Without this a child widget would not paint the Window colour of its palette.
    widget->setAutoFillBackground(true);
}

void ApplyFontSetting(const TFontSetting& rec, QWidget* widget) {
    QFont font = widget->font();
    ApplyFontSetting(rec, font);
    widget->setFont(font);
    QPalette pal = widget->palette();
    const QColor c = ToQColor(rec.Color);
    // A colour that does not convert leaves the text colours as they were. The three roles cover
    // labels, edit fields and buttons.
    if (c.isValid()) {
        pal.setColor(QPalette::WindowText, c);
        pal.setColor(QPalette::Text, c);
        pal.setColor(QPalette::ButtonText, c);
    }
    widget->setPalette(pal);
}

QColor ToQColor(TColor color) { return text::fromBgr(color); }

}  // namespace UnitC0mm0n
