/*
 * The layout and arrow-key rules of the answer panels are plain functions of their arguments. They
 * rest on one arrangement of the codes: 1 over 2 in the left column and 3 over 4 in the right,
 * which the panel rectangles and the key moves must share.
 */
#include "FerlinScreen.h"

#include <QtGlobal>
#include <cmath>

#include "FerlinScoring.h"

namespace ferlin {

QString answerCaption(int code)
{
    switch (code) {
    case kTrue: return QStringLiteral("Верно");
    case kRatherTrue: return QStringLiteral("Пожалуй, верно");
    case kFalse: return QStringLiteral("Неверно");
    case kRatherFalse: return QStringLiteral("Пожалуй, неверно");
    default: return {};
    }
}

const char* answerPanelName(int code)
{
    static const char* const names[] = {"PnlYes", "PnlYes1", "PnlNo", "PnlNo1"};
    return code >= 1 && code <= 4 ? names[code - 1] : "";
}

std::array<QRect, 4> answerPanelRects(int w, int areaWidth, int top)
{
    const int h = int(std::nearbyint(w * 0.2 / 0.8));
    // The gap between the columns is h. With w = 80 and areaWidth = 1000, h is 20, left is (1000 -
    // 200 - 20) / 2 = 390 and right is 510.
    const int left = (areaWidth - 2 * (w + h) - h) / 2;
    const int right = left + (w + h) + h;
    const int lower = top + h + 8;
    return {QRect(left, top, w + h, h), QRect(left, lower, w + h, h), QRect(right, top, w + h, h),
            QRect(right, lower, w + h, h)};
}

int arrowAnswer(int key, int current)
{
    const bool any = isAnswered(quint8(current));
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (!any) return key == Qt::Key_Left ? kTrue : kFalse;
        return current <= kRatherTrue ? current + 2 : current - 2;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!any) return key == Qt::Key_Up ? kTrue : kRatherTrue;
        // Odd codes are in the upper row, so Up and Down do the same and wrap: from 1 either key
        // goes to 2.
        return current % 2 == 1 ? current + 1 : current - 1;
    default: return current;
    }
}

}  // namespace ferlin
