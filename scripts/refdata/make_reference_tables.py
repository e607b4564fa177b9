#!/usr/bin/env python3
"""Writes the kinds of insured, their rule rows and the minimum-income grid of data/reference.

Usage: make_reference_tables.py SOURCE_DIR [OUT_DIR]

SOURCE_DIR holds the gathered public data (kinds_of_insured.csv, mod/mod_2019_2025.csv,
mod/activities_2019_2025.csv); OUT_DIR defaults to data/reference beside this script's
repository. The tables written are CELL120_201901, VT01_<date>_1/_2, VT02_201901,
ACTIVE_CELL12, NOT_NULL, VT23_<date> of 2019 to March 2025, CELL123_<year>01 of 2019 to 2025
and CELL123_202504, PAYMENT (form 6 payment kinds, from form6/payment_kinds.csv) and
VIDOSIGR (form 3 kinds with a known percent, from form3/form3_kinds.csv);
DATEOFCHANGES is rewritten with the dates of every family. The other tables of
data/reference are left as they are. data/reference/SOURCES.md explains every choice
made here.
"""
import csv
import os
import re
import sys

SRC = sys.argv[1]
OUT = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "reference")

VT01_COLUMNS = ["C12", "C16", "C161_16A", "C162", "C163", "C164", "C165", "C165_166", "C17",
                "C171", "C172", "C19", "C21", "C24", "C27", "C29", "C34", "C1801", "C1802",
                "C2001", "C2002", "C2201", "C2202", "C222", "C23", "C25", "C2601", "C2602",
                "C30"]
VT02_COLUMNS = ["C12", "C18", "C2211", "C2212", "C28", "C19_21", "C17_171", "C27"]
TZPB = "0.4/0.5/0.6/0.7/0.8/0.9/1.0/1.1"

# Pension (insurer, insured) by cohort: "_1" born before 1960, "_2" from 1960.
PENSION_III = {"_1": (11.02, 8.78), "_2": (8.22, 6.58)}
PENSION_I_II = {"_1": (14.02, 8.78), "_2": (11.22, 6.58)}
SICK = (2.1, 1.4)
UNEMP = (0.6, 0.4)


def fmt(x):
    return ("%.2f" % x).rstrip("0").rstrip(".")


def split_profile(pension, sick=True, unemp=True, tzpb=True, teachers=False, ppf=None,
                  upf=(2.8, 2.2)):
    """Rates of a kind whose contributions insurer and insured share."""
    out = {}
    for cohort, (pi, pp) in pension.items():
        i, p = pi, pp
        if sick:
            i, p = i + SICK[0], p + SICK[1]
        if unemp:
            i, p = i + UNEMP[0], p + UNEMP[1]
        born_late = cohort == "_2"
        out[cohort] = [dict(C2201=fmt(i), C2202=fmt(p), C222=TZPB if tzpb else "0",
                            C23="4.3" if teachers else "0",
                            # The professional fund is owed for persons born after 1954 only.
                            C25=(ppf if born_late else "0/" + ppf) if ppf else "0",
                            C2601=fmt(upf[0]) if born_late else "0",
                            C2602=fmt(upf[1]) if born_late else "0")]
    return out


def insurer_profile(sick=True, unemp=True):
    """Every contribution on the insurer (state servants, the judiciary)."""
    out = {}
    for cohort, base in (("_1", 19.8), ("_2", 14.8)):
        total = base + (3.5 if sick else 0) + (1 if unemp else 0)
        out[cohort] = [dict(C2201=fmt(total), C2202="0", C222=TZPB, C23="0", C25="0",
                            C2601="5" if cohort == "_2" else "0", C2602="0")]
    return out


def person_profiles(extras):
    """Every contribution on the insured person; `extras` lists the percentage points added to
    the pension rate by each choice the person may make (sickness, unemployment, ...)."""
    out = {}
    for cohort, base in (("_1", 19.8), ("_2", 14.8)):
        out[cohort] = [dict(C2201="0", C2202=fmt(base + e), C222="0", C23="0", C25="0",
                            C2601="0", C2602="5" if cohort == "_2" else "0") for e in extras]
    return out


