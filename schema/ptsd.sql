-- Tables of the post-traumatic stress battery. One result table serves every instrument; rows
-- are told apart by NoExp. Index names carry their table's name in front (an index name is
-- unique in the whole database).

-- One row per testing; the answers and the scale values are the 148-byte blob SclScrVal.
CREATE TABLE ptsdRslt (
  "NoT" INTEGER PRIMARY KEY AUTOINCREMENT,
  NoExp INTEGER,
  NoSubject INTEGER,
  Date DATE,
  Cmplt BOOLEAN,
  Summ SMALLINT,
  Age SMALLINT,
  Slct BOOLEAN,
  Discr MEMO,
  rFltr BOOLEAN,
  SclScrVal BLOB
);
CREATE INDEX ptsdRslt_IndxNoS ON ptsdRslt (NoSubject);
CREATE INDEX ptsdRslt_indxDate ON ptsdRslt (Date);
CREATE INDEX ptsdRslt_indxAge ON ptsdRslt (Age);

-- Items of every instrument, in item order within an instrument (NoRec keeps the table order).
CREATE TABLE ptsdQstn (
  NoRec INTEGER PRIMARY KEY,
  NExp INTEGER,
  NoQ MEMO,
  ATxt MEMO
);
CREATE INDEX ptsdQstn_NExp ON ptsdQstn (NExp, NoRec);

-- Norm sets: means and standard deviations of 17 slots in the 136-byte blob NValue.
CREATE TABLE ptsdNorm3 (
  NoRec INTEGER PRIMARY KEY,
  NoExp INTEGER,
  NName TEXT,
  NCom TEXT,
  NSex INTEGER,
  NAge TEXT,
  NSmpl INTEGER,
  NValue BLOB
);

-- Options, one record per instrument: the record of instrument n is record n + 1.
CREATE TABLE ptsdOptn (
  NoRec INTEGER PRIMARY KEY,
  SclScrVal BLOB
);
