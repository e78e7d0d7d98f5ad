/*
 * Converts stored colour numbers for Qt, applies them to widgets, and runs a combo box of named
 * colours that ends in an entry for a free choice. Each colour entry carries its number as item
 * data, which is what selection and lookup go by; the last entry has none and is known by its
 * index. A choice by the user ends in colourChosen, while setColour() from code changes the
 * selection silently.
 */
#include "CzColours.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

#include "text/Colors.h"
#include "text/ColorsGui.h"

namespace marvik {

QColor toQColor(TColor c)
{
    const QColor q = text::fromBgr(c);
    return q.isValid() ? q : QColor(Qt::black);
}

void paintWidget(QWidget* w, TColor background)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, toQColor(background));
    p.setColor(QPalette::Base, toQColor(background));
    w->setPalette(p);
    // Without this a plain child widget lets its parent show through and the new palette
    // background stays unseen.
    w->setAutoFillBackground(true);
}

void paintText(QWidget* w, TColor textColour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, toQColor(textColour));
    p.setColor(QPalette::Text, toQColor(textColour));
    p.setColor(QPalette::ButtonText, toQColor(textColour));
    w->setPalette(p);
}

namespace {
const struct {
    qint64 colour;
    const char16_t* name;
} kColours[] = {
    {text::clBlack, u"Черный"},       {text::clMaroon, u"Бордовый"},
    {text::clGreen, u"Зеленый"},      {text::clOlive, u"Оливковый"},
    {text::clNavy, u"Темно-синий"},   {text::clPurple, u"Фиолетовый"},
    {text::clTeal, u"Морская волна"}, {text::clGray, u"Серый"},
    {text::clSilver, u"Серебристый"}, {text::clRed, u"Красный"},
    {text::clLime, u"Салатовый"},     {text::clYellow, u"Желтый"},
    {text::clBlue, u"Синий"},         {text::clFuchsia, u"Фуксия"},
    {text::clAqua, u"Голубой"},       {text::clWhite, u"Белый"},
    {text::clMoneyGreen, u"Светло-зеленый"}, {text::clSkyBlue, u"Небесный"},
    {text::clCream, u"Кремовый"},     {text::clMedGray, u"Средне-серый"},
    {text::clBtnFace, u"Цвет кнопок"}, {text::clWindow, u"Цвет окна"},
    {text::clWindowText, u"Цвет текста окна"},
};

QIcon swatch(TColor c)
{
    QPixmap pm(16, 12);
    pm.fill(toQColor(c));
    QPainter p(&pm);
    p.setPen(Qt::black);
    // One pixel less each way, because a one pixel outline is drawn beyond the rectangle's width
    // and height: 16 by 12 becomes 15 by 11 and stays inside the picture.
    p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
    return QIcon(pm);
}
}  // namespace

CzColourList::CzColourList(QWidget* parent) : QComboBox(parent)
{
    for (const auto& c : kColours)
        addColour(TColor(c.colour), QString::fromUtf16(c.name));
    addItem(QStringLiteral("Другой..."));
    otherIndex_ = count() - 1;
    chooser = [this](const QColor& c) {
        return QColorDialog::getColor(c, this, QString(), QColorDialog::DontUseNativeDialog);
    };
    // activated comes only from the user, so setCurrentIndex() in setColour() does not lead back
    // into onActivated().
    connect(this, &QComboBox::activated, this, &CzColourList::onActivated);
}

int CzColourList::addColour(TColor c, const QString& name)
{
    // While the constructor fills the list the index is still -1 and entries are appended. Later
    // ones go before the free choice: with 23 colours the first custom one takes index 23 and the
    // free choice moves to 24.
    const int at = otherIndex_ < 0 ? count() : otherIndex_;
    insertItem(at, swatch(c), name, QVariant::fromValue<qint64>(c));
    if (otherIndex_ >= 0)
        ++otherIndex_;
    return at;
}

void CzColourList::setColour(TColor c)
{
    int i = findData(QVariant::fromValue<qint64>(c));
    if (i < 0)
        i = addColour(c, toQColor(c).name());
    current_ = c;
    setCurrentIndex(i);
}

TColor CzColourList::colour() const
{
    return current_;
}

void CzColourList::onActivated(int index)
{
    if (index == otherIndex_) {
        const QColor q = chooser ? chooser(toQColor(current_)) : QColor();
        if (!q.isValid()) {
            // A cancelled dialog, or an empty chooser, puts the selection back on the colour in
            // force; otherwise the free choice entry would stay selected. No signal is sent, as
            // nothing changed.
            setColour(current_);
            return;
        }
        setColour(TColor(text::toBgr(q)));
    } else {
        current_ = TColor(itemData(index).toLongLong());
    }
    emit colourChosen(current_);
}

}  // namespace marvik
