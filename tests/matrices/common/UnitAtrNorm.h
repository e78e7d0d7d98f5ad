#pragma once
// The grouping of norms made from the card-index sample: by age or by one subject attribute,
// one group per band or value (differential) or one for all (integral); in the advanced form
// also the series whose score the groups count.

#include <QDialog>
#include <QStringList>

class QButtonGroup;
class QGroupBox;
class QPushButton;

namespace matrices {

class TFormAtrNorm : public QDialog {
    Q_OBJECT
public:
    // captions: the six attribute captions; series: the editor's series (advanced form).
    TFormAtrNorm(QWidget* owner, const QStringList& captions, bool advanced, int series);

    QGroupBox* rgProp = nullptr;
    QButtonGroup* rgPropButtons = nullptr;
    QGroupBox* rgDI = nullptr;
    QButtonGroup* rgDIButtons = nullptr;
    QGroupBox* RGSer = nullptr;  // advanced form only
    QButtonGroup* RGSerButtons = nullptr;
    QPushButton* BtnCreat = nullptr;
    QPushButton* btnHelp = nullptr;

    int series() const;
    void BtnCreatClick();
};

}  // namespace matrices
