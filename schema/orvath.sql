-- Tables of the adjustment inventory program: result rows, statements and scale texts.

-- One row per testing; Resp holds two answers per character and Scales 33 little-endian words.
CREATE TABLE OrvathtblRslt (
  "NoT" INTEGER PRIMARY KEY AUTOINCREMENT,
  NoSubject INTEGER,
  Age SMALLINT,
  Date DATE,
  Resp BLOB,
  Summ SMALLINT,
  Cmplt BOOLEAN,
  Scales BLOB
);
CREATE INDEX OrvathtblRslt_IndxNoS ON OrvathtblRslt (NoSubject);
CREATE INDEX OrvathtblRslt_indxDate ON OrvathtblRslt (Date);
CREATE INDEX OrvathtblRslt_indxAge ON OrvathtblRslt (Age);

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
