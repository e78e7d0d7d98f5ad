#pragma once
// The options window of the character-type test screen: the framework's options window with
// the screen's samples (the two pass lines, the topic title, a ticked and a free statement, the
// window and the marker frame), right click for a colour, left for a font, and the choice of
// topic titles in one colour for the run.

#include "framework/windows/UnitOptn.h"

namespace saxtel {

class TFormOptn : public UnitC0mm0n::TFormOptn {
    Q_OBJECT
  public:
    TFormOptn(QWidget* owner, db::Table* tblInit);

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The pass lines and the topic title on their background colours.
    void paintHeadings();
};

}  // namespace saxtel
