-- Tables the shell owns: subject cards, attribute groups, the run flag, saved batteries,
-- test descriptions and work places.

CREATE TABLE tblSubjects (
  NoSbj INTEGER PRIMARY KEY AUTOINCREMENT,
  FIO TEXT,
  Sex TEXT,
  BDay DATE,
  Group1 INTEGER,
  Group2 INTEGER,
  Group3 INTEGER,
  Group4 INTEGER,
  Group5 INTEGER,
  Group6 INTEGER,
  Atr SMALLINT,
  Test TEXT,
  PssWrd TEXT,
  WPlace INTEGER,
  DestTstng INTEGER,
  DateTstng DATE,
  TmLmtStng INTEGER,
  CodeStng INTEGER,
  NetAccept BOOLEAN,
  StrComm TEXT,
  IntComm INTEGER,
  Note TEXT
);
CREATE INDEX IndxFIO ON tblSubjects (FIO COLLATE RU_NOCASE);
CREATE INDEX IndxBDay ON tblSubjects (BDay COLLATE RU_NOCASE);
CREATE INDEX IndxSex ON tblSubjects (Sex COLLATE RU_NOCASE);

-- One row: the captions of the six attribute groups.
CREATE TABLE DPSName (
  Fld1 TEXT,
  Fld2 TEXT,
  Fld3 TEXT,
  Fld4 TEXT,
  Fld5 TEXT,
  Fld6 TEXT
);

-- The values of the attribute groups; NoPro 1 is each group's undeletable default.
CREATE TABLE ProGroup1 (NoPro INTEGER PRIMARY KEY AUTOINCREMENT, Prof TEXT);
CREATE TABLE ProGroup2 (NoPro INTEGER PRIMARY KEY AUTOINCREMENT, Prof TEXT);
CREATE TABLE ProGroup3 (NoPro INTEGER PRIMARY KEY AUTOINCREMENT, Prof TEXT);
CREATE TABLE ProGroup4 (NoPro INTEGER PRIMARY KEY AUTOINCREMENT, Prof TEXT);
CREATE TABLE ProGroup5 (NoPro INTEGER PRIMARY KEY AUTOINCREMENT, Prof TEXT);
CREATE TABLE ProGroup6 (NoPro INTEGER PRIMARY KEY AUTOINCREMENT, Prof TEXT);

-- One row: set while a test program runs for the shell.
CREATE TABLE tblRun (
  Run BOOLEAN
);

-- Saved batteries; Bat holds packed bits (bytes 1..255), so it is kept byte for byte.
CREATE TABLE BatteryTest (
  Name TEXT,
  Bat BLOB
);

-- Test descriptions, reached by record number: the order key is the record number.
CREATE TABLE OOstrel (
  NoRec INTEGER PRIMARY KEY,
  Cont MEMO
);

-- Exactly 32 work places; the row number is the work place number.
CREATE TABLE TblPathWp (
  NoWP INTEGER PRIMARY KEY,
  NoUser INTEGER,
  PathWp TEXT,
  CompName TEXT,
  atrWp BOOLEAN
);
