-- Tables of the adolescent character-type questionnaire: result rows, topics with their
-- statements, and the texts of the diagnosed types.

-- One row per testing; Resp holds one character per choice slot (150) and Scales 33
-- little-endian words.
CREATE RESULT TABLE SaxtelRslt;

-- The 25 topics in topic order (row NoQ = topic): the title and up to 20 statements.
CREATE TABLE saxtelQstn (
  NoQ INTEGER PRIMARY KEY,
  Field0 TEXT,
  Field1 MEMO, Field2 MEMO, Field3 MEMO, Field4 MEMO, Field5 MEMO,
  Field6 MEMO, Field7 MEMO, Field8 MEMO, Field9 MEMO, Field10 MEMO,
  Field11 MEMO, Field12 MEMO, Field13 MEMO, Field14 MEMO, Field15 MEMO,
  Field16 MEMO, Field17 MEMO, Field18 MEMO, Field19 MEMO, Field20 MEMO
);

-- The texts of the diagnosed types (row NoType): 1..11 the single types in type order, 12..32
-- the combined types in the order of the compatible pairs.
CREATE TABLE saxtelTypes (
  NoType INTEGER PRIMARY KEY,
  TypeNM TEXT,
  Type MEMO
);
