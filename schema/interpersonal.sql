-- The norm sets of the two interpersonal programs, one shape for both, in row order with the
-- built-in ones first (seven of the questionnaire's, two of the achievement-motivation method's):
-- the means x 100 of the program's scales, then their standard deviations x 100, in NValue
-- (little-endian 32-bit integers: 12 for the questionnaire's six scales, 6 for the method's three).
CREATE TABLE BrantisNorms, KelvorNorms (
  NoN INTEGER PRIMARY KEY AUTOINCREMENT,
  NName TEXT,
  NCom TEXT,
  NSex INTEGER,
  NAge TEXT,
  NSmpl INTEGER,
  NValue BLOB
);