def merge(*profiles):
    out = {"_1": [], "_2": []}
    for p in profiles:
        for c in out:
            out[c] += p[c]
    return out


# How each kind is insured. sick: insured for sickness and maternity (days 16.2, 16.3, field
# 17); accident: for work accidents (16.5, 16.6); employer: an insurer with the person's pay;
# working_time: field 16 carries the working time; active: fields 12.1 to 12.3 apply;
# minimum: the activity minimum of VT23 applies; health: (insurer, insured) rates of field 22.1.
EMPLOYEE = dict(sick=True, accident=True, employer=True, working_time=True, active=True,
                minimum=True, health=[("4.8", "3.2")], noi_days=True, c16=[">0"])
KINDS = {
    "01": dict(EMPLOYEE, rates=split_profile(PENSION_III)),
    "02": dict(EMPLOYEE, rates=split_profile(PENSION_I_II, ppf="12")),
    "03": dict(EMPLOYEE, rates=split_profile(PENSION_I_II, ppf="7")),
    "04": dict(EMPLOYEE, rates=split_profile(PENSION_III)),
    "05": dict(EMPLOYEE, minimum=False, rates=insurer_profile(), health=[("8", "0")]),
    "08": dict(EMPLOYEE, rates=split_profile(PENSION_III, teachers=True)),
    "09": dict(EMPLOYEE, working_time=False, minimum=False,
               rates=split_profile(PENSION_III, unemp=False)),
    "10": dict(EMPLOYEE, working_time=False, rates=split_profile(PENSION_III)),
    "12": dict(sick=True, accident=False, employer=False, working_time=False, active=False,
               minimum=False, health=[("0", "8")], noi_days=True, c16=[">0"],
               rates=person_profiles([0, 3.5]), pension_only_without_sick=True),
    "14": dict(EMPLOYEE, sick=False, accident=False, working_time=False, minimum=False,
               noi_days=False, rates=split_profile(PENSION_III, sick=False, unemp=False,
                                                   tzpb=False)),
    "16": dict(EMPLOYEE, rates=split_profile(PENSION_III)),
    "24": dict(EMPLOYEE, minimum=False, rates=insurer_profile(), health=[("8", "0")]),
    "26": dict(EMPLOYEE, rates=split_profile(PENSION_III)),
    # The compensation of the Labour Code is shared like pay; that of the Civil Servants Act is
    # the insurer's. The universal fund and health on the compensation are not confirmed, so 0
    # is admitted beside the rates.
    "27": dict(sick=False, accident=False, employer=True, working_time=False, active=True,
               minimum=False, noi_days=False, c16=[">0", "0"],
               health=[("0/4.8/8", "0/3.2")],
               rates={"_1": [dict(C2201="11.02", C2202="8.78", C222="0", C23="0", C25="0",
                                  C2601="0", C2602="0"),
                             dict(C2201="19.8", C2202="0", C222="0", C23="0", C25="0",
                                  C2601="0", C2602="0")],
                      "_2": [dict(C2201="8.22", C2202="6.58", C222="0", C23="0", C25="0",
                                  C2601="0/2.8", C2602="0/2.2"),
                             dict(C2201="14.8", C2202="0", C222="0", C23="0", C25="0",
                                  C2601="0/5", C2602="0")]}),
    "82": dict(EMPLOYEE, rates=split_profile(PENSION_III)),
    "86": dict(sick=False, accident=False, employer=False, working_time=False, active=False,
               minimum=False, health=[("0", "8")], noi_days=False, c16=[">0"],
               rates=person_profiles([0])),
    "87": dict(sick=False, accident=False, employer=False, working_time=False, active=False,
               minimum=False, health=[("0", "8")], noi_days=False, c16=[">0"],
               rates=person_profiles([0])),
    "91": dict(sick=False, accident=False, employer=False, working_time=False, active=False,
               minimum=False, health=[("0", "8")], noi_days=False, c16=[">0"],
               rates=person_profiles([0])),
    # Seafarers pay everything: pension of the III, II or I category, sickness, work accidents
    # at 1.1 and, by choice, unemployment; the professional fund for the II and I category.
    "92": dict(sick=True, accident=True, employer=False, working_time=False, active=False,
               minimum=False, health=[("0", "8")], noi_days=True, c16=[">0"],
               rates={c: [dict(r, C222="1.1", C25="0/7/12") for r in
                          person_profiles([3.5, 4.5, 6.5, 7.5])[c]] for c in ("_1", "_2")}),
    # Medical specialists under the repealed ordinance: all risks like 01; the program itself
    # knows their minimum income by year and treats them as a kind without 12.1 to 12.3.
    "93": dict(EMPLOYEE, active=False, minimum=False, rates=split_profile(PENSION_III)),
    # Ballet dancers: the II-category reading is not confirmed, so the rates of the III
    # category are admitted as well.
    "95": dict(EMPLOYEE, rates=merge(split_profile(PENSION_I_II, ppf="7"),
                                     split_profile(PENSION_III))),
    "96": dict(sick=True, accident=False, employer=False, working_time=False, active=False,
               minimum=False, health=[("0", "0/8")], noi_days=True, c16=[">0"],
               rates=person_profiles([3.5])),
    "97": dict(EMPLOYEE, sick=False, minimum=False, noi_days=False,
               rates=split_profile(PENSION_III, sick=False, unemp=False)),
}
KINDS["13"] = dict(KINDS["12"])
# Health only during unpaid leave: fields 27 and 28, nothing else.
KINDS["28"] = dict(sick=False, accident=False, employer=True, working_time=False, active=True,
                   minimum=False, health_only=True, noi_days=False, c16=["0"], health=[],
                   rates={"_1": [], "_2": []})
