-- Schema of VIDUZA.MDB (SQLite).
--
-- Conventions kept by every table:
--   * Yes/No columns are INTEGER holding -1 (true) or 0 (false).
--   * Money, rates and other amounts are REAL (double precision).
--   * Identifiers, codes, years, months, days, dates and flags kept as text are TEXT,
--     stored as UTF-8 and converted to Windows-1251 only at file boundaries.
--   * NULL is a legal value in every column that has no key role: readers take a NULL text
--     as "" and a NULL number as 0.
--   * Counters numbered by the engine are INTEGER PRIMARY KEY AUTOINCREMENT. Inserting a row
--     with an explicit ID raises the table's entry in sqlite_sequence to at least that ID, so
--     rows copied with their original IDs never collide with rows numbered later.
--
-- The dated reference tables (CELL120_yyyymm, VT01_yyyymm_1 ...) are created from the
-- templates in dated_tables.sql, one set per change date listed in DATEOFCHANGES.
--
-- Every statement ends with a semicolon and no comment or literal contains one, so the file
-- can be split into statements on that character.

------------------------------------------------------------------------------------------------
-- Shared tables
------------------------------------------------------------------------------------------------

-- Employers and insurers, one row per EIK. LAST is true on the current employer only.
-- An employer is an insurance fund when another row holds its EIK in OK.
CREATE TABLE EMPLOYER (
  EIK             TEXT UNIQUE,
  NAME            TEXT,
  CITY            TEXT,
  PKOD            TEXT,
  ADDRES          TEXT,
  EMAIL           TEXT,
  PHONE           TEXT,
  MOBIL           TEXT,
  TD              TEXT,
  ZGVRS           TEXT,
  TR_ZL           TEXT,
  OK              TEXT,
  REPRESANT_EGN   TEXT,
  REPRESANT_NAME  TEXT,
  LAST            INTEGER DEFAULT 0
);
CREATE INDEX EMPLOYER_OK ON EMPLOYER (OK);

-- Ordinal number of the employer's main economic activity, per employer and year.
CREATE TABLE PNOID (
  EIK    TEXT,
  YEAR   TEXT,
  PNOID  TEXT
);
CREATE INDEX PNOID_EIK_YEAR ON PNOID (EIK, YEAR);

-- Natural persons named in declarations and statements. Looked up by EGN, or by EGN and
-- TYPE_IDENT. EGN is deliberately not unique: the same identifier may be kept under
-- different identifier kinds.
CREATE TABLE PEOPLE (
  EGN           TEXT,
  TYPE_IDENT    TEXT,
  FLAG          INTEGER DEFAULT 0,
  FAMILY        TEXT,
  INITIALS      TEXT,
  NAME_P        TEXT,
  SURNAME       TEXT,
  CODE_COUNTRY  TEXT,
  DAY_B         TEXT,
  MONTH_B       TEXT,
  YEAR_B        TEXT,
  SEX           TEXT,
  INVALID       INTEGER DEFAULT 0,
  ADDRES        TEXT,
  CITY          TEXT,
  PKOD          TEXT,
  DISTRICT      TEXT
);
CREATE INDEX PEOPLE_EGN ON PEOPLE (EGN, TYPE_IDENT);

-- Version of the database schema, one row. Readers take the first column of the first row
-- whatever its name, VERSION is this schema's own name for it.
CREATE TABLE INFO (
  VERSION  TEXT
);
INSERT INTO INFO (VERSION) VALUES ('17.03');

-- ToUpdate = 1 in a newly installed database: carry the data of the previous one over.
CREATE TABLE UpdateBase (
  ToUpdate  INTEGER
);
INSERT INTO UpdateBase (ToUpdate) VALUES (1);

-- Allowed percents of the work-accident contribution, listed in row order by the employer
-- screen (the first one is the default). The chosen text is stored in EMPLOYER.TR_ZL.
CREATE TABLE ProcentTrZl (
  ProcentTrZl  TEXT
);
INSERT INTO ProcentTrZl (ProcentTrZl) VALUES ('0.4');
INSERT INTO ProcentTrZl (ProcentTrZl) VALUES ('0.5');
INSERT INTO ProcentTrZl (ProcentTrZl) VALUES ('0.6');
INSERT INTO ProcentTrZl (ProcentTrZl) VALUES ('0.7');
INSERT INTO ProcentTrZl (ProcentTrZl) VALUES ('0.8');
INSERT INTO ProcentTrZl (ProcentTrZl) VALUES ('0.9');
INSERT INTO ProcentTrZl (ProcentTrZl) VALUES ('1.0');
INSERT INTO ProcentTrZl (ProcentTrZl) VALUES ('1.1');

