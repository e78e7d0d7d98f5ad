-- Tables of the professional-readiness questionnaire program: result rows and the activities.

-- One row per testing; Resp holds one rating byte per item (bit 7 set) and Scales 33
-- little-endian words.
CREATE RESULT TABLE hestorRslt;

-- The 50 activities; item n is the row with NoQ = n.
CREATE TABLE hestorQstn (
  NoQ INTEGER PRIMARY KEY,
  Field1 MEMO
);
