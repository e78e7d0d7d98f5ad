-- Tables of the professional-readiness questionnaire program: result rows and the activities.

-- One row per testing; Resp holds one rating byte per item (bit 7 set) and Scales 33
-- little-endian words. Index names carry the table name, since an index name is unique in the
-- whole database.
CREATE TABLE hestorRslt (
  "NoT" INTEGER PRIMARY KEY AUTOINCREMENT,
  NoSubject INTEGER,
  Age SMALLINT,
  Date DATE,
  Resp BLOB,
  Summ SMALLINT,
  Cmplt BOOLEAN,
  Scales BLOB
);
CREATE INDEX hestorRslt_IndxNoS ON hestorRslt (NoSubject);
CREATE INDEX hestorRslt_indxDate ON hestorRslt (Date);
CREATE INDEX hestorRslt_indxAge ON hestorRslt (Age);

-- The 50 activities; item n is the row with NoQ = n.
CREATE TABLE hestorQstn (
  NoQ INTEGER PRIMARY KEY,
  Field1 MEMO
);
