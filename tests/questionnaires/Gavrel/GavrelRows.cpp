#include "GavrelRows.h"

#include "QuestRows.h"
#include "db/Table.h"

namespace gavrel {

Answers LoadItemAnswers(const db::Table& rslt, bool* olderForm)
{
    if (olderForm) *olderForm = false;
    if (rslt.isEmpty() || rslt.asInt(QStringLiteral("Summ")) == 0) return blankAnswers();
    return DecodeResp(quest::ReadResp(rslt), olderForm);
}

bool ScoreAndSaveRslt(db::Table& sbj, db::Table& rslt, const Answers& answers, bool appendRow)
{
    return quest::SaveRsltRow(sbj, rslt, rowShape(), rowContent(answers), appendRow);
}

}  // namespace gavrel
