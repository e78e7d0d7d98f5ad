"""Whole testings in the real Saxtel program, started as the shell starts it: both passes of the
character-type questionnaire, one statement a page chosen with the keys, saved with the operator
password. The saved rows' choices, scale scores and status are read back from the database and
checked against a hand computation from the key, the corrections and the type rules: a clear
single type Э for a boy and the combined type ЭИ for a girl. The printed result of the pair is
rendered to PDF and its text checked."""

import os
import struct
import subprocess

import ostrel_e2e as e2e

TOPICS = 25
# Statements chosen per topic, pass 1 then pass 2 (numbers within the topic). Where a type is
# keyed its statements, elsewhere statements without a key entry, never one statement in the
# same slot of both passes (that would count as an error).
SINGLE = (
    [6, 3, 5, 1, 4, 2, 2, 1, 1, 2, 2, 1, 1, 5, 8, 1, 3, 4, 2, 2, 2, 3, 14, 2, 4],
    [1, 1, 2, 3, 1, 3, 3, 2, 3, 1, 1, 3, 2, 2, 1, 6, 2, 5, 1, 3, 1, 6, 1, 1, 2],
)
PAIR = (
    [6, 3, 5, 2, 4, 2, 2, 4, 1, 2, 2, 1, 3, 5, 1, 1, 5, 4, 2, 2, 5, 3, 13, 5, 4],
    [1, 1, 2, 3, 16, 11, 3, 2, 3, 1, 6, 3, 2, 2, 2, 6, 2, 5, 1, 3, 1, 6, 1, 1, 2],
)
# Scales words 1..30 worked by hand.
# Single: Э 10 (pass 1) + 8 (pass 2) = 18; the corrections of an almost empty key: С 1 and П 1
# (Г < 2), Н 1 (П < 2), П +1 (Н < 2), Ш 2 and И 1 (К = 0). Only Э reaches its threshold.
# Пп: Г=0 and К=<1 hold (Э 12 over its threshold: the rule with о>2, which fails); Дп: Г=<2 and
# Н=<2 give 2; N: С 0..2 gives 2, Э >= 7 one more; Su: +1 for Дп >= 2, -1 for С <= 3.
SINGLE_WORDS = [0, 0, 0, 0, 1, 2, 2, 18, 1, 1, 0] + [0] * 14 + [0, 2, 2, 3, 0]
# Pair: Э 8 (pass 2); И 2+1+1 (pass 1) + 1+1+1 (pass 2) = 7, +1 for К = 0: both 2 over their
# thresholds, a compatible pair. Дз: Э's case finds И>=8 (1), И's none; Пп: Э's Г=0, К=<1 (2);
# Дп: 2 - 1 for И >= 7; Su: -1 for С <= 3 and -1 for И >= 7.
PAIR_WORDS = [0, 0, 0, 0, 1, 2, 2, 8, 8, 1, 0] + [0] * 14 + [1, 2, 1, 3, -2]
# Demo subjects without rows of this test: 3 is a boy, 4 a girl.
CASES = [
    (3, SINGLE, SINGLE_WORDS, "Э"),
    (4, PAIR, PAIR_WORDS, "ЭИ"),
]


def resp(choices):
    """Resp: chr(97 + statement) per slot, three slots a topic, pass 1 then pass 2."""
    out = bytearray()
    for statements in choices:
        for s in statements:
            out += bytes([97 + s, 97, 97])
    return bytes(out)


def menu_item(app, *path):
    """Opens the menus of a path and presses its last item."""
    for name in path[:-1]:
        e2e.press(e2e.find(name, app=app))
    e2e.press(e2e.find(path[-1], "menu item", app=app))


def testing(inst, subject, choices, words, letters):
    prog = e2e.start_as_shell(inst, "Saxtel/Saxtel", "0|%d|15|" % subject)
    e2e.press(e2e.find("СТАРТ", "push button", app="Saxtel", timeout=30))
    e2e.find("Инструкция", "dialog", app="Saxtel")
    e2e.focus_window("Инструкция")
    e2e.keys("space")
    screen = e2e.find("Тест", "dialog", app="Saxtel")
    e2e.focus_window("Тест")
    # Each page: the marker starts on statement 1; Down moves it, Space ticks, Page Down goes on.
    for page in range(2 * TOPICS):
        s = choices[page // TOPICS][page % TOPICS]
        e2e.keys(*(["Down"] * (s - 1) + ["space"] + (["Next"] if page < 2 * TOPICS - 1 else [])))
        if subject == 3 and page == 30:
            e2e.screenshot("saxtel_test_screen")
    e2e.press(e2e.find("Выход", "push button", within=screen))
    e2e.save_with_password("Saxtel")

    def saved():
        return inst.query('SELECT Summ, Cmplt, Scales, Resp FROM SaxtelRslt WHERE NoSubject=?',
                          (subject,))
    e2e.wait_until(lambda: len(saved()) == 1 and saved()[0][0] == 2 * TOPICS, what="the saved row")
    summ, cmplt, scales, stored = saved()[0]
    assert cmplt == 1, cmplt
    assert bytes(stored) == resp(choices), stored
    got = struct.unpack("<33h", scales)
    assert got[0] == 0 and list(got[1:31]) == words and got[31:] == (0, 0), got
    assert e2e.status_char(inst, subject, 15) == "*"
    e2e.find("Тест завершен", app="Saxtel")
    e2e.find("Диагностирован тип", "label", app="Saxtel")
    e2e.find(letters, "label", app="Saxtel")
    e2e.screenshot("saxtel_result_%d" % subject)
    return prog


def printout(inst):
    pdf = os.path.join(inst.root, "saxtel.pdf")
    menu_item("Saxtel", "Файл", "Послать результаты", "Принтер")
    preview = e2e.find("Отчет", "dialog", app="Saxtel", timeout=30)
    e2e.screenshot("saxtel_printout")
    e2e.print_preview_to_pdf(preview, pdf, app="Saxtel")
    e2e.written_file(pdf, b"%%EOF", what="the PDF")
    text = " ".join(subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True,
                                   text=True, timeout=60).stdout.split())
    fio = inst.query("SELECT FIO FROM tblSubjects WHERE NoSbj=4")[0][0]
    for part in ("Патохарактерологический диагностический опросник для подростков", fio,
                 "Полные баллы", "Диагностирован тип: ЭИ", "Дополнительные шкалы",
                 "Спецальные шкалы", "РИСК СОЦ. ДЕЗАПТАЦИИ (Дз=1)",
                 "Обнаружены следующие признаки: И>=8", "Демонстративная попытка."):
        assert part in text, (part, text)


def main():
    e2e.skip_unless_built("Saxtel")
    inst = e2e.Installation()
    for subject, choices, words, letters in CASES:
        prog = testing(inst, subject, choices, words, letters)
        if subject == 4:
            printout(inst)
        e2e.close_program(inst, prog, e2e.find("Выход", "push button", app="Saxtel"))


if __name__ == "__main__":
    e2e.run(main)
