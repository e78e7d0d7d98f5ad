#include "GavrelRows.h"

#include "QuestRows.h"

namespace gavrel {

Answers LoadItemAnswers(const db::Table& rslt, bool* olderForm)
{
    return DecodeResp(quest::ReadAnsweredResp(rslt), olderForm);
}

bool ScoreAndSaveRslt(db::Table& sbj, db::Table& rslt, const Answers& answers, bool appendRow)
{
    return quest::SaveRsltRow(sbj, rslt, rowShape(), rowContent(answers), appendRow);
}

}  // namespace gavrel
