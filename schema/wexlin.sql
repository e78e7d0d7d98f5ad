-- Tables of the hostility inventory and the school anxiety questionnaire: one result table per
-- questionnaire, and the items and scale texts of both in shared tables told apart by TIndex.

-- One row per testing; Resp holds two answers per character and Scales 33 little-endian words.
CREATE TABLE BssDrcRslt (
  "NoT" INTEGER PRIMARY KEY AUTOINCREMENT,
  NoSubject INTEGER,
  Age SMALLINT,
  Date DATE,
  Resp BLOB,
  Summ SMALLINT,
  Cmplt BOOLEAN,
  Scales BLOB
);
CREATE INDEX BssDrcRslt_indxNoS ON BssDrcRslt (NoSubject);
CREATE INDEX BssDrcRslt_indxDate ON BssDrcRslt (Date);
CREATE INDEX BssDrcRslt_indxAge ON BssDrcRslt (Age);

CREATE TABLE PhllRslt (
  "NoT" INTEGER PRIMARY KEY AUTOINCREMENT,
  NoSubject INTEGER,
  Age SMALLINT,
  Date DATE,
  Resp BLOB,
  Summ SMALLINT,
  Cmplt BOOLEAN,
  Scales BLOB
);
CREATE INDEX PhllRslt_indxNoS ON PhllRslt (NoSubject);
CREATE INDEX PhllRslt_indxDate ON PhllRslt (Date);
CREATE INDEX PhllRslt_indxAge ON PhllRslt (Age);

-- The items: rows 1-75 the hostility items (TIndex 0), rows 76-133 the school anxiety items
-- (TIndex 1), each in item order.
CREATE TABLE BsDrPhQstn (
  NoQ INTEGER PRIMARY KEY,
  TIndex SMALLINT,
  Field1 MEMO
);
CREATE INDEX BsDrPhQstn_TIndex ON BsDrPhQstn (TIndex);

-- The scale descriptions: rows 1-8 of the hostility inventory, 9-16 of the school anxiety test.
CREATE TABLE BsDrPhScale (
  NoScl INTEGER PRIMARY KEY,
  TIndex SMALLINT,
  cont MEMO
);
