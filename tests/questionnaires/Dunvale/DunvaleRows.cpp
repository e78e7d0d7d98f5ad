#include "DunvaleRows.h"

#include "QuestRows.h"

namespace dunvale {

Answers LoadItemAnswers(const db::Table& rslt) { return DecodeResp(quest::ReadResp(rslt)); }

bool ScoreAndSaveRslt(db::Table& sbj, db::Table& rslt, const Answers& answers, bool appendRow)
{
    return quest::SaveRsltRow(sbj, rslt, rowShape(), rowContent(answers), appendRow);
}

}  // namespace dunvale
