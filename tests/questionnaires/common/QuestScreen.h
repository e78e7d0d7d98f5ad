#pragma once
// The questionnaires' test screen: the framework's screen with N answer panels.

#include "RespCodes.h"
#include "framework/AnswerScreen.h"

namespace quest {

using AnswerPanel = UnitC0mm0n::AnswerPanel;
using QuestScreenSpec = UnitC0mm0n::AnswerScreenSpec;
using QuestScreen = UnitC0mm0n::AnswerScreen;

}  // namespace quest