-- Exports whose file is written under a temporary name and not yet given its own (see
-- store/atomic_export.h). STATE "W": being written, nothing marked; "R": the marks are
-- committed and the file still has to be renamed to TARGET. Emptied at every start; never
-- carried into a new database.
CREATE TABLE PENDING_EXPORT (
  ID         INTEGER PRIMARY KEY AUTOINCREMENT,
  TEMP_PATH  TEXT NOT NULL,
  TARGET     TEXT NOT NULL,
  STATE      TEXT NOT NULL
);

------------------------------------------------------------------------------------------------
-- Declaration form 1
------------------------------------------------------------------------------------------------

-- One row per declaration. Several rows may share person, employer and month (regular,
-- corrective with K_KOR "1", deleting with K_KOR "8"), so there is no natural key.
-- Fields 12 to 16 are coded texts, fields 17 to 34 numbers.
CREATE TABLE TARV1 (
  ID             INTEGER PRIMARY KEY AUTOINCREMENT,
  EIK            TEXT,
  EGN            TEXT,
  YEAR           TEXT,
  MONTH          TEXT,
  K_KOR          TEXT,
  C12            TEXT,
  C121           TEXT,
  C122           TEXT,
  C123           TEXT,
  C124           TEXT,
  C13            TEXT,
  C131           TEXT,
  C14            TEXT,
  C15            TEXT,
  C16            TEXT,
  C161           TEXT,
  C162           TEXT,
  C163           TEXT,
  C164           TEXT,
  C165           TEXT,
  C166           TEXT,
  C16A           TEXT,
  C167           TEXT,
  C168           TEXT,
  C17            REAL,
  C171           REAL,
  C172           REAL,
  C1801_2000     REAL,
  C1802_2000     REAL,
  C18            REAL,
  C19            REAL,
  C2001          REAL,
  C2002          REAL,
  C21            REAL,
  C2201          REAL,
  C2202          REAL,
  C2211          REAL,
  C2212          REAL,
  C2221          REAL,
  C2301          REAL,
  C24            REAL,
  C2501          REAL,
  C2601          REAL,
  C2602          REAL,
  C27            REAL,
  C2801          REAL,
  C29            REAL,
  C30            REAL,
  C31            REAL,
  C31A           REAL,
  C32            REAL,
  C33            REAL,
  C34            REAL,
  SEND           TEXT,
  ERROR_C        TEXT,
  DATE_CREATE    TEXT,
  DATE_MODIFIED  TEXT
);
CREATE INDEX TARV1_EIK_YEAR_MONTH ON TARV1 (EIK, YEAR, MONTH, EGN);
CREATE INDEX TARV1_EGN ON TARV1 (EGN);

------------------------------------------------------------------------------------------------
-- Declaration form 6
------------------------------------------------------------------------------------------------

-- One row per declaration with up to four payment columns. The digit n = 1..4 at the end of
-- a column name is the payment column, amount Cfn is field f (10..17) of payment column n.
-- A payment column with an empty KOD_Kn is empty.
CREATE TABLE TARV6 (
  ID             INTEGER PRIMARY KEY AUTOINCREMENT,
  EIK            TEXT,
  KOD_K1         TEXT,
  KOD_K2         TEXT,
  KOD_K3         TEXT,
  KOD_K4         TEXT,
  KOD_PAYMENT1   TEXT,
  KOD_PAYMENT2   TEXT,
  KOD_PAYMENT3   TEXT,
  KOD_PAYMENT4   TEXT,
  MONTH_I1       TEXT,
  MONTH_I2       TEXT,
  MONTH_I3       TEXT,
  MONTH_I4       TEXT,
  YEAR_I1        TEXT,
  YEAR_I2        TEXT,
  YEAR_I3        TEXT,
  YEAR_I4        TEXT,
  DATE_PAYMENT1  TEXT,
  DATE_PAYMENT2  TEXT,
  DATE_PAYMENT3  TEXT,
  DATE_PAYMENT4  TEXT,
  C101           REAL,
  C102           REAL,
  C103           REAL,
  C104           REAL,
  C111           REAL,
  C112           REAL,
  C113           REAL,
  C114           REAL,
  C121           REAL,
  C122           REAL,
  C123           REAL,
  C124           REAL,
  C131           REAL,
  C132           REAL,
  C133           REAL,
  C134           REAL,
  C141           REAL,
  C142           REAL,
  C143           REAL,
  C144           REAL,
  C151           REAL,
  C152           REAL,
  C153           REAL,
  C154           REAL,
  C161           REAL,
  C162           REAL,
  C163           REAL,
  C164           REAL,
  C171           REAL,
  C172           REAL,
  C173           REAL,
  C174           REAL,
  SEND           TEXT,
  DATE_CREATE    TEXT,
  DATE_MODIFIED  TEXT
);
CREATE INDEX TARV6_EIK ON TARV6 (EIK);

