"""Whole testings in the real Orvath program, started as the shell starts it: all "Да" for a
man, all "Нет" for a woman and all "Не могу выбрать" for another man, answered with keys on the
three-panel test screen and saved with the operator password. The scored rows, the status and
the run flag are read back from the database, and the description of a scale shows the norm
grade of the subject's sex."""

import struct
import subprocess

import pyatspi

import ostrel_e2e as e2e

ITEMS = 200
# Demo subjects without rows of this test: 3 and 5 are men, 4 a woman.
CASES = [
    # subject, Right presses from no highlight, Resp character, raw scores, the cell to click
    # and the description it shows (grades by sex: a man's Суб 21 is 8, a woman's Муж 26 is 10)
    (3, 1, b"a", [31, 35, 21, 35, 27, 4], "21", " Высокий  балл 21 (8)"),
    (4, 2, b"f", [4, 0, 14, 0, 3, 26], "26", " Высокий  балл 26 (10)"),
    (5, 3, b"k", [0, 0, 0, 0, 0, 0], None, None),
]


def click(acc):
    """A real mouse click in the middle of the accessible."""
    box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", "--sync", str(box.x + box.width // 2),
                    str(box.y + box.height // 2), "click", "1"], check=True, timeout=20)


def label_starting(app_name, prefix, timeout=20.0):
    app = e2e.find_app(app_name)
    hit = None
    e2e.wait_until(lambda: e2e._walk(app, lambda a: a.name.startswith(prefix)) is not None,
                   timeout=timeout, what=repr(prefix))
    hit = e2e._walk(app, lambda a: a.name.startswith(prefix))
    return hit.name


def testing(inst, subject, presses, resp, raw, cell, description):
    prog = e2e.start_as_shell(inst, "Orvath/Orvath", "0|%d|6|" % subject)
    e2e.press(e2e.find("СТАРТ", "push button", app="Orvath", timeout=30))
    e2e.find("Инструкция", "dialog", app="Orvath")
    e2e.focus_window("Инструкция")
    e2e.keys("space")
    screen = e2e.find("Тест", "dialog", app="Orvath")
    e2e.focus_window("Тест")
    if subject == 3:
        e2e.screenshot("orvath_test_screen")
    # Each item: Right from no highlight presses "Да", again "Нет", again "Не могу выбрать";
    # Return enters it and moves on.
    item = ["Right"] * presses + ["Return"]
    for start in range(0, ITEMS, 40):
        e2e.keys(*(item * min(40, ITEMS - start)))
    e2e.press(e2e.find("Выход", "push button", within=screen))
    e2e.save_with_password("Orvath")

    def saved():
        return inst.query("SELECT Summ, Cmplt, Scales, Resp FROM OrvathtblRslt WHERE NoSubject=?",
                          (subject,))
    e2e.wait_until(lambda: len(saved()) == 1 and saved()[0][0] == ITEMS, what="the saved row")
    summ, cmplt, scales, stored = saved()[0]
    assert cmplt == 1, cmplt
    assert bytes(stored) == resp * (ITEMS // 2), stored
    words = struct.unpack("<33h", scales)
    assert list(words[1:7]) == raw, words
    assert words[0] == 0 and all(w == 0 for w in words[7:]), words
    assert e2e.status_char(inst, subject, 6) == "*"
    e2e.find("Тест завершен", app="Orvath")
    if cell is not None:
        click(e2e.find(cell, "table cell", app="Orvath"))
        assert label_starting("Orvath", description), description
        e2e.screenshot("orvath_description_%d" % subject)
    e2e.close_program(inst, prog, e2e.find("Выход", "push button", app="Orvath"))


def main():
    e2e.skip_unless_built("Orvath")
    inst = e2e.Installation()
    for case in CASES:
        testing(inst, *case)


if __name__ == "__main__":
    e2e.run(main)
