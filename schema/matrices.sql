-- Tables of the progressive matrices programs: one result table and one picture table per
-- form, the norm sets per test, and the answer keys.
--
-- Result rows: Resp holds one answer digit per item ('0' unanswered); Scales is 33 and TmRspn
-- 61 little-endian words (TmRspn word k: seconds on item k). Rslt, Time and TmLmt hold the
-- total score, seconds and time limit (minutes); the two-set form packs set I into the high
-- and set II into the low part of Summ, Rslt (bytes) and Time, TmLmt (16-bit halves). Optns
-- is the packed testing conditions. Index names carry the table name because index names are
-- global to the database file.

-- Result rows of the standard form.
CREATE TABLE RavSpmRslt (
  "NoT" INTEGER PRIMARY KEY AUTOINCREMENT,  -- quoted: NOT is a keyword
  NoSubject INTEGER,
  Age SMALLINT,
  Date DATE,
  Resp BLOB,
  Summ SMALLINT,
  Cmplt BOOLEAN,
  Scales BLOB,
  TmLmt INTEGER,
  AtrTm BOOLEAN,
  Rslt INTEGER,
  Time INTEGER,
  TmRspn BLOB,
  Optns INTEGER
);
CREATE INDEX RavSpmRslt_IndxNoS ON RavSpmRslt (NoSubject);
CREATE INDEX RavSpmRslt_indxDate ON RavSpmRslt (Date);
CREATE INDEX RavSpmRslt_indxAge ON RavSpmRslt (Age);

-- Result rows of the coloured form.
CREATE TABLE RavCpmRslt (
  "NoT" INTEGER PRIMARY KEY AUTOINCREMENT,  -- quoted: NOT is a keyword
  NoSubject INTEGER,
  Age SMALLINT,
  Date DATE,
  Resp BLOB,
  Summ SMALLINT,
  Cmplt BOOLEAN,
  Scales BLOB,
  TmLmt INTEGER,
  AtrTm BOOLEAN,
  Rslt INTEGER,
  Time INTEGER,
  TmRspn BLOB,
  Optns INTEGER
);
CREATE INDEX RavCpmRslt_IndxNoS ON RavCpmRslt (NoSubject);
CREATE INDEX RavCpmRslt_indxDate ON RavCpmRslt (Date);
CREATE INDEX RavCpmRslt_indxAge ON RavCpmRslt (Age);

-- Result rows of the standard form plus.
CREATE TABLE "RavSpm+Rslt" (
  "NoT" INTEGER PRIMARY KEY AUTOINCREMENT,  -- quoted: NOT is a keyword
  NoSubject INTEGER,
  Age SMALLINT,
  Date DATE,
  Resp BLOB,
  Summ SMALLINT,
  Cmplt BOOLEAN,
  Scales BLOB,
  TmLmt INTEGER,
  AtrTm BOOLEAN,
  Rslt INTEGER,
  Time INTEGER,
  TmRspn BLOB,
  Optns INTEGER
);
CREATE INDEX "RavSpm+Rslt_IndxNoS" ON "RavSpm+Rslt" (NoSubject);
CREATE INDEX "RavSpm+Rslt_indxDate" ON "RavSpm+Rslt" (Date);
CREATE INDEX "RavSpm+Rslt_indxAge" ON "RavSpm+Rslt" (Age);

-- Result rows of the coloured parallel form.
CREATE TABLE RavColPRslt (
  "NoT" INTEGER PRIMARY KEY AUTOINCREMENT,  -- quoted: NOT is a keyword
  NoSubject INTEGER,
  Age SMALLINT,
  Date DATE,
  Resp BLOB,
  Summ SMALLINT,
  Cmplt BOOLEAN,
  Scales BLOB,
  TmLmt INTEGER,
  AtrTm BOOLEAN,
  Rslt INTEGER,
  Time INTEGER,
  TmRspn BLOB,
  Optns INTEGER
);
CREATE INDEX RavColPRslt_IndxNoS ON RavColPRslt (NoSubject);
CREATE INDEX RavColPRslt_indxDate ON RavColPRslt (Date);
CREATE INDEX RavColPRslt_indxAge ON RavColPRslt (Age);

