#pragma once
// The main-window frame of the interpersonal pair: the framework's questionnaire window with what
// both programs add to it: the scale texts, the norm table and the set in force, the "Нормы"
// list and menu with the norm editor, and the description panel of a scale. A program builds
// its own display (buildNormedDisplay) and scores anew when the norms change (normsChanged).

#include <array>
#include <functional>
#include <memory>

#include "MeanSdNorms.h"
#include "NormChoice.h"
#include "framework/windows/QuestMainWindow.h"

class QComboBox;
class QMenu;
class QToolButton;
class QVBoxLayout;

namespace interpersonal {

struct NormedWindowSetup {
    QString scaleTable;    // the scale texts, "BrantisScale.DB"
    NormTableSetup norms;  // the norm table and its editor's parameters
    // The raw scale scores of a row's Resp, for the norm editor's sample.
    std::function<QVector<int>(const QByteArray& resp)> rawScores;
};

class NormedQuestWindow : public quest::QuestMainWindow {
    Q_OBJECT
  public:
    ~NormedQuestWindow() override;

    std::unique_ptr<db::Table> TblScl, TblNorm;

    QComboBox* cbN0rms = nullptr;
    QToolButton* btnHelp3 = nullptr;
    QAction* mnNorms = nullptr;

    int normIndex() const { return normChoice_.index; }
    int normCount() const { return normChoice_.count; }

    // Commands.
    void chooseNorms(int index);  // cbN0rms
    void editNorms();             // "Нормы..."

    // The complete testings of the card index as it stands (the norm editor's sample).
    QVector<NormSampleRow> completeTestings() const;

  protected:
    NormedQuestWindow(quest::QuestProgram program, NormedWindowSetup setup, QWidget* parent);

    // Opens the scale texts and the norm table, has the program build its display, and fills
    // the norm list (without a readable set the program's built-in values stay in force).
    void buildDisplay() final;
    virtual void buildNormedDisplay() = 0;
    // The "Нормы" list as a row of layout on displayArea, and the "Нормы" menu.
    void addNormControls(QVBoxLayout* layout, int listWidth);
    // The menu that holds the answer distribution ("Результаты"), for the program's commands.
    QMenu* resultsMenu() const;

    // Reads set index of the norm table into the program's values; false when it does not
    // read (readNormValues does it for a program's means and SDs).
    virtual bool readNormRow(int index) = 0;
    template <std::size_t N>
    bool readNormValues(int index, std::array<int, N>& means, std::array<int, N>& sds) {
        return ReadNormValues(*TblNorm, index, means, sds, normChoice_.report);
    }
    // The set in force changed (chosen or edited): the program scores and shows anew.
    virtual void normsChanged() = 0;

    // The saving step confirms a replacement with the testing's count and the row's date, as
    // every interpersonal test does; the test screen itself is testScreen's.
    int runTestScreen(quest::Codes& answers, bool testing, int answeredCount) final;
    // The test screen; the default is the framework's.
    virtual int testScreen(quest::Codes& answers, bool testing, int answeredCount);

  private:
    NormedWindowSetup setup_;
    NormChoice normChoice_;
};

}  // namespace interpersonal
