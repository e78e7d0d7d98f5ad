-- Tables of the children's achievement-motivation method: result rows, situation pictures and
-- scale texts (its norm sets are the pair's, in interpersonal.sql).

-- One row per testing; Resp holds the 324 cells two to a byte (162 bytes), Summ the situations
-- done (18 = complete) and Scales 33 little-endian words.
CREATE RESULT TABLE KelvorRslt;

-- The 18 situation pictures; situation n is the row with NoPct = n. Pctr holds a picture file.
CREATE TABLE KelvorPict (
  NoPct INTEGER PRIMARY KEY,
  Pctr BLOB
);

-- One row per scale in scale order (row s = scale s): its name and the texts of the low (small),
-- medium (avrg) and high (big) levels.
CREATE TABLE KelvorScale (
  NoScl INTEGER PRIMARY KEY,
  NMSCALE TEXT,
  n0 INTEGER,
  small MEMO,
  avrg MEMO,
  big MEMO
);
