-- Tables of the ten-scale personality questionnaire: result rows, items and the texts of the
-- scale and factor poles.

-- One row per testing; Resp holds two answers per character and Scales 33 little-endian words.
CREATE RESULT TABLE EysTblRslt;

-- The 200 items; item n is the row with NoQ = n.
CREATE TABLE EysQstn (
  NoQ INTEGER PRIMARY KEY,
  field1 MEMO
);

-- Pole descriptions, row n0: scale s has its high pole in row 2s-1 and its low pole in row 2s
-- (s = 1..9), the lie scale row 19.
CREATE TABLE EysTblScale (
  n0 INTEGER PRIMARY KEY,
  NMSCALE TEXT,
  CONT MEMO
);

-- Factor pole descriptions, row n0: factor f high pole 2f-1, low pole 2f (f = 1..3), lie 7.
CREATE TABLE EystblFactor (
  n0 INTEGER PRIMARY KEY,
  NMSCALE TEXT,
  CONT MEMO
);
