-- Tables of the 16-type indicator: result rows, items and the type descriptions.

-- One row per testing; Resp holds two items per byte (answer bits, 15 = unanswered) and Scales
-- 33 little-endian words.
CREATE RESULT TABLE MyBrtblRslt;

-- The 94 items; item n is the row with NoQ = n. field0: a heading before the item, Field1 the
-- question, Field2..Field4 the options (Field4 empty for two-option items).
CREATE TABLE mybrQuest0 (
  NoQ INTEGER PRIMARY KEY,
  field0 TEXT,
  Field1 MEMO,
  Field2 TEXT,
  Field3 TEXT,
  Field4 TEXT
);

-- The 16 type descriptions in type-table order (NoTp 1 = ISTJ .. 16 = ENTJ).
CREATE TABLE MyBrTypeXVI (
  NoTp INTEGER PRIMARY KEY,
  Field1 MEMO
);
