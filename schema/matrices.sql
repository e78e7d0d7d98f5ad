-- Tables of the progressive matrices programs: one result table and one picture table per
-- form, the norm sets per test, and the answer keys.
--
-- Result rows: Resp holds one answer digit per item ('0' unanswered); Scales is 33 and TmRspn
-- 61 little-endian words (TmRspn word k: seconds on item k). Rslt, Time and TmLmt hold the
-- total score, seconds and time limit (minutes); the two-set form packs set I into the high
-- and set II into the low part of Summ, Rslt (bytes) and Time, TmLmt (16-bit halves). Optns
-- is the packed testing conditions.

-- Result rows, one table per form: the standard form (RavSpm), the coloured form (RavCpm), the
-- standard form plus, the coloured and the standard parallel forms, the advanced form (two sets).
CREATE RESULT TABLE RavSpmRslt, RavCpmRslt, "RavSpm+Rslt", RavColPRslt, RavSPMPRslt, ravAPMRslt (
  TmLmt INTEGER,
  AtrTm BOOLEAN,
  Rslt INTEGER,
  Time INTEGER,
  TmRspn BLOB,
  Optns INTEGER
);

-- Item pictures: item k is the row with nofig = k; Figure is a PNG image.
CREATE TABLE RavSpmFig, RavCpmFig, "RavSpm+Fig", RavColPFig, RavSPMPFig, ravAPMFig (
  nofig INTEGER PRIMARY KEY,
  Figure BLOB
);

-- Norm sets, one 1620-byte record in fld per set, in the order the sets were added. BuiltIn
-- marks the sets that ship with the installation, which the norm editor never deletes.
CREATE TABLE RavSpmNorms, RavCpmNorms, "RavSpm+Norms", ravApmNorms (
  NoNrm INTEGER PRIMARY KEY AUTOINCREMENT,
  fld BLOB,
  BuiltIn BOOLEAN NOT NULL DEFAULT 0
);

-- Answer keys by test number: one digit per item, the number of the right answer piece.
CREATE TABLE RavKey (
  NoTest INTEGER PRIMARY KEY,
  AnswerKey TEXT
);
