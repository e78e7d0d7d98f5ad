-- Tables of the hostility inventory and the school anxiety questionnaire: one result table per
-- questionnaire, and the items and scale texts of both in shared tables told apart by TIndex.

-- One row per testing; Resp holds two answers per character and Scales 33 little-endian words.
CREATE RESULT TABLE BssDrcRslt;

CREATE RESULT TABLE PhllRslt;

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
