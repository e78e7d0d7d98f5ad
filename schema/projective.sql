-- Tables of the projective tests: the portrait-choice test (results, portraits, standard types,
-- description texts) and the colour-card test (results, interpretation texts).

-- One row per portrait testing. Resp: 54 pick characters, the card behaviour digit and the
-- background flag; Scales: 33 little-endian words; Mrk: the row belongs to the user's sample.
CREATE RESULT TABLE czRslt (
  Mrk BOOLEAN
);

-- Portraits in table order: record 8 (s - 1) + k is portrait k of series s, record 49 the
-- training picture. Fig holds the contents of a bitmap file.
CREATE TABLE CzFig (
  NoFig INTEGER PRIMARY KEY,
  Fig BLOB
);

-- Standard types, addressed by their position in table order; row 1 is the empty type.
CREATE TABLE czTypes (
  NoRow INTEGER PRIMARY KEY AUTOINCREMENT,
  nmType TEXT,
  DiscrType MEMO,
  AtrFP INTEGER,
  ProType1 TEXT,
  ProType2 TEXT,
  n0tp INTEGER
);

-- Description texts of the factor reactions; one record.
CREATE TABLE CzDscrptn (
  NoRec INTEGER PRIMARY KEY,
  fldh0 MEMO, fldh1 MEMO, fldh2 MEMO,
  flds0 MEMO, flds1 MEMO, flds2 MEMO,
  flde0 MEMO, flde1 MEMO, flde2 MEMO,
  fldy0 MEMO, fldy1 MEMO, fldy2 MEMO,
  fldk0 MEMO, fldk1 MEMO, fldk2 MEMO,
  fldp0 MEMO, fldp1 MEMO, fldp2 MEMO,
  fldd0 MEMO, fldd1 MEMO, fldd2 MEMO,
  fldm0 MEMO, fldm1 MEMO, fldm2 MEMO,
  fld00 MEMO, fld01 MEMO, fld02 MEMO, fld03 MEMO, fld04 MEMO,
  fld10 MEMO, fld11 MEMO, fld12 MEMO,
  fld20 MEMO,
  fld30 MEMO
);

-- One row per colour testing. Resp: choice 1 and choice 2, 8 characters each, blanks for
-- places not filled; Scales: 33 little-endian words, the indices in tenths.
CREATE RESULT TABLE LushRslt;

-- Interpretation texts by colour pair and position: five blocks of 64 ids.
CREATE TABLE LushIntTbl (
  id INTEGER PRIMARY KEY,
  fnctn TEXT,
  cntnt MEMO
);
