-- Tables every test program shares: display settings and special scales.

-- Display settings, one record per test number; the record number is NoFnt.
CREATE TABLE tblInit (
  NoFnt INTEGER PRIMARY KEY,
  clWnd INTEGER,
  clFrm INTEGER,
  TxtSz INTEGER,
  BtnSz INTEGER,
  FntTxt TEXT,
  FntPrss TEXT,
  FntFree TEXT,
  FntSubTest TEXT,
  FntCom TEXT,
  FntType TEXT,
  Scr INTEGER
);

-- Special scales built in the answer-distribution window, told apart by NoTest.
CREATE TABLE TblSpScale (
  NoScl INTEGER PRIMARY KEY AUTOINCREMENT,
  NameScl TEXT,
  NoTest INTEGER,
  Smpl INTEGER,
  Homog INTEGER,
  TpScl INTEGER,
  avrg INTEGER,
  sgm INTEGER,
  xmin INTEGER,
  xmax INTEGER,
  cVar INTEGER,
  ValScl BLOB,
  DscrScl MEMO
);
