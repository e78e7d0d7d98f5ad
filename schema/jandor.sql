-- Tables of the personality inventory program: result rows, items, scale texts and the
-- standard profiles.

-- One row per testing; Resp holds two answers per character and Scales 33 little-endian words.
CREATE RESULT TABLE JandorRslt;

-- The 480 statements; item n is the row with NoQ = n.
CREATE TABLE jandorQstn (
  NoQ INTEGER PRIMARY KEY,
  Field1 MEMO
);

-- One row per scale in scale order: description, text for a high and for a low score.
CREATE TABLE jandorScale (
  NoScl INTEGER PRIMARY KEY,
  cont MEMO,
  contH MEMO,
  contL MEMO
);

-- Standard profiles; 1..21 ship with the installation. SScore: 18 words, T × 100 per scale.
CREATE TABLE jandorTypes (
  NoTp INTEGER PRIMARY KEY AUTOINCREMENT,
  SName TEXT,
  TSex TEXT,
  Corr INTEGER,
  SDescr MEMO,
  SScore BLOB
);
