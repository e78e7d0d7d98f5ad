#pragma once
// Scoring unit of the portrait-choice test: the portraits' factors, the response of one testing
// (picks per series), its coding in the result row and its scoring into the Scales words.
// QtCore only; the windows and the row operations call it.

#include <QByteArray>
#include <array>
#include <functional>

#include <QtGlobal>

namespace marvik {

inline constexpr int kSeriesCount = 6;
inline constexpr int kCardsPerSeries = 8;
inline constexpr int kFactorCount = 8;
inline constexpr int kResponseLength = kSeriesCount * (kCardsPerSeries + 1);  // 54
inline constexpr int kRespLength = kResponseLength + 2;                        // 56
inline constexpr int kStatusPosition = 30;  // the test's character in the subject's Test field

// Factor (1..8) of the portrait at [series - 1][position - 1]; every row holds each factor once.
extern const std::array<std::array<quint8, 8>, 6> PortraitFactorTable;
// The inverse: position (1..8) of factor f's portrait in series s, at [s - 1][f - 1].
using PositionTable = std::array<std::array<quint8, 8>, 6>;
PositionTable BuildFactorPositionTable();
// The same table built once for the program.
const PositionTable& FactorPositions();

// Factor letters in factor order, as the displays write them.
extern const std::array<const char*, 8> FactorLetters;

// The 33 words of the Scales blob.
using ScaleWords = std::array<qint16, 33>;

struct PlanCounts {
    int ReactingFactors = 0;   // factors with any pick in the plan
    std::array<int, 8> Sym{};  // sympathetic picks per factor (0..6)
    std::array<int, 8> Anti{}; // antipathetic picks per factor (0..6)
};
// Index 0 foreground, 1 background.
using ProfileBCounts = std::array<PlanCounts, 2>;

// The response in hand: either the row shown or the testing under way.
class CzResponse {
public:
    // Series counters and pick codes; 54 characters '0'..'8'.
    QByteArray ResponseString = QByteArray(kResponseLength, '0');
    int PickCount = 0;
    int CardBehaviour = 0;
    bool BackgroundOn = false;
    std::array<int, 2> PlanPicks{};  // foreground and background picks (CountPicksByClass)

    // value < 0 reads the place (position 0 is the series counter); else writes "0" + value.
    int PickCode(int value, int series, int position);
    int code(int series, int position) const;
    int counter(int series) const { return code(series, 0); }

    void ClearResponse();
    void ResetResponseState(int pickCount, int cardBehaviour, bool background);
    void RecountPicks();
    void CountPicksByClass();

    // The testing is complete: 48 picks with the background plan, 24 without.
    bool complete() const;
    // Resp as stored: the response, the card behaviour digit and the background flag.
    QByteArray respText() const;
    // Loads Resp into the response, the card behaviour and the background flag.
    void loadResp(const QByteArray& resp);
};

bool IsCompleteCount(int pickCount, bool background);
// The picks of a complete testing: 48 with the background plan, 24 without.
int CompletePickCount(bool background);
// Resp of a row without picks.
QByteArray EmptyRespText(int cardBehaviour, bool background);

// Counts the picks per factor and plan; word 0 is the number of picks. score = false gives zeros.
ScaleWords ScorePortraitScales(const QByteArray& response, bool score);
// The words as stored: word 0 holds 16, the packing base of every value.
ScaleWords StoredPortraitScales(const QByteArray& response);
ProfileBCounts UnpackProfileB(const ScaleWords& words);

// Where a testing goes on from the response in hand.
struct Continuation {
    int ResumeSeries = 0;  // 1..6 foreground series, 7..12 background of series 1..6, 0 none
    int ResumePick = 0;
    int choice = 6;        // 6 continue, 7 new testing, 2 nothing
    int saveChoice = 0;    // 1 when the current row is to be replaced
    bool backgroundOn = false;
};
// Decides whether the testing continues the response or starts anew. ask(k) puts question k
// (0: add the background plan; 1: finish the unfinished testing) and returns 6, 7 or 2;
// newFlag skips question 1.
Continuation DecideContinuation(const CzResponse& response, bool newFlag,
                                const std::function<int(int)>& ask);

// Steps of the step-by-step replay of a response.
int ReplayTotal(const CzResponse& response);

}  // namespace marvik
