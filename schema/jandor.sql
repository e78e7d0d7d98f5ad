-- Tables of the personality inventory program: result rows, items, scale texts and the
-- standard profiles.

-- One row per testing; Resp holds two answers per character and Scales 33 little-endian words.
-- NoT is quoted because NOT is an SQL keyword; index names carry the table name, since an
-- index name is unique in the whole database.
CREATE TABLE JandorRslt (
  "NoT" INTEGER PRIMARY KEY AUTOINCREMENT,
  NoSubject INTEGER,
  Age SMALLINT,
  Date DATE,
  Resp BLOB,
  Summ SMALLINT,
  Cmplt BOOLEAN,
  Scales BLOB
);
CREATE INDEX JandorRslt_IndxNoS ON JandorRslt (NoSubject);
CREATE INDEX JandorRslt_indxDate ON JandorRslt (Date);
CREATE INDEX JandorRslt_indxAge ON JandorRslt (Age);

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
