#pragma once
// The about box: a picture and a version label whose text a click switches.

#include <QDialog>

class QLabel;

namespace shell {

class TFormAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFormAbout(QWidget* parent = nullptr);

    static QString versionText();
    static QString productText();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    bool showingVersion_ = true;
};

}  // namespace shell
