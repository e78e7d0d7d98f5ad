-- Tables of the interpersonal relations questionnaire: result rows, statements and scale texts
-- (its norm sets are the pair's, in interpersonal.sql).

-- One row per testing; Resp holds two answers per byte (27 bytes) and Scales 33 little-endian
-- words.
CREATE RESULT TABLE BrantisRslt;

-- The 54 statements; item n is the row with NoQ = n.
CREATE TABLE BrantisQStns (
  NoQ INTEGER PRIMARY KEY,
  Qstn MEMO
);

-- One row per scale in scale order (row s = scale s): its name and the texts of the low
-- (Small) and high (Big) levels.
CREATE TABLE BrantisScale (
  NoScl INTEGER PRIMARY KEY,
  NMSCALE TEXT,
  n0 INTEGER,
  Small MEMO,
  Big MEMO
);