-- Payment kinds of form 6: codes "1" .. "9" with their descriptions, installation data.
CREATE TABLE PAYMENT (
  ID_PAYMENT  TEXT,
  PAYMENT     TEXT
);

------------------------------------------------------------------------------------------------
-- Declaration form 3
------------------------------------------------------------------------------------------------

-- One row per person of a declaration. A declaration is the set of rows sharing EIK, YEAR,
-- MONTH, C5 (kind of insured) and K_KOR.
CREATE TABLE TARV3 (
  ID             INTEGER PRIMARY KEY AUTOINCREMENT,
  EIK            TEXT,
  C5             TEXT,
  MONTH          TEXT,
  YEAR           TEXT,
  K_KOR          TEXT,
  EGN            TEXT,
  C9             TEXT,
  C10            TEXT,
  C11            REAL,
  C12            REAL,
  DATE_CREATE    TEXT,
  DATE_MODIFIED  TEXT,
  SEND           TEXT,
  ERROR_C        TEXT
);
CREATE INDEX TARV3_EIK_PERIOD ON TARV3 (EIK, YEAR, MONTH, C5, K_KOR);
CREATE INDEX TARV3_EGN ON TARV3 (EGN);

------------------------------------------------------------------------------------------------
-- Art. 73 statements
------------------------------------------------------------------------------------------------

-- Statement header. TYPE_D: false for paragraph 1, true for paragraph 6. A deleted statement
-- keeps its rows and has DELETED = -1, new rows start live from the default.
CREATE TABLE CHL73 (
  ID       INTEGER PRIMARY KEY AUTOINCREMENT,
  EIK      TEXT,
  YEAR_D   TEXT,
  IS_TERM  INTEGER DEFAULT 0,
  TYPE_D   INTEGER DEFAULT 0,
  DELETED  INTEGER DEFAULT 0
);
CREATE INDEX CHL73_EIK ON CHL73 (EIK, DELETED);

-- Paragraph 1 income rows, one per line of the statement, POR 1, 2, 3 ... without gaps.
-- Columns of fields a row does not have stay NULL (C02 included, hence no default).
CREATE TABLE CHL73_DETAILS1 (
  ID    INTEGER PRIMARY KEY AUTOINCREMENT,
  ID_P  INTEGER,
  POR   INTEGER,
  C01   INTEGER,
  C02   INTEGER,
  C03   INTEGER,
  C04   TEXT,
  C05   TEXT,
  C06   TEXT,
  C07   TEXT,
  C08   TEXT,
  C09   TEXT,
  C10   TEXT,
  C11   REAL,
  C12   REAL,
  C13   REAL,
  C14   INTEGER,
  C15   TEXT
);
CREATE INDEX CHL73_DETAILS1_ID_P ON CHL73_DETAILS1 (ID_P, POR);

-- Paragraph 6 person rows. MARKED is a working mark while a statement is edited, false at rest.
CREATE TABLE CHL73_DETAILS6 (
  ID      INTEGER PRIMARY KEY AUTOINCREMENT,
  ID_P    INTEGER,
  C01     INTEGER,
  C02     INTEGER,
  C03     TEXT,
  C04     TEXT,
  C05     TEXT,
  C06     TEXT,
  C07     INTEGER,
  C81     REAL,
  C82     REAL,
  C83     REAL,
  C08     REAL,
  C09     REAL,
  C10     REAL,
  C11     REAL,
  C12     REAL,
  C13     REAL,
  C14     REAL,
  C15     REAL,
  C16     REAL,
  C17     REAL,
  C18     REAL,
  C19     REAL,
  C20     REAL,
  C21     REAL,
  C22     REAL,
  MARKED  INTEGER DEFAULT 0
);
CREATE INDEX CHL73_DETAILS6_ID_P ON CHL73_DETAILS6 (ID_P);

