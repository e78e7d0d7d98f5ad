-- Result tables of the three catalogue tests whose programs lie outside this system: the shell
-- shows, exports and imports their rows. Index names carry their table's name and "__" in front,
-- since an index name is unique in the whole database while every result table has the same ones.

-- A timed test: the common result fields and the testing-condition fields.
CREATE TABLE YELBINRslt (
  "NoT" INTEGER PRIMARY KEY AUTOINCREMENT,
  NoSubject INTEGER,
  Age SMALLINT,
  Date DATE,
  Resp BLOB,
  Summ SMALLINT,
  Cmplt BOOLEAN,
  Scales BLOB,
  TmLmt INTEGER,
  atrTm BOOLEAN,
  Rslt INTEGER,
  Time INTEGER,
  TmRspn BLOB,
  Optns INTEGER
);
CREATE INDEX YELBINRslt__IndxNoS ON YELBINRslt (NoSubject);
CREATE INDEX YELBINRslt__indxDate ON YELBINRslt (Date);
CREATE INDEX YELBINRslt__indxAge ON YELBINRslt (Age);

CREATE TABLE ImbrelRslt (
  "NoT" INTEGER PRIMARY KEY AUTOINCREMENT,
  NoSubject INTEGER,
  Age SMALLINT,
  Date DATE,
  Resp BLOB,
  Summ SMALLINT,
  Cmplt BOOLEAN,
  Scales BLOB
);
CREATE INDEX ImbrelRslt__IndxNoS ON ImbrelRslt (NoSubject);
CREATE INDEX ImbrelRslt__indxDate ON ImbrelRslt (Date);
CREATE INDEX ImbrelRslt__indxAge ON ImbrelRslt (Age);

CREATE TABLE fennowRslt (
  "NoT" INTEGER PRIMARY KEY AUTOINCREMENT,
  NoSubject INTEGER,
  Age SMALLINT,
  Date DATE,
  Resp BLOB,
  Summ SMALLINT,
  Cmplt BOOLEAN,
  Scales BLOB
);
CREATE INDEX fennowRslt__IndxNoS ON fennowRslt (NoSubject);
CREATE INDEX fennowRslt__indxDate ON fennowRslt (Date);
CREATE INDEX fennowRslt__indxAge ON fennowRslt (Age);
