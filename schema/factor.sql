-- Tables of the factor questionnaire family (children's, teenagers' and the two adult forms).
-- Tables whose record numbers matter carry an explicit order key NoRec. Index names carry their
-- table's name in front (an index name is unique in the whole database). The tables of one kind
-- come in the family's order: children's (CPQ), teenagers' (HSPQ), the adult forms.

-- Result rows: Resp holds two answers per character, Scales 33 little-endian words.
CREATE RESULT TABLE catCPQRslt, catHSPQRslt, catAARslt, catBBRslt;

-- Items in item order; an empty Rsp3 marks an item with two answers. The children's table
-- holds the girls' wording (atrSex 'ж') in rows 1..120 and the boys' ('м') in rows 121..240.
CREATE TABLE CatCPQQstn, CatHSPQQstn, catAAQstn, catBBQstn (
  NoRec INTEGER PRIMARY KEY,
  Qstn MEMO,
  Rsp1 TEXT,
  Rsp2 TEXT,
  Rsp3 TEXT,
  atrSex TEXT
);

-- General interpretation: two records per scale (low pole, high pole), primaries then F1..F4.
-- Score and atr are written before printing.
CREATE TABLE CatCPQScale, CatHSPQScale, telsorScale (
  NoRec INTEGER PRIMARY KEY,
  Fctr TEXT,
  Name TEXT,
  Cont MEMO,
  Score TEXT,
  atr BOOLEAN
);

-- Detailed (records 1..22) and closed (23..44) texts per scale, one memo per sten class.
CREATE TABLE CatFactor (
  NoRec INTEGER PRIMARY KEY,
  Fctr TEXT,
  scr1 MEMO,
  scr2 MEMO,
  scr3 MEMO,
  scr4 MEMO
);

-- Texts of the 65 additional interpretation rules; record number = rule number.
CREATE TABLE CatFactorAdd (
  NoRec INTEGER PRIMARY KEY,
  Cont MEMO
);

-- Norm sets, one per row in row order; fld is the 200-byte (children's) or 216-byte (adult)
-- norm record.
CREATE TABLE catCPQNorm, catHSPQNorm, telsorNorm (
  NoRec INTEGER PRIMARY KEY,
  fld BLOB
);

-- Standard types: groups, and types with one value x 100 per primary factor. BuiltIn marks the
-- groups and types that ship with the installation: the editors neither change nor delete them.
CREATE TABLE catCPQSTGroup, catHSPQSTGroup, telsorSTGroup (
  NoG INTEGER PRIMARY KEY AUTOINCREMENT,
  NameG TEXT,
  BuiltIn BOOLEAN NOT NULL DEFAULT 0
);

CREATE TABLE catCPQSType (
  NoType INTEGER PRIMARY KEY AUTOINCREMENT,
  NoG INTEGER,
  ShortN TEXT,
  Com TEXT,
  Fctr1 INTEGER, Fctr2 INTEGER, Fctr3 INTEGER, Fctr4 INTEGER, Fctr5 INTEGER, Fctr6 INTEGER,
  Fctr7 INTEGER, Fctr8 INTEGER, Fctr9 INTEGER, Fctr10 INTEGER, Fctr11 INTEGER, Fctr12 INTEGER,
  Cont MEMO,
  BuiltIn BOOLEAN NOT NULL DEFAULT 0
);
CREATE INDEX catCPQSType_IndxGR ON catCPQSType (NoG, NoType);

CREATE TABLE catHSPQSType (
  NoType INTEGER PRIMARY KEY AUTOINCREMENT,
  NoG INTEGER,
  ShortN TEXT,
  Com TEXT,
  Fctr1 INTEGER, Fctr2 INTEGER, Fctr3 INTEGER, Fctr4 INTEGER, Fctr5 INTEGER, Fctr6 INTEGER,
  Fctr7 INTEGER, Fctr8 INTEGER, Fctr9 INTEGER, Fctr10 INTEGER, Fctr11 INTEGER, Fctr12 INTEGER,
  Fctr13 INTEGER, Fctr14 INTEGER,
  Cont MEMO,
  BuiltIn BOOLEAN NOT NULL DEFAULT 0
);
CREATE INDEX catHSPQSType_IndxGR ON catHSPQSType (NoG, NoType);

CREATE TABLE telsorSType (
  NoType INTEGER PRIMARY KEY AUTOINCREMENT,
  NoG INTEGER,
  ShortN TEXT,
  Com TEXT,
  Fctr1 INTEGER, Fctr2 INTEGER, Fctr3 INTEGER, Fctr4 INTEGER, Fctr5 INTEGER, Fctr6 INTEGER,
  Fctr7 INTEGER, Fctr8 INTEGER, Fctr9 INTEGER, Fctr10 INTEGER, Fctr11 INTEGER, Fctr12 INTEGER,
  Fctr13 INTEGER, Fctr14 INTEGER, Fctr15 INTEGER, Fctr16 INTEGER,
  Cont MEMO,
  BuiltIn BOOLEAN NOT NULL DEFAULT 0
);
CREATE INDEX telsorSType_IndxGR ON telsorSType (NoG, NoType);
