#!/usr/bin/env python3
"""Writes the protocol templates data/protocols/protocol_d1.rtf, protocol_d6.rtf and protocol_d3.rtf.

The texts below are the templates' source: plain RTF 1.x with the Bulgarian text written as
UTF-8 here and as \\'hh escapes of Windows-1251 in the files, so each file opens as a document
in any word processor. "@@NNN@@" marks a placeholder; the installation turns the files into
the rows of the table Protokol. A backslash right before a mark placeholder (@@247@@ in form 1,
@@245@@ in form 6) makes the written mark 'f5 the letter "х" in the box.

Run from the repository root: python3 scripts/protocols/make_protocol_templates.py
"""
import pathlib

HEADER = (
    r"{\rtf1\ansi\ansicpg1251\deff0\deflang1026"
    "\r\n"
    r"{\fonttbl{\f0\froman\fcharset204 Times New Roman;}{\f1\fswiss\fcharset204 Arial;}}"
    "\r\n"
    r"\paperw11906\paperh16838\margl1418\margr1134\margt1134\margb1134"
    "\r\n"
)

SIGNATURE = r"""\pard\sa120\fs24 Подадените данни са проверени и отговарят на първичните документи.\par
\pard\par\par
\pard\tx5000 Дата: ....................\tab Съставил: ..............................\par
\pard\tx5000\tab {\i\fs20 (име, фамилия, подпис)}\par
\pard\par
\pard\tx5000\tab Ръководител: ..............................\par
\pard\tx5000\tab {\i\fs20 (име, фамилия, подпис)}\par
\pard\par
\pard\qc М.П.\par
}
"""

D1 = HEADER + r"""\pard\qc\sa120\f1\b\fs32 ПРОТОКОЛ\par
\fs24 за подадени данни с Декларация образец №1 „Данни за осигуреното лице“\b0\par
\pard\par
\pard\sa120\f0\fs24 Осигурител: \b @@204@@\b0\par
ЕИК/БУЛСТАТ: \b @@209@@\b0\par
Година: \b @@235@@\b0\par
Месеци: от \b @@255@@\b0  до \b @@258@@\b0\par
Брой подадени записи: \b @@261@@\b0\par
\pard\par
\pard\sa120 Няма основание за подаване на Декларация образец №6: [\b \@@247@@\b0 ]\par
Брой Декларации образец №6, за които има основание: \b @@269@@\b0\par
\pard\par
""" + SIGNATURE

D6 = HEADER + r"""\pard\qc\sa120\f1\b\fs32 ПРОТОКОЛ\par
\fs24 за подадени данни с Декларация образец №6 „Данни за дължимите вноски и данък“\b0\par
\pard\par
\pard\sa120\f0\fs24 Осигурител: \b @@204@@\b0\par
ЕИК/БУЛСТАТ: \b @@209@@\b0\par
Година: \b @@235@@\b0\par
Брой подадени декларации: \b @@269@@\b0\par
\pard\par
\pard\sa120 Няма основание за подаване на Декларация образец №6: [\b \@@245@@\b0 ]\par
Брой Декларации образец №6, за които има основание: \b @@261@@\b0\par
\pard\par
""" + SIGNATURE

D3 = HEADER + r"""\pard\qc\sa120\f1\b\fs32 ПРОТОКОЛ\par
\fs24 за подадени данни с Декларация образец №3 „Данни за здравно осигуряване на лица, осигурени от държавния бюджет“\b0\par
\pard\par
\pard\sa120\f0\fs24 Задължено лице: \b @@204@@\b0\par
ЕИК/БУЛСТАТ: \b @@209@@\b0\par
Година: \b @@235@@\b0\par
Месец: \b @@255@@\b0\par
Брой подадени записи: \b @@265@@\b0\par
\pard\par
""" + SIGNATURE


def rtf_bytes(text: str) -> bytes:
    out = bytearray()
    for ch in text.replace("\r\n", "\n").replace("\n", "\r\n"):
        b = ch.encode("cp1251")
        if b[0] >= 0x80:
            out += ("\\'%02x" % b[0]).encode("ascii")
        else:
            out += b
    return bytes(out)


def main() -> None:
    folder = pathlib.Path("data/protocols")
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "protocol_d1.rtf").write_bytes(rtf_bytes(D1))
    (folder / "protocol_d6.rtf").write_bytes(rtf_bytes(D6))
    (folder / "protocol_d3.rtf").write_bytes(rtf_bytes(D3))


if __name__ == "__main__":
    main()