-- Paragraph 6 income rows, one per person, income code and paying employer. ID_D is the ID
-- of the CHL73_DETAILS6 person row. There is no ID column: the export joins this table to
-- CHL73_DETAILS6 and reads ID as the person row's key.
CREATE TABLE CHL736_EMPL (
  ID_D    INTEGER,
  C01     TEXT,
  C021    TEXT,
  C022    TEXT,
  C03     REAL,
  C04     REAL,
  C05     REAL,
  C07     REAL,
  C07A    REAL,
  C07B    REAL,
  C08     REAL,
  C09     REAL,
  C10     REAL,
  C23     TEXT,
  MARKED  INTEGER DEFAULT 0
);
CREATE INDEX CHL736_EMPL_ID_D ON CHL736_EMPL (ID_D);

-- Names of paying employers that are not in EMPLOYER.
CREATE TABLE EMPLOYER_73 (
  EIK     TEXT,
  NAME_P  TEXT
);
CREATE INDEX EMPLOYER_73_EIK ON EMPLOYER_73 (EIK);

-- Income codes of each year, listed in order of TYPE. YEAR_Income is compared as a number.
CREATE TABLE TypeIncome (
  TYPE         TEXT,
  NAME         TEXT,
  YEAR_Income  INTEGER
);
CREATE INDEX TypeIncome_YEAR ON TypeIncome (YEAR_Income, TYPE);

-- Countries in listing order (ID), KOD is the code stored with a person.
CREATE TABLE Countries (
  ID      INTEGER,
  NAME_C  TEXT,
  KOD     TEXT
);

-- Field rules of paragraph 1 rows: per income code (C10) and rule year (CYEAR) one or more
-- rows, one marker per form column ("X", "N", "V", "X=0", "X-1", "X-0/1" ...).
CREATE TABLE V73_2019 (
  C10    TEXT,
  CYEAR  TEXT,
  c2     TEXT,
  c3     TEXT,
  c4     TEXT,
  c5     TEXT,
  c6     TEXT,
  c7     TEXT,
  c8     TEXT,
  c9     TEXT,
  c11    TEXT,
  c12    TEXT,
  c13    TEXT,
  c14    TEXT,
  c15    TEXT
);
CREATE INDEX V73_2019_C10_CYEAR ON V73_2019 (C10, CYEAR);

------------------------------------------------------------------------------------------------
-- Art. 47e statements
------------------------------------------------------------------------------------------------

-- Statement header, soft-deleted like CHL73. IDs are read as 16-bit values (up to 32767).
CREATE TABLE CHL47 (
  ID       INTEGER PRIMARY KEY AUTOINCREMENT,
  EIK      TEXT,
  YEAR_D   TEXT,
  DELETED  INTEGER DEFAULT 0
);
CREATE INDEX CHL47_EIK ON CHL47 (EIK, DELETED);

-- Rows of Part II (PART = 2) and Part III (PART = 3). The names live in PEOPLE.
CREATE TABLE CHL47_DETAILS (
  ID_P        INTEGER,
  POR         INTEGER,
  PART        INTEGER,
  CORR        INTEGER,
  ID_TYPE     INTEGER,
  IDENT       TEXT,
  PROFIT      REAL,
  YEARPROFIT  REAL
);
CREATE INDEX CHL47_DETAILS_ID_P ON CHL47_DETAILS (ID_P, PART, POR);

------------------------------------------------------------------------------------------------
-- Insurance fund payments
------------------------------------------------------------------------------------------------

-- Payments of an insurance fund. ID is assigned by the program (largest ID + 1, 0 for the
-- first payment), not by the engine.
CREATE TABLE PAYMENTS_OK (
  ID             INTEGER PRIMARY KEY,
  OK             TEXT,
  SUM2DISTR      REAL,
  SUM_TOTAL      REAL,
  SMETKA         TEXT,
  DATE_CREATE    TEXT,
  DATE_MODIFIED  TEXT,
  SEND           TEXT
);
CREATE INDEX PAYMENTS_OK_OK ON PAYMENTS_OK (OK);

