/*
 * Draws a miniature of the test screen, lets the user recolour it by clicking, and stores the
 * result. One array of ten numbers runs through everything: 0-3 are text colours, 4 the
 * background, 5-8 the fills that pair with 0-3, and 9 the items per page. A click on the sample
 * becomes an index into it, and setElement() puts the chosen colour straight into the caller's
 * array, which therefore has to outlive the dialog. The database is written only by save(),
 * through StoreScreenSettings().
 */
#include "UnitOptn.h"

#include <QColorDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "PtsdDefs.h"
#include "UnitExp1.h"
#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitC0mm0nWindows.h"
#include "ui/Messages.h"

namespace sorbek {

namespace {

// Red goes into the lowest byte, then green, then blue: (255, 128, 0) gives 255 + 256 * 128 =
// 33023. QColor::rgb() holds red and blue the other way round and cannot replace it.
qint32 stored(const QColor& c) { return qint32(c.red() + 256 * c.green() + 65536 * c.blue()); }

// Joins four neighbouring entries, as in "|1|2|3|4|": from 0 takes the text colours, from 5 the
// fills. Above 6 the loop would leave the array.
QString bar(const std::array<qint32, 10>& s, int from) {
    QString t = QStringLiteral("|");
    for (int i = from; i < from + 4; ++i) t += QString::number(s[i]) + u'|';
    return t;
}

}  // namespace

// The drawn sample: rows of an item band and three option buttons.
class SettingsSample : public QWidget {
  public:
    SettingsSample(QWidget* parent, std::array<qint32, 10>& s, std::function<void(int, bool)> pick)
        : QWidget(parent), s_(s), pick_(std::move(pick)) {
        setMinimumSize(520, 280);
        setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
    }
    int rows = 1;

  protected:
    int buttonWidth() const { return fontMetrics().horizontalAdvance(QStringLiteral("Пассивная кнопка")) + 16; }
    // Centres a block of 64 pixels per row, less the 16 of gap after the last: two rows are 112
    // high and start at 84 in a height of 280.
    int y0() const { return (height() - 64 * rows + 16) / 2; }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), ScreenColour(s_[4]));
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        const int w = buttonWidth();
        for (int i = 0; i < rows; ++i) {
            const int y = y0() + 64 * i;
            const QRect band(1, y, width() - 2, 20);
            p.fillRect(band, ScreenColour(s_[i == 0 ? 5 : 6]));
            p.setPen(ScreenColour(s_[i == 0 ? 0 : 1]));
            p.drawText(band, Qt::AlignCenter, i == 0 ? QStringLiteral("Активное задание") : QStringLiteral("Пассивное задание"));
            for (int b = 0; b < 3; ++b) {
                const QRect r(8 + b * (w + 8), y + 28, w, 20);
                const bool active = i == 0 && b == 0;
                p.fillRect(r, ScreenColour(s_[active ? 7 : 8]));
                p.setPen(ScreenColour(s_[active ? 2 : 3]));
                p.drawText(r, Qt::AlignCenter, active ? QStringLiteral("Активная кнопка") : QStringLiteral("Пассивная кнопка"));
            }
        }
    }
    // Repeats the geometry of paintEvent(), so the two must change together. Only the first two
    // bands and the first row's buttons have parts of their own; elsewhere a click means 4, the
    // background. With w = 120 the buttons start at 8, 136 and 264, so x = 150 at d = 30 gives 3,
    // a passive button.
    void mouseReleaseEvent(QMouseEvent* e) override {
        const int d = int(e->position().y()) - y0();
        const int x = int(e->position().x());
        const int w = buttonWidth();
        int part = 4;
        if (d > 0 && d < 20)
            part = 0;
        else if (d > 28 && d < 48)
            part = x > 8 && x < 8 + w ? 2 : ((x > 16 + w && x < 16 + 2 * w) || (x > 24 + 2 * w && x < 24 + 3 * w)) ? 3 : 4;
        else if (d > 64 && d < 84)
            part = 1;
        pick_(part, e->button() == Qt::RightButton);
    }

  private:
    std::array<qint32, 10>& s_;
    std::function<void(int, bool)> pick_;
};

void StoreScreenSettings(const db::DatabasePtr& database, int noExp, int noTest,
                         const std::array<qint32, 10>& settings) {
    db::Table optn(database, QStringLiteral("ptsdOptn.db"));
    db::Table init(database, QStringLiteral("tblInit.DB"));
    optn.open();
    database->beginTransaction();
    try {
        // Thrown inside the try, so a missing record takes the same rollback path as a failed
        // write.
        if (!optn.locate(QStringLiteral("NoRec"), ptsd::optnRecordNo(noExp)))
            throw db::Error(QStringLiteral("Запись настроек теста не найдена."));
        // The field holds more than the screen settings: it is decoded, changed in one member and
        // encoded again, which keeps the rest.
        ptsd::OptnRecord rec = ptsd::OptnRecord::fromBytes(optn.asBytes(QStringLiteral("SclScrVal")));
        rec.screenSettings = settings;
        optn.edit();
        optn.setBytes(QStringLiteral("SclScrVal"), rec.toBytes());
        UnitC0mm0n::PostOrCancel(optn);
        if (init.exists()) {
            init.open();
            // This record is found by its position. When the table is absent or too short, the
            // options record is committed alone.
            if (init.recordCount() >= noTest) {
                init.setRecNo(noTest);
                init.edit();
                init.setValue(QStringLiteral("ClWnd"), settings[4]);
                init.setValue(QStringLiteral("ClFrm"), settings[9]);
                init.setValue(QStringLiteral("FntPrss"), bar(settings, 0));
                init.setValue(QStringLiteral("FntFree"), bar(settings, 5));
                UnitC0mm0n::PostOrCancel(init);
            }
        }
        database->commit();
    } catch (const db::Error&) {
        database->rollback();
        throw;
    }
}

