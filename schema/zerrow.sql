-- Tables of the multiphasic inventory program: result rows, items, scale texts and the
-- standard profiles.

-- One row per testing; Resp holds two answers per character and Scales 33 little-endian words
-- (words 1..13 the corrected scores).
CREATE RESULT TABLE ZerrowRslt;

-- The 377 statements; item n is the row with NoQ = n.
CREATE TABLE zerrowQstn (
  NoQ INTEGER PRIMARY KEY,
  Field1 MEMO
);

-- The interpretation paragraphs, one per row; the rules address them by row number, which is
-- the order key NoRow.
CREATE TABLE ZerrowScale (
  NoRow INTEGER PRIMARY KEY,
  cont MEMO
);

-- Standard profiles; the first ten rows ship built in. Scl1..Scl13: T × 100 per scale.
CREATE TABLE zerrowTypes (
  Notp INTEGER PRIMARY KEY AUTOINCREMENT,
  SName TEXT,
  TSex TEXT,
  Scl1 INTEGER,
  Scl2 INTEGER,
  Scl3 INTEGER,
  Scl4 INTEGER,
  Scl5 INTEGER,
  Scl6 INTEGER,
  Scl7 INTEGER,
  Scl8 INTEGER,
  Scl9 INTEGER,
  Scl10 INTEGER,
  Scl11 INTEGER,
  Scl12 INTEGER,
  Scl13 INTEGER,
  Corr INTEGER,
  SDescr MEMO
);
