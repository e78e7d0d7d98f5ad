-- Result tables of the three catalogue tests whose programs lie outside this system: the shell
-- shows, exports and imports their rows.

-- A timed test: the common result fields and the testing-condition fields.
CREATE RESULT TABLE YELBINRslt (
  TmLmt INTEGER,
  atrTm BOOLEAN,
  Rslt INTEGER,
  Time INTEGER,
  TmRspn BLOB,
  Optns INTEGER
);

-- Two untimed tests: the common result fields only.
CREATE RESULT TABLE ImbrelRslt, fennowRslt;