# Benefits after the insurance ended: days of 16.2, 16.5 and 16.6 only, no contributions.
KINDS["85"] = dict(sick=True, accident=True, employer=False, working_time=False, active=False,
                   minimum=False, days_only=True, noi_days=False, c16=["0"], health=[],
                   rates={"_1": [], "_2": []})


def zero_or(rate):
    """The rate list of a month without income: the rate may be written or left at 0."""
    return rate if rate == "0" or rate.startswith("0/") else "0/" + rate


def vt01_rows(kind, cohort):
    k = KINDS[kind]
    base = {c: "0" for c in VT01_COLUMNS}
    base.update(C12=kind, C29=">=0", C34=">=0", C30="0")
    rows = []
    if k.get("health_only"):
        rows.append(dict(base, C16="0", C27=">0"))
        return rows
    if k.get("days_only"):
        for c162 in ("0", ">0"):
            rows.append(dict(base, C16="0", C162=c162, C165=">=0"))
        return rows
    for profile in k["rates"][cohort]:
        # Sickness days and child care only for the kinds insured for them; a self-insured
        # person who chose pension only has neither.
        sick = k["sick"] and not (k.get("pension_only_without_sick") and
                                  profile["C2202"] in ("19.8", "14.8"))
        for c16 in k["c16"]:
            for days, income in ((">0", ">0"), ("0", "0"), ("0", ">0")):
                for c162 in ((("0", ">0") if sick else ("0",))):
                    for c163 in ((("0", ">0") if sick else ("0",))):
                        accident_lists = [profile["C222"]]
                        if income == "0" and profile["C222"] != "0":
                            accident_lists = ["0", profile["C222"]]
                        for c222 in accident_lists:
                            row = dict(base, C16=c16, C161_16A=days, C162=c162, C163=c163,
                                       C164=">=0", C165=">=0" if k["accident"] else "0",
                                       C165_166=">=0" if k["accident"] else "0",
                                       C17=">=0" if sick and k["noi_days"] else "0",
                                       C21=income, C222=c222)
                            for col in ("C2201", "C2202", "C23", "C25", "C2601", "C2602"):
                                row[col] = profile[col] if income == ">0" else zero_or(
                                    profile[col])
                            rows.append(row)
    return rows