TFormOptn::TFormOptn(QWidget* owner, const db::DatabasePtr& database, int noExp, int noTest,
                     std::array<qint32, 10>& settings)
    : QDialog(owner), database_(database), noExp_(noExp), noTest_(noTest), set_(settings) {
    setObjectName(QStringLiteral("FormOptn"));
    setWindowTitle(QStringLiteral("Настройки"));
    auto* v = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Щелкните по контроллеру левой кнопкой, чтобы установить цвет "
                                       "текста, и правой - чтобы установить цвет фона"),
                        this);
    Label1->setWordWrap(true);
    Label2 = new QLabel(ptsd::instrument(noExp).shortName, this);
    Label2->setAlignment(Qt::AlignCenter);
    PaintBox1 = new SettingsSample(this, set_, [this](int part, bool right) {
        // The right button turns a text colour into its fill, five places on: part 2 gives 7. The
        // background has no text, so both buttons edit 4.
        const int element = part == 4 ? 4 : right ? part + 5 : part;
        const QColor c = QColorDialog::getColor(ScreenColour(set_[element]), this);
        if (c.isValid()) setElement(element, stored(c));
    });
    PaintBox1->rows = set_[9];
    auto* spinBox = new QGroupBox(QStringLiteral("    Число заданий на  странице"), this);
    auto* sl = new QHBoxLayout(spinBox);
    SpinEdit1 = new QSpinBox(spinBox);
    SpinEdit1->setRange(1, ptsd::instrument(noExp).page);
    // Set before valueChanged is connected, so filling the box does not count as a change.
    SpinEdit1->setValue(std::clamp<int>(set_[9], 1, ptsd::instrument(noExp).page));
    SpinEdit1->setAccessibleName(QStringLiteral("Число заданий на странице"));
    sl->addWidget(SpinEdit1);
    sl->addStretch(1);
    auto* buttons = new QHBoxLayout;
    btnInit = new QPushButton(QStringLiteral("По умолчанию"), this);
    btnSave = new QPushButton(QStringLiteral("Сохранить"), this);
    btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
    btnOk = new QPushButton(QStringLiteral("Закрыть"), this);
    for (QPushButton* b : {btnInit, btnSave, btnHelp, btnOk}) buttons->addWidget(b);
    v->addWidget(Label1);
    v->addWidget(Label2);
    v->addWidget(PaintBox1, 1);
    v->addWidget(spinBox);
    v->addLayout(buttons);
    btnSave->setEnabled(false);

    // The new count reaches only the sample here; set_[9] gets it in save(). Colours are in set_
    // as soon as they are chosen.
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this](int n) {
        PaintBox1->rows = n;
        PaintBox1->update();
        btnSave->setEnabled(true);
    });
    connect(btnInit, &QPushButton::clicked, this, [this] {
        set_ = ptsd::DefaultScreenSettings(noExp_);
        // setValue() emits nothing when the count is already the default, so the repaint and the
        // enabled button are repeated below for the colours.
        SpinEdit1->setValue(set_[9]);
        PaintBox1->rows = set_[9];
        PaintBox1->update();
        btnSave->setEnabled(true);
    });
    connect(btnSave, &QPushButton::clicked, this, &TFormOptn::save);
    // Closing neither writes nor undoes: colours chosen but not saved stay in the caller's array.
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnHelp, &QPushButton::clicked, this, [this] {
        UnitC0mm0n::ShowHelpTopic(noTest_, UnitC0mm0n::ProgramDir, 19);
        UnitC0mm0n::SetCurrentDir(UnitC0mm0n::ProgramDir);
    });
}

void TFormOptn::setElement(int element, qint32 c) {
    set_[element] = c;
    PaintBox1->update();
    btnSave->setEnabled(true);
}

void TFormOptn::save() {
    // A copy, so that a failed write leaves the page count in force as it was, with btnSave still
    // enabled for another try.
    std::array<qint32, 10> s = set_;
    s[9] = SpinEdit1->value();
    try {
        StoreScreenSettings(database_, noExp_, noTest_, s);
    } catch (const db::Error&) {
        ui::showMessage(this, QStringLiteral("Не удалось сохранить. Ошибка записи."), ui::Icon::Information);
        return;
    }
    set_ = s;
    btnSave->setEnabled(false);
}

}  // namespace sorbek