-- Distribution lines of a payment. (EIK, TYPE) is unique within one payment, which the
-- distribution screen enforces.
CREATE TABLE DISTRIBUTION (
  ID          INTEGER PRIMARY KEY AUTOINCREMENT,
  ID_PAYMENT  INTEGER,
  EIK         TEXT,
  TYPE        TEXT,
  NAME_EIK    TEXT,
  SUMA        REAL
);
CREATE INDEX DISTRIBUTION_ID_PAYMENT ON DISTRIBUTION (ID_PAYMENT);
CREATE INDEX DISTRIBUTION_EIK ON DISTRIBUTION (EIK);

------------------------------------------------------------------------------------------------
-- Protocol template and error texts
------------------------------------------------------------------------------------------------

-- The RTF protocol templates: rows are written in stored order, each either a placeholder
-- (by ID) or a fragment whose Info holds the bytes as hexadecimal pairs. FORM is the form
-- whose template the row belongs to (0 form 1, 1 form 6, 2 form 3). Filled at installation
-- from data/protocols/*.rtf.
CREATE TABLE Protokol (
  ID    INTEGER,
  Info  TEXT,
  FORM  INTEGER
);

-- Descriptions of the record-check codes of the form 1, form 3 and form 6 file checks.
CREATE TABLE ERRORS (
  Kod    INTEGER,
  Descr  TEXT
);
CREATE TABLE ERRORSD3 (
  Kod    INTEGER,
  Descr  TEXT
);
CREATE TABLE ERRORSD6 (
  Kod    INTEGER,
  Descr  TEXT
);

------------------------------------------------------------------------------------------------
-- Reference tables that are not dated by name
------------------------------------------------------------------------------------------------

-- Change dates (YYYYMM) of each family of reference tables, one family per column, NULL in
-- the columns a row does not date.
CREATE TABLE DATEOFCHANGES (
  C120            TEXT,
  C122            TEXT,
  C123            TEXT,
  SOCIAL          TEXT,
  HEALTH          TEXT,
  C21_MIN_MAX     TEXT,
  C21_MIN_MAX_26  TEXT,
  ADD_VAL         TEXT,
  D3              TEXT
);

-- Qualification groups of field 12.1 ("1" .. "9").
CREATE TABLE CELL121 (
  C121  TEXT,
  NAME  TEXT
);

-- Kinds of insured for which fields 12.1 to 12.3 apply.
CREATE TABLE ACTIVE_CELL12 (
  VALID  TEXT
);

-- Kinds of insured listed per rule family, one column per family, NULL where a row lists
-- no kind for that family.
CREATE TABLE NOT_NULL (
  C16_4  TEXT,
  C161   TEXT,
  C162   TEXT,
  C167   TEXT,
  C168   TEXT,
  C16A   TEXT,
  C21    TEXT,
  C29    TEXT,
  C31    TEXT,
  ZGVRS  TEXT
);

-- Ceilings of the declared amounts, one row per change date (PERIOD, YYYYMM).
CREATE TABLE ADD_VAL (
  PERIOD  TEXT,
  C17     REAL,
  C171    REAL,
  C172    REAL,
  C17_12  REAL,
  C19     REAL,
  C21     REAL,
  C27     REAL,
  C27_15  REAL
);

-- Working-day calendar: per year and month a string of one digit per day, "1" a working
-- day and "0" a day off.
CREATE TABLE KALENDAR (
  YEAR  TEXT,
  "01"  TEXT,
  "02"  TEXT,
  "03"  TEXT,
  "04"  TEXT,
  "05"  TEXT,
  "06"  TEXT,
  "07"  TEXT,
  "08"  TEXT,
  "09"  TEXT,
  "10"  TEXT,
  "11"  TEXT,
  "12"  TEXT
);

-- Kinds of insured of form 3, dated by N_DATE (YYYYMM). PROCVN is the contribution percent
-- and S_MAX the income maximum (none when not above -1), both decimal texts.
CREATE TABLE VIDOSIGR (
  N_DATE  TEXT,
  C120    TEXT,
  NAME    TEXT,
  PROCVN  TEXT,
  S_MAX   TEXT
);
CREATE INDEX VIDOSIGR_N_DATE ON VIDOSIGR (N_DATE, C120);