def vt02_rows(kind):
    k = KINDS[kind]
    base = {c: "0" for c in VT02_COLUMNS}
    base["C12"] = kind
    if k.get("health_only"):
        return [dict(base, C28="8", C27=">0")]
    if k.get("days_only"):
        return [base]
    rows = []
    sick = k["sick"] and k["noi_days"]
    for insurer, insured in k["health"]:
        for income in (">0", "0"):
            for noi in ((("0", ">0") if sick else ("0",))):
                rows.append(dict(base, C2211=insurer if income == ">0" else zero_or(insurer),
                                 C2212=insured if income == ">0" else zero_or(insured),
                                 C19_21=income, C17_171=noi, C18="4.8" if noi == ">0" else "0"))
    return rows


def write(name, columns, rows):
    with open(os.path.join(OUT, name + ".csv"), "w", newline="", encoding="utf-8") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(columns)
        for r in rows:
            w.writerow([r[c] if isinstance(r, dict) else r[i] for i, c in enumerate(columns)])


def check_cp1251(text):
    text.encode("cp1251")
    return text


# ---- kinds and their rule rows ----
names = {r["code"]: r["name_bg"] for r in csv.DictReader(
    open(os.path.join(SRC, "kinds_of_insured.csv"), encoding="utf-8"))}
order = sorted(KINDS)
write("CELL120_201901", ["C120", "NAME"], [[k, check_cp1251(names[k])] for k in order])
for date in ("201901", "202001"):
    for cohort in ("_1", "_2"):
        rows = [r for k in order for r in vt01_rows(k, cohort)]
        write("VT01_" + date + cohort, VT01_COLUMNS, rows)
write("VT02_201901", VT02_COLUMNS, [r for k in order for r in vt02_rows(k)])
write("ACTIVE_CELL12", ["VALID"], [[k] for k in order if KINDS[k]["active"]])

no_time = [k for k in order if not KINDS[k]["working_time"]]
not_null = {
    "C16_4": no_time,
    "C161": ["28"],
    "C162": [k for k in order if not KINDS[k]["sick"] or KINDS[k].get("health_only")],
    "C167": no_time,
    "C168": no_time,
    # Days of incapacity paid by the insurer: only where an insurer pays sick pay.
    "C16A": [k for k in order if not (KINDS[k]["employer"] and KINDS[k]["sick"])],
    "C21": [k for k in order if KINDS[k]["minimum"]],
    # The guaranteed-receivables fund: employment relationships with an insurer that can
    # become insolvent.
    "C29": ["01", "02", "03", "04", "08", "16", "26", "82", "95"],
    # Income tax on employment income (ЗДДФЛ art. 24) withheld by the insurer: every kind with
    # an insurer that pays such income; not civil contracts (14), taxed under art. 65.
    "C31": [k for k in order if KINDS[k]["employer"] and k not in ("14", "28")],
    "ZGVRS": ["01", "02", "03", "04", "08", "16", "26", "82", "95"],
}
height = max(len(v) for v in not_null.values())
cols = list(not_null)
write("NOT_NULL", cols, [[not_null[c][i] if i < len(not_null[c]) else "" for c in cols]
                         for i in range(height)])

# ---- minimum incomes by activity and group, 2019 - March 2025 ----
FLOORS = {"201901": 560, "202001": 610, "202007": 610, "202101": 650, "202201": 650,
          "202204": 710, "202301": 710, "202308": 780, "202401": 933, "202501": 933}
