"""A whole testing in the real Brantis program, started as the shell starts it: 54 items
answered with the arrow keys on the six-panel screen (item i gets answer i mod 6 + 1) and saved
with the operator password. The stored raw scores are checked against a computation from the
questionnaire's key table, the stens shown against the built-in norms, then the dyad and group
windows open on the demo subjects and the printed report is written to PDF and read back."""

import os
import struct
import subprocess

import pyatspi

import ostrel_e2e as e2e

ITEMS = 54
SUBJECT = 5  # a demo subject without rows of this test
# The key: per scale, entries (item, first, last) of the answers that earn a point.
KEY = [
    [(1, 1, 4), (3, 1, 5), (5, 1, 5), (7, 1, 3), (9, 1, 3), (11, 1, 2), (13, 1, 1), (15, 1, 1), (16, 1, 1)],
    [(28, 1, 2), (31, 1, 2), (34, 1, 2), (37, 1, 1), (39, 1, 1), (42, 1, 3), (45, 1, 3), (48, 1, 4), (51, 1, 3)],
    [(30, 1, 4), (33, 1, 5), (36, 1, 3), (41, 1, 5), (44, 1, 4), (47, 1, 5), (50, 1, 2), (53, 1, 4), (54, 1, 3)],
    [(2, 1, 5), (6, 1, 3), (10, 1, 3), (14, 1, 3), (18, 1, 4), (20, 1, 4), (22, 1, 4), (24, 1, 2), (26, 1, 2)],
    [(4, 1, 2), (8, 1, 2), (12, 1, 1), (17, 1, 3), (19, 3, 6), (21, 1, 1), (23, 1, 1), (25, 3, 6), (27, 1, 1)],
    [(29, 1, 1), (32, 1, 2), (35, 5, 6), (38, 1, 3), (40, 5, 6), (43, 1, 1), (46, 4, 6), (49, 1, 1), (52, 5, 6)],
]
# The built-in norms: mean and SD x 100 per scale.
NORMS = [(490, 150), (460, 210), (500, 260), (380, 180), (400, 180), (500, 230)]


def answer(item):
    return item % 6 + 1


def sten(raw, mean, sd):
    x = raw * 100
    if x <= 0:
        return 1
    if x >= 900:
        return 10
    num, den = x - mean + 5 * sd, sd
    q, r = divmod(num, den)
    if 2 * r > den or (2 * r == den and q % 2 == 1):
        q += 1
    return max(1, min(10, q))


def click(acc):
    box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", "--sync", str(box.x + box.width // 2),
                    str(box.y + box.height // 2), "click", "1"], check=True, timeout=20)


def main():
    e2e.skip_unless_built("Brantis")
    inst = e2e.Installation()
    prog = e2e.start_as_shell(inst, "Brantis/Brantis", "0|%d|24|" % SUBJECT)
    e2e.find("Опросник межлистностных отношений", app="Brantis", timeout=30)
    e2e.screenshot("brantis_main")
    e2e.press(e2e.find("СТАРТ", "push button", app="Brantis"))
    e2e.dismiss_instruction("Brantis")
    screen = e2e.find("Тест", "dialog", app="Brantis")
    e2e.focus_window("Тест")
    e2e.find("Обычно", app="Brantis")
    e2e.screenshot("brantis_test_screen")
    # Down from no highlight takes the first answer, each further Down the next; Return enters.
    for start in range(1, ITEMS + 1, 9):
        seq = []
        for item in range(start, min(start + 9, ITEMS + 1)):
            seq += ["Down"] * answer(item) + ["Return"]
        e2e.keys(*seq)
    e2e.press(e2e.find("Выход", "push button", within=screen))
    e2e.save_with_password("Brantis")

    def saved():
        return inst.query("SELECT Summ, Cmplt, Scales, Resp FROM BrantisRslt WHERE NoSubject=?",
                          (SUBJECT,))
    e2e.wait_until(lambda: len(saved()) == 1 and saved()[0][0] == ITEMS, what="the saved row")
    summ, cmplt, scales, resp = saved()[0]
    assert cmplt == 1, cmplt
    codes = [answer(i) for i in range(1, ITEMS + 1)]
    assert bytes(resp) == bytes(16 * codes[2 * i] + codes[2 * i + 1] for i in range(27)), resp
    raw = [sum(1 for item, lo, hi in key if lo <= codes[item - 1] <= hi) for key in KEY]
    words = struct.unpack("<33h", scales)
    assert list(words[1:7]) == raw, (words, raw)
    assert words[0] == 0 and all(w == 0 for w in words[7:]), words
    assert e2e.status_char(inst, SUBJECT, 24) == "*"
    e2e.find("Тест завершен", app="Brantis")

    # The text of scale Ce under the grid: its score and its sten against the built-in norms.
    stens = [sten(r, m, s) for r, (m, s) in zip(raw, NORMS)]
    values = e2e.find("Значения шкал", "table", app="Brantis")
    click(values.queryTable().getAccessibleAt(2, 1))
    expected = " балл %d (%d)" % (raw[2], stens[2])
    e2e.wait_until(lambda: e2e._walk(e2e.find_app("Brantis"),
                                     lambda a: expected in (a.name or "")) is not None,
                   what=repr(expected))
    e2e.screenshot("brantis_scale_text")

    # The dyads of the subject with the demo subjects that have complete rows.
    e2e.press(e2e.find("Совместимость в диадах...", "menu item", app="Brantis", showing=False))
    dyads = e2e.find("Совместимость в диадах", "dialog", app="Brantis", timeout=30)
    e2e.screenshot("brantis_dyads")
    e2e.press(e2e.find("Выход", "push button", within=dyads))
    e2e.press(e2e.find("Совместимость c группой...", "menu item", app="Brantis", showing=False))
    group = e2e.find("Совместимость с группой", "dialog", app="Brantis", timeout=30)
    e2e.screenshot("brantis_group")
    e2e.press(e2e.find("Выход", "push button", within=group))

    # The printed result, through the preview's print to a PDF file.
    e2e.press(e2e.find("Принтер", "menu item", app="Brantis", showing=False))
    preview = e2e.find("Отчет", "dialog", app="Brantis", timeout=30)
    e2e.screenshot("brantis_report")
    pdf = os.path.join(inst.root, "brantis.pdf")
    e2e.print_preview_to_pdf(preview, pdf, app="Brantis")
    e2e.written_file(pdf, b"%%EOF", what="the PDF")
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], check=True, capture_output=True,
                          text=True).stdout
    assert "Опросник межличностных отношений" in text, text
    assert "Соколов Дмитрий Андреевич" in text, text
    assert expected.strip() in text, text

    e2e.close_program(inst, prog, e2e.find("Выход", "push button", app="Brantis"))


if __name__ == "__main__":
    e2e.run(main)
