-- Tables of the vocational type questionnaire: result rows and items.

-- One row per testing; Resp holds two answers per character and Scales 33 little-endian words.
-- NoT is quoted because NOT is an SQL keyword; index names carry the table name, since an
-- index name is unique in the whole database.
CREATE TABLE HolltblRslt (
  "NoT" INTEGER PRIMARY KEY AUTOINCREMENT,
  NoSubject INTEGER,
  Age SMALLINT,
  Date DATE,
  Resp BLOB,
  Summ SMALLINT,
  Cmplt BOOLEAN,
  Scales BLOB
);
CREATE INDEX HolltblRslt_IndxNoS ON HolltblRslt (NoSubject);
CREATE INDEX HolltblRslt_indxDate ON HolltblRslt (Date);
CREATE INDEX HolltblRslt_indxAge ON HolltblRslt (Age);

-- The 216 items; item n is the row with NoQ = n.
CREATE TABLE hollQstn (
  NoQ INTEGER PRIMARY KEY,
  field1 MEMO
);