grid = {d: [] for d in FLOORS}
for r in csv.DictReader(open(os.path.join(SRC, "mod", "mod_2019_2025.csv"), encoding="utf-8")):
    d = r["valid_from"][:4] + r["valid_from"][5:7]
    floor = FLOORS[d]
    value = r["amount_bgn"]
    # A value read from the law (high) or from one reliable source (medium) is taken; a value
    # only inferred (low) or not found is replaced by the floor of the period, which no
    # correct income is below.
    if value and r["confidence"] in ("high", "medium"):
        amount = float(value)
        assert amount >= floor, r
    else:
        amount = floor
    grid[d].append(("%02d" % int(r["activity_no"]), r["group"], fmt(amount)))
for d, rows in grid.items():
    rows.sort(key=lambda t: (t[0], int(t[1])))
    write("VT23_" + d, ["C123", "C121", "C21MIN"], rows)

# ---- main activities per year ----
acts = {}
for r in csv.DictReader(open(os.path.join(SRC, "mod", "activities_2019_2025.csv"),
                             encoding="utf-8")):
    acts.setdefault(r["valid_from"][:4] + r["valid_from"][5:7], []).append(
        ("%02d" % int(r["activity_no"]), check_cp1251(r["name_bg"])))
for year in range(2019, 2026):
    rows = sorted(acts["%d01" % year])
    write("CELL123_%d01" % year, ["C123", "NAME"], rows)
# From April 2025 the annex keeps the 86 numbers with the activities of the 2026 list.
with open(os.path.join(OUT, "CELL123_202601.csv"), encoding="utf-8") as f:
    rows = [r for r in csv.reader(f)][1:]
write("CELL123_202504", ["C123", "NAME"], rows)

# ---- payment kinds of form 6 ----
# form6/payment_kinds.csv holds the meanings found for kinds 4 to 9 (medium) and the inferred
# ones of 1 to 3 (low); contributions/payment_kinds.csv is the older, wholly inferred list.
kinds6 = list(csv.DictReader(open(os.path.join(SRC, "form6", "payment_kinds.csv"),
                                  encoding="utf-8")))
assert [r["code"] for r in kinds6] == [str(c) for c in range(1, 10)]
# The wording of kinds 1 to 3 ends in a note on how it was inferred; the user sees their years
# instead.
write("PAYMENT", ["ID_PAYMENT", "PAYMENT"],
      [[r["code"], check_cp1251(re.sub(r" \(описание по полетата [^)]*\)", " (до 2012 г.)",
                                       r["description_bg"]))] for r in kinds6])

# ---- kinds of insured of form 3 ----
# form3/form3_kinds.csv lists the codes found; only a code with a known percent becomes a row
# (a row without one would make the entry and the file checker demand a guessed percent). The
# row is dated from the month its validity starts. No maximum income was found: S_MAX -1.
NO_KIND_NAME = "Вид %s (официалното наименование не е налично)"
vid = []
for r in csv.DictReader(open(os.path.join(SRC, "form3", "form3_kinds.csv"), encoding="utf-8")):
    if not r["procvn"]:
        continue
    n_date = r["valid_from"][:4] + r["valid_from"][5:7]
    vid.append([n_date, r["code"], check_cp1251(r["name_bg"] or NO_KIND_NAME % r["code"]),
                fmt(float(r["procvn"])), r["s_max"] or "-1"])
write("VIDOSIGR", ["N_DATE", "C120", "NAME", "PROCVN", "S_MAX"], sorted(vid))

# ---- change dates ----
families = ["C120", "C122", "C123", "SOCIAL", "HEALTH", "C21_MIN_MAX", "C21_MIN_MAX_26",
            "ADD_VAL", "D3"]
dates = {
    "C120": ["201901"],
    "C122": ["201901"],
    "C123": ["%d01" % y for y in range(2019, 2027)] + ["202504"],
    "SOCIAL": ["201901", "202001"],
    "HEALTH": ["201901"],
    "C21_MIN_MAX": sorted(list(FLOORS) + ["202504", "202601", "202608"]),
    "ADD_VAL": ["201901", "202204", "202401", "202504", "202601", "202608"],
    # The kind picker of form 3 finds its list through this family: every date a VIDOSIGR
    # row starts on is a change date.
    "D3": sorted({row[0] for row in vid}),
}
out_rows = []
for fam in families:
    for d in sorted(dates.get(fam, [])):
        out_rows.append([d if f == fam else "" for f in families])
