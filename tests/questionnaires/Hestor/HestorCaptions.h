#pragma once
// The captions of the rating block that the test screen and its sample in the options window
// share, and the widths of its three grade lists.

namespace hestor {

inline constexpr int kListWidths[3] = {177, 345, 177};
inline constexpr const char* kRatingHeadings[3] = {" УМЕНИЕ ", " ОТНОШЕНИЕ ", " ПОЖЕЛАНИЕ "};
inline constexpr const char* kRatingQuestions[3] = {
    "Насколько хорошо умеете делать то, что написано в вопросе?",
    "Какие ощушения возникли, когда вы это делали?",
    "Хотели бы, чтобы ваша будущая работа включала описанное действие ?"};
inline constexpr const char* kGradeCaptions[3][3] = {
    {"как правило, хорошо", "средне", "плохо (совсем не умею)"},
    {"положительные (интересно,приятно, легко)", "нейтральные (все равно)",
     "отрицательные (неинтересно,неприятно, трудно)"},
    {"да", "все равно", "нет"}};

}  // namespace hestor
