#pragma once
// The colour list of the portrait test's dialogs: the standard, extended and a few system
// colours with a sample each, and "Другой..." for any colour.

#include <QComboBox>
#include <functional>

#include "CzSettings.h"

class QWidget;

namespace marvik {

QColor toQColor(TColor c);
// Paints a widget's background (and optionally its text) in stored colours.
void paintWidget(QWidget* w, TColor background);
void paintText(QWidget* w, TColor text);

class CzColourList : public QComboBox {
    Q_OBJECT
public:
    explicit CzColourList(QWidget* parent = nullptr);

    // Selects the colour, adding it as a custom entry when the list does not hold it.
    void setColour(TColor c);
    TColor colour() const;
    // Asks for a custom colour; tests replace it.
    std::function<QColor(const QColor&)> chooser;

signals:
    void colourChosen(TColor c);

private:
    void onActivated(int index);
    int addColour(TColor c, const QString& name);
    int otherIndex_ = -1;
    TColor current_ = 0;
};

}  // namespace marvik