write("DATEOFCHANGES", families, out_rows)

# ---- Art. 73 paragraph 1: income codes per year and the field rules of each code ----
# art73/type_income.csv lists the codes of each statement year as far as they are known; only
# paragraph 1 codes go into TypeIncome (the paragraph 6 screen has its own fixed list). A code
# without an official name gets the best wording found, marked as not official, or its number.
UNOFFICIAL = " (неофициално наименование)"
NO_NAME = "Код %s (официалното наименование не е налично)"
LAW_WORDING = {
    # Codes that the amount checks tie to the exempt incomes of art. 73(1) t. 4 ЗДДФЛ.
    **{c: "Необлагаеми доходи по чл. 13, ал. 1 от ЗДДФЛ, посочвани по чл. 73, ал. 1, т. 4"
       for c in ("901", "902", "903", "904", "905", "906", "907")},
}
art73 = os.path.join(SRC, "art73")
extra_names = {}
for r in csv.DictReader(open(os.path.join(art73, "type_income_names.csv"), encoding="utf-8")):
    if r["paragraph"] != "1" or not r["name_bg"]:
        continue
    lo, _, hi = r["years"].partition("-")
    for y in range(int(lo), int(hi or lo) + 1):
        extra_names.setdefault((r["type"], y), (r["name_bg"], r["confidence"]))
KNOWN_YEARS = range(2019, 2027)
income = {}
for r in csv.DictReader(open(os.path.join(art73, "type_income.csv"), encoding="utf-8")):
    if r["paragraph"] != "1":
        continue
    name = r["name_bg"].strip()
    if not name and (r["type"], int(r["year"])) in extra_names:
        name = extra_names[(r["type"], int(r["year"]))][0].replace("[…]", "…")
    if not name and r["type"] in LAW_WORDING:
        name = LAW_WORDING[r["type"]]
    if not name:
        name = NO_NAME % r["type"]
    elif "описателно" not in name and "официалн" not in name and r["confidence"] != "high":
        name += UNOFFICIAL
    income[(int(r["year"]), r["type"])] = check_cp1251(name)
years_known = sorted({y for y, _ in income})
assert years_known == list(KNOWN_YEARS), years_known
write("TypeIncome", ["TYPE", "NAME", "YEAR_Income"],
      [[t, income[(y, t)], y] for (y, t) in sorted(income, key=lambda k: (k[0], int(k[1])))])

# V73_2019: the rule rows found; a cell that was not found holds "*", which admits any value,
# so that no correct row is refused for lack of data. A code of TypeIncome without any rule
# row for its rule year gets one with what holds for every code (c11 = X, c15 = V) and "*"
# elsewhere. Rule years: "2022" stands for every year before 2023.
RULE_COLUMNS = ["c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9", "c11", "c12", "c13", "c14",
                "c15"]
rules = []
for r in csv.DictReader(open(os.path.join(art73, "v73_rules.csv"), encoding="utf-8")):
    rules.append([r["C10"], r["CYEAR"]] + [r[c] or "*" for c in RULE_COLUMNS])
have = {(r[0], r[1]) for r in rules}
open_codes = []
for (y, t) in sorted(income, key=lambda k: (k[0], int(k[1]))):
    rule_year = "2022" if y < 2023 else str(y)
    if (t, rule_year) not in have:
        have.add((t, rule_year))
        rules.append([t, rule_year] + ["X" if c == "c11" else "V" if c == "c15" else "*"
                                       for c in RULE_COLUMNS])
        open_codes.append((t, rule_year))
rules.sort(key=lambda r: (r[1], int(r[0])))
write("V73_2019", ["C10", "CYEAR"] + RULE_COLUMNS, rules)
print("V73_2019 rows admitting any value in every person column:",
      ", ".join("%s/%s" % c for c in open_codes))
