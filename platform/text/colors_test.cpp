/*
 * Checks that colour names, numbers and captions, blue-green-red integers and QColor convert into
 * one another as expected. Tables feed colorByName and colorCaption; fromBgr and toBgr are checked
 * in both directions, with the special values clNone and clDefault. The last test builds a
 * QGuiApplication and changes its palette, because system colours are looked up in the palette in
 * force and are not fixed.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>

#include "text/ColorsGui.h"

using namespace text;

TEST(Colors, NamesAndNumbers) {
    const struct {
        const char* name;
        qint64 value;
    } cases[] = {
        {"clBtnFace", -16777201},  {"clWindow", -16777211}, {"clWindowText", -16777208},
        {"clHighlight", -16777203}, {"clBtnText", -16777198}, {"clWhite", 0xFFFFFF},
        {"clRed", 0x0000FF},        {"clNavy", 0x800000},     {"clTeal", 0x808000},
        {"clYellow", 0x00FFFF},     {"clBlue", 0xFF0000},     {"clNone", 0x1FFFFFFF},
    };
    for (const auto& c : cases) {
        // Starts false, so the check after the call passes only if colorByName sets it.
        bool ok = false;
        EXPECT_EQ(colorByName(QString::fromLatin1(c.name), &ok), c.value) << c.name;
        EXPECT_TRUE(ok);
    }
    bool ok = true;
    EXPECT_EQ(colorByName(QStringLiteral("CLBTNFACE"), &ok), clBtnFace);
    EXPECT_EQ(colorByName(QStringLiteral("$00F0CAA6"), &ok), 0xF0CAA6);
    EXPECT_TRUE(ok);
    EXPECT_EQ(colorByName(QStringLiteral("-16777201"), &ok), clBtnFace);
    // $FF00000F is 4278190095 when read unsigned; less 2^32 it is -16777201, the number clBtnFace
    // has in the table.
    EXPECT_EQ(colorByName(QStringLiteral("$FF00000F"), &ok), clBtnFace);
    EXPECT_EQ(colorByName(QStringLiteral("clPink"), &ok), clBlack);
    EXPECT_FALSE(ok);
    // 205, 220 and 240 are CD, DC and F0 in hexadecimal, and red takes the lowest byte.
    EXPECT_EQ(rgbColor(205, 220, 240), 0xF0DCCD);
}

TEST(Colors, RussianCaptions) {
    const struct {
        const char* name;
        QString caption;
    } cases[] = {
        {"clBlack", QStringLiteral("Черный")},    {"CLFUCHSIA", QStringLiteral("Пурпурный")},
        {"clSilver", QStringLiteral("Серебристый")}, {"clLtGray", QStringLiteral("Светло-серый")},
        {"clBtnFace", QStringLiteral("Поверхность кнопки")}, {"clMenuBar", QStringLiteral("Строка меню")},
        {"clPink", QString()},                    {"$00F0CAA6", QString()},
    };
    for (const auto& c : cases) EXPECT_EQ(colorCaption(QString::fromLatin1(c.name)), c.caption) << c.name;
}

TEST(Colors, BgrToQColorAndBack) {
    EXPECT_EQ(fromBgr(0xF0DCCD), QColor(205, 220, 240));
    EXPECT_EQ(fromBgr(clRed), QColor(255, 0, 0));
    EXPECT_EQ(fromBgr(clNavy), QColor(0, 0, 128));
    EXPECT_EQ(toBgr(QColor(205, 220, 240)), 0xF0DCCD);
    EXPECT_EQ(toBgr(QColor(0, 0, 128, 100)), clNavy);  // alpha ignored
    // Zero alpha decides here: the red, green and blue parts are 0, just as in opaque black.
    EXPECT_EQ(toBgr(QColor(Qt::transparent)), clNone);
    EXPECT_EQ(toBgr(QColor()), clDefault);
    EXPECT_EQ(fromBgr(clNone).alpha(), 0);
    EXPECT_FALSE(fromBgr(clDefault).isValid());
    EXPECT_FALSE(fromBgr(0x7F000000).isValid());
    // 0x123456 becomes QColor(0x56, 0x34, 0x12) and must come back unchanged.
    for (qint64 v : {qint64(0), qint64(0x123456), qint64(0xFFFFFF)}) EXPECT_EQ(toBgr(fromBgr(v)), v);
}

TEST(Colors, SystemColoursFollowThePalette) {
    // QGuiApplication keeps a reference to argc, so the variable must outlive app.
    int argc = 0;
    QGuiApplication app(argc, nullptr);
    QPalette p = QGuiApplication::palette();
    p.setColor(QPalette::Button, QColor(1, 2, 3));
    p.setColor(QPalette::Base, QColor(4, 5, 6));
    p.setColor(QPalette::Text, QColor(7, 8, 9));
    p.setColor(QPalette::Highlight, QColor(10, 11, 12));
    p.setColor(QPalette::ButtonText, QColor(13, 14, 15));
    // p is a copy, so the new colours count only once it is set here.
    QGuiApplication::setPalette(p);
    EXPECT_EQ(fromBgr(clBtnFace), QColor(1, 2, 3));
    EXPECT_EQ(fromBgr(clWindow), QColor(4, 5, 6));
    EXPECT_EQ(fromBgr(clWindowText), QColor(7, 8, 9));
    EXPECT_EQ(fromBgr(clHighlight), QColor(10, 11, 12));
    EXPECT_EQ(fromBgr(clBtnText), QColor(13, 14, 15));
    // The same number read unsigned from a 32-bit field.
    EXPECT_EQ(fromBgr(0xFF00000F), QColor(1, 2, 3));
    EXPECT_FALSE(fromBgr(kSystemColorBase + 25).isValid());
}
