-- Tables of the adjustment inventory program: result rows, statements and scale texts.

-- One row per testing; Resp holds two answers per character and Scales 33 little-endian words.
CREATE RESULT TABLE OrvathtblRslt;

-- The 200 statements; item n is the row with NoQ = n.
CREATE TABLE OrvathQstn (
  NoQ INTEGER PRIMARY KEY,
  Field1 MEMO
);

-- One row per scale in scale order (row s = scale s): its name and the interpretation text of
-- each level.
CREATE TABLE OrvathtblScale (
  NoScl INTEGER PRIMARY KEY,
  NMSCALE TEXT,
  small MEMO,
  middle MEMO,
  big MEMO
);
