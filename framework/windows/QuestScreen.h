#pragma once
// The questionnaires' test screen: the framework's screen with N answer panels.

#include "framework/core/RespCodes.h"
#include "framework/windows/AnswerScreen.h"

namespace quest {

using AnswerPanel = UnitC0mm0n::AnswerPanel;
using QuestScreenSetup = UnitC0mm0n::AnswerScreenSetup;
using QuestScreen = UnitC0mm0n::AnswerScreen;

}  // namespace quest
