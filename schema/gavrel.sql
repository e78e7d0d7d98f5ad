-- Tables of the vocational type questionnaire: result rows and items.

-- One row per testing; Resp holds two answers per character and Scales 33 little-endian words.
CREATE RESULT TABLE HolltblRslt;

-- The 216 items; item n is the row with NoQ = n.
CREATE TABLE hollQstn (
  NoQ INTEGER PRIMARY KEY,
  field1 MEMO
);
