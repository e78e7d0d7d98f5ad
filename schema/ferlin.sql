-- Tables of the self-regulation questionnaire program: result rows, items, scale texts and the
-- typical profiles.

-- One row per testing; Resp holds 23 bytes, two answers per byte, and Scales 33 little-endian
-- words (words 1..7 the scores).
CREATE RESULT TABLE ferlinRslt;

-- The 46 statements; item n is the row with NoQ = n.
CREATE TABLE ferlinQstn (
  NoQ INTEGER PRIMARY KEY,
  Field1 MEMO
);

-- Three rows per scale in scale order (low, medium, high level); the order key NoRow is the
-- row number the program addresses.
CREATE TABLE ferlinScale (
  NoRow INTEGER PRIMARY KEY,
  CONT MEMO
);

-- Typical profiles; Notp 1..7 ship built in. Profile: four level digits '0'..'2'.
CREATE TABLE ferlinTypes (
  Notp INTEGER PRIMARY KEY AUTOINCREMENT,
  SName TEXT,
  Profile TEXT,
  SDescr MEMO,
  Lvl0 MEMO,
  Lvl1 MEMO,
  Lvl2 MEMO,
  Corr INTEGER
);
