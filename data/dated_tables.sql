-- family: C120
-- Kinds of insured persons for field 12 (C120: two digits).
CREATE TABLE "CELL120_@D@" (
  C120  TEXT,
  NAME  TEXT
);

-- family: C122
-- Economic-activity codes for field 12.2 (NKID: four characters).
CREATE TABLE "CELL122_@D@" (
  NKID       TEXT,
  NAME_NKID  TEXT
);

-- family: C123
-- Main economic activities of the insurer for field 12.3 (C123: two digits).
CREATE TABLE "CELL123_@D@" (
  C123  TEXT,
  NAME  TEXT
);

-- family: SOCIAL
-- Social-insurance rule rows for persons born before 1960, one row per admissible
-- combination of a kind of insured (C12).
CREATE TABLE "VT01_@D@_1" (
  C12       TEXT,
  C16       TEXT,
  C161_16A  TEXT,
  C162      TEXT,
  C163      TEXT,
  C164      TEXT,
  C165      TEXT,
  C165_166  TEXT,
  C17       TEXT,
  C171      TEXT,
  C172      TEXT,
  C19       TEXT,
  C21       TEXT,
  C24       TEXT,
  C27       TEXT,
  C29       TEXT,
  C34       TEXT,
  C1801     TEXT,
  C1802     TEXT,
  C2001     TEXT,
  C2002     TEXT,
  C2201     TEXT,
  C2202     TEXT,
  C222      TEXT,
  C23       TEXT,
  C25       TEXT,
  C2601     TEXT,
  C2602     TEXT,
  C30       TEXT
);

-- family: SOCIAL
-- Social-insurance rule rows for persons born in 1960 or later, same columns as above.
CREATE TABLE "VT01_@D@_2" (
  C12       TEXT,
  C16       TEXT,
  C161_16A  TEXT,
  C162      TEXT,
  C163      TEXT,
  C164      TEXT,
  C165      TEXT,
  C165_166  TEXT,
  C17       TEXT,
  C171      TEXT,
  C172      TEXT,
  C19       TEXT,
  C21       TEXT,
  C24       TEXT,
  C27       TEXT,
  C29       TEXT,
  C34       TEXT,
  C1801     TEXT,
  C1802     TEXT,
  C2001     TEXT,
  C2002     TEXT,
  C2201     TEXT,
  C2202     TEXT,
  C222      TEXT,
  C23       TEXT,
  C25       TEXT,
  C2601     TEXT,
  C2602     TEXT,
  C30       TEXT
);

-- family: HEALTH
-- Health-insurance rule rows per kind of insured (C12): rate columns C18, C2211, C2212,
-- C28, pattern columns C19_21, C17_171, C27.
CREATE TABLE "VT02_@D@" (
  C12      TEXT,
  C18      TEXT,
  C2211    TEXT,
  C2212    TEXT,
  C28      TEXT,
  C19_21   TEXT,
  C17_171  TEXT,
  C27      TEXT
);

-- family: C21_MIN_MAX
-- Minimum monthly insurable income (decimal text) by main activity and qualification group.
CREATE TABLE "VT23_@D@" (
  C123    TEXT,
  C121    TEXT,
  C21MIN  TEXT
);

-- family: C21_MIN_MAX_26
-- The same for insured persons of kind 26.
CREATE TABLE "VT23_@D@_26" (
  C123    TEXT,
  C121    TEXT,
  C21MIN  TEXT
);
