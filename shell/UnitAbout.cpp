/*
 * Shows a frameless box with a picture over a text label and closes it on a key press or a click
 * on the picture. Both labels send their mouse events through the dialog's event filter, which
 * either accepts the dialog or switches the label between two texts. showingVersion_ records which
 * text is up and is reset at each showing.
 */
#include "UnitAbout.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "ShellIcons.h"

namespace shell {

TFormAbout::TFormAbout(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FormAbout"));
    setWindowTitle(QStringLiteral("О программе"));
    setAccessibleName(windowTitle());
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("Кварион"));
    Image1->setPixmap(aboutPicture(QSize(420, 220)));
    Image1->installEventFilter(this);
    v->addWidget(Image1);
    Label1 = new QLabel;
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setMargin(10);
    // Room for three text lines plus the margin of 10 above and below, so switching from the
    // two-line version text to the three-line product text does not need a taller label.
    Label1->setMinimumHeight(Label1->fontMetrics().height() * 3 + 20);
    Label1->installEventFilter(this);
    v->addWidget(Label1);
}

QString TFormAbout::versionText() {
    return QStringLiteral("Версия 5.0\nКомплекс программ психологического тестирования");
}

QString TFormAbout::productText() {
    return QStringLiteral("Кварион\nКартотека испытуемых, батареи тестов,\nрезультаты и сетевое тестирование");
}

void TFormAbout::showEvent(QShowEvent* event) {
    showingVersion_ = true;
    Label1->setText(versionText());
    Label1->setAccessibleName(Label1->text());
    QDialog::showEvent(event);
}

void TFormAbout::keyPressEvent(QKeyEvent*) { accept(); }

bool TFormAbout::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == Image1) {
            accept();
            return true;
        }
        if (watched == Label1) {
            showingVersion_ = !showingVersion_;
            Label1->setText(showingVersion_ ? versionText() : productText());
            Label1->setAccessibleName(Label1->text());
            // Returning true ends the click here; other events go on to QDialog.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace shell
