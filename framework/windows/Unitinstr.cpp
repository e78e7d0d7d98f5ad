/*
 * Shows a test's instruction in a maximized dialog that a key press or a click on the text closes.
 * Each show runs FormActivate, which takes the test number, suffix and time limit from shared
 * program variables, builds the file name with InstructionFileName and loads the file as rich or
 * plain text. For timed tests a line with the time limit stands above the text. The same window
 * can therefore be shown again for another test.
 */
#include "framework/windows/Unitinstr.h"

#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>

#include "framework/core/UnitC0mm0n.h"
#include "rtf/Rtf.h"
#include "text/Codepage.h"

namespace UnitC0mm0n {

// noTest indexes InstrPrefixes directly, so it must be a valid entry. For 27 to 29 the prefix is
// the whole base name and suffix is ignored.
QString InstructionFileName(int noTest, const QString& suffix) {
    if (noTest >= 27 && noTest <= 29)
        return u"Instructions/"_qs + InstrPrefixes[noTest] + u".rtf"_qs;
    // The parallel forms share the instruction of their main form.
    const int entry = noTest == 23 ? 11 : noTest == 25 ? 12 : noTest;
    return u"Instructions/"_qs + InstrPrefixes[entry] + u"Instrctn"_qs + suffix + u".rtf"_qs;
}

// 23 and 25 stand here beside 11 and 12, whose instruction files they share.
bool IsTimedTest(int noTest) {
    switch (noTest) {
        case 8:
        case 10:
        case 11:
        case 12:
        case 13:
        case 23:
        case 25:
            return true;
        default:
            return false;
    }
}

// 150 seconds gives 2 мин 30 сек, 120 gives the minutes alone, and 45 gives 0 мин 45 сек. Without
// a limit, seconds is not read.
QString TimeLimitText(bool limited, int seconds) {
    if (!limited) return u"Время выполнения теста неограничено "_qs;
    QString s =
        u"На выполнение теста Вам отводится "_qs + QString::number(seconds / 60) + u" мин  "_qs;
    if (seconds % 60 != 0) s += QString::number(seconds % 60) + u" сек"_qs;
    return s;
}

TFormInstr::TFormInstr(QWidget* owner) : QDialog(owner) {
    setObjectName(u"FormInstr"_qs);
    setWindowTitle(u"Инструкция"_qs);
    setAccessibleName(windowTitle());
    setWindowState(Qt::WindowMaximized);

    Pnl0 = new QFrame(this);
    Pnl0->setObjectName(u"Pnl0"_qs);
    Pnl0Caption = new QLabel(Pnl0);
    Pnl0Caption->setObjectName(u"Pnl0Caption"_qs);
    Pnl0Caption->setAlignment(Qt::AlignCenter);
    Pnl0Caption->hide();
    strTmlmt = new QLabel(Pnl0);
    strTmlmt->setObjectName(u"strTmlmt"_qs);
    strTmlmt->setAlignment(Qt::AlignCenter);
    // Without this the label would not paint the background colour that FormActivate puts in its
    // palette.
    strTmlmt->setAutoFillBackground(true);
    strTmlmt->hide();
    REditS = new QTextEdit(Pnl0);
    REditS->setObjectName(u"REditS"_qs);
    REditS->setAccessibleName(windowTitle());
    REditS->setReadOnly(true);
    REditS->setFrameShape(QFrame::NoFrame);
    // Keeps the focus on Edit1 when the text is clicked.
    REditS->setFocusPolicy(Qt::NoFocus);
    REditS->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* inner = new QVBoxLayout(Pnl0);
    inner->addWidget(strTmlmt);
    inner->addWidget(Pnl0Caption);
    inner->addWidget(REditS, 1);
    Edit1 = new QLineEdit(this);  // takes the focus so that every key reaches the window
    Edit1->setObjectName(u"Edit1"_qs);
    Edit1->setFixedSize(1, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Pnl0, 0, Qt::AlignCenter);

    Edit1->installEventFilter(this);
    REditS->installEventFilter(this);
    // A scroll area's mouse presses arrive at its viewport, so a filter on REditS alone would miss
    // clicks on the text.
    REditS->viewport()->installEventFilter(this);
    strTmlmt->installEventFilter(this);
}

void TFormInstr::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TFormInstr::FormActivate() {
    Edit1->move((width() - Edit1->width()) / 2, (height() - Edit1->height()) / 2);
    SetCurrentDir(BaseDir);
    const QString relative = InstructionFileName(ParamNoTest, InstrSuffix);
    // The name starts with "Instructions/", so a slash is always found; the folder and the file
    // name are split there for matchEntryName.
    const int slash = relative.indexOf(u'/');
    const QString folder = BaseDir + u'/' + relative.left(slash);
    const QString path =
        folder + u'/' + TestCatalog::matchEntryName(folder, relative.mid(slash + 1));
    Pnl0->setMinimumSize(width() * 3 / 4, height() * 3 / 4);

    QFile file(path);
    // Stays empty when the file cannot be opened.
    loadedFile_.clear();
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray data = file.readAll();
        // A rich-text instruction keeps each paragraph's and table's own alignment; plain text
        // is centred.
        if (!rtf::loadRtf(data, REditS->document())) {
            REditS->setPlainText(text::fromCp1251(data));
            // setAlignment acts on the selected paragraphs, so everything is selected first;
            // moving the cursor to the start below drops the selection again.
            REditS->selectAll();
            REditS->setAlignment(Qt::AlignHCenter);
        }
        REditS->moveCursor(QTextCursor::Start);
        REditS->show();
        Pnl0Caption->hide();
        loadedFile_ = path;
        strTmlmt->hide();
        if (IsTimedTest(ParamNoTest)) {
            strTmlmt->setText(TimeLimitText(TimeLimited, TimeLimitSec));
            QPalette pal = strTmlmt->palette();
            pal.setColor(QPalette::Window,
                         TimeLimited ? QColor(Qt::black) : palette().color(QPalette::Window));
            // A limit is shown red on black, no limit green on the window's own colour.
            pal.setColor(QPalette::WindowText, TimeLimited ? Qt::red : Qt::green);
            strTmlmt->setPalette(pal);
            strTmlmt->show();
        }
    } else {
        REditS->hide();
        strTmlmt->hide();
        Pnl0Caption->setText(u"Инструкция не найдена"_qs);
        Pnl0Caption->show();
        Pnl0->setAccessibleName(Pnl0Caption->text());
    }
    Edit1->setFocus();
}

// Replaces QDialog's key handling, so Escape also ends the dialog as accepted.
void TFormInstr::keyPressEvent(QKeyEvent* event) {
    event->accept();
    accept();
}

bool TFormInstr::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        accept();
        return true;
    }
    // Presses on the scroll bar are not caught here, so a long instruction can be scrolled without
    // closing the window.
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == REditS->viewport() || watched == strTmlmt)) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace UnitC0mm0n