-- Result rows of the standard parallel form.
CREATE TABLE RavSPMPRslt (
  "NoT" INTEGER PRIMARY KEY AUTOINCREMENT,  -- quoted: NOT is a keyword
  NoSubject INTEGER,
  Age SMALLINT,
  Date DATE,
  Resp BLOB,
  Summ SMALLINT,
  Cmplt BOOLEAN,
  Scales BLOB,
  TmLmt INTEGER,
  AtrTm BOOLEAN,
  Rslt INTEGER,
  Time INTEGER,
  TmRspn BLOB,
  Optns INTEGER
);
CREATE INDEX RavSPMPRslt_IndxNoS ON RavSPMPRslt (NoSubject);
CREATE INDEX RavSPMPRslt_indxDate ON RavSPMPRslt (Date);
CREATE INDEX RavSPMPRslt_indxAge ON RavSPMPRslt (Age);

-- Result rows of the advanced form (two sets).
CREATE TABLE ravAPMRslt (
  "NoT" INTEGER PRIMARY KEY AUTOINCREMENT,  -- quoted: NOT is a keyword
  NoSubject INTEGER,
  Age SMALLINT,
  Date DATE,
  Resp BLOB,
  Summ SMALLINT,
  Cmplt BOOLEAN,
  Scales BLOB,
  TmLmt INTEGER,
  AtrTm BOOLEAN,
  Rslt INTEGER,
  Time INTEGER,
  TmRspn BLOB,
  Optns INTEGER
);
CREATE INDEX ravAPMRslt_IndxNoS ON ravAPMRslt (NoSubject);
CREATE INDEX ravAPMRslt_indxDate ON ravAPMRslt (Date);
CREATE INDEX ravAPMRslt_indxAge ON ravAPMRslt (Age);

-- Item pictures: item k is the row with nofig = k; Figure is a PNG image.
CREATE TABLE RavSpmFig (nofig INTEGER PRIMARY KEY, Figure BLOB);
CREATE TABLE RavCpmFig (nofig INTEGER PRIMARY KEY, Figure BLOB);
CREATE TABLE "RavSpm+Fig" (nofig INTEGER PRIMARY KEY, Figure BLOB);
CREATE TABLE RavColPFig (nofig INTEGER PRIMARY KEY, Figure BLOB);
CREATE TABLE RavSPMPFig (nofig INTEGER PRIMARY KEY, Figure BLOB);
CREATE TABLE ravAPMFig (nofig INTEGER PRIMARY KEY, Figure BLOB);

-- Norm sets, one 1620-byte record in fld per set, in the order the sets were added. BuiltIn
-- marks the sets that ship with the installation, which the norm editor never deletes.
CREATE TABLE RavSpmNorms (NoNrm INTEGER PRIMARY KEY AUTOINCREMENT, fld BLOB,
  BuiltIn BOOLEAN NOT NULL DEFAULT 0);
CREATE TABLE RavCpmNorms (NoNrm INTEGER PRIMARY KEY AUTOINCREMENT, fld BLOB,
  BuiltIn BOOLEAN NOT NULL DEFAULT 0);
CREATE TABLE "RavSpm+Norms" (NoNrm INTEGER PRIMARY KEY AUTOINCREMENT, fld BLOB,
  BuiltIn BOOLEAN NOT NULL DEFAULT 0);
CREATE TABLE ravApmNorms (NoNrm INTEGER PRIMARY KEY AUTOINCREMENT, fld BLOB,
  BuiltIn BOOLEAN NOT NULL DEFAULT 0);

-- Answer keys by test number: one digit per item, the number of the right answer piece.
CREATE TABLE RavKey (
  NoTest INTEGER PRIMARY KEY,
  AnswerKey TEXT
);
