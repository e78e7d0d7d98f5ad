"""A whole testing in the real Kelvor program, started as the shell starts it: all 18 situations
marked with keys, first marks ("x") on statements 4, 9 and 14 (НУ) everywhere and on statement 2
(БН1) in situations 1 to 9, second marks ("0") on every other statement, and saved with the
operator password. The stored row, the status and the run flag are read back from the database;
the description of НУ and the result matrix show the stanine and the indices worked by hand from
the built-in norms (means 38.40, 29.21, 38.40; SDs 13.60, 18.45, 13.59):
  НУ  = 3 x 18 = 54: (5400 - 3840) x 2 / 1360 + 5 = 7.29 -> 7 (high)
  БН1 = 9:           (900 - 2921) x 2 / 1845 + 5 = 2.81 -> 3
  БН2 = 0:           stanine 1
  OM1 = 7 + 3 = 10, OM2 = 7 + 0 = 7, ЧН1 = 7 - 3 = 4, ЧН2 = 7 - 1 = 6."""

import struct
import subprocess

import pyatspi

import ostrel_e2e as e2e

SUBJECT = 3  # a demo subject without rows of this test
FIRST = {4, 9, 14}


def click(acc):
    """A real mouse click in the middle of the accessible."""
    box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", "--sync", str(box.x + box.width // 2),
                    str(box.y + box.height // 2), "click", "1"], check=True, timeout=20)


def mark(situation, statement):
    first = statement in FIRST or (statement == 2 and situation <= 9)
    return "x" if first else "0"


def expected_resp():
    cells = []
    for s in range(1, 19):
        for j in range(1, 19):
            cells.append(3 if mark(s, j) == "x" else 2)
    return bytes(cells[2 * k] * 16 + cells[2 * k + 1] for k in range(162))


def main():
    e2e.skip_unless_built("Kelvor")
    inst = e2e.Installation()
    prog = e2e.start_as_shell(inst, "Kelvor/Kelvor", "0|%d|26|" % SUBJECT)
    e2e.press(e2e.find("СТАРТ", "push button", app="Kelvor", timeout=30))
    e2e.dismiss_instruction("Kelvor")
    screen = e2e.find("Тест", "dialog", app="Kelvor")
    e2e.focus_window("Тест")
    # Each situation opens with statement 1 highlighted: a mark, then Down to the next
    # statement; Right turns to the next situation.
    for s in range(1, 19):
        seq = []
        for j in range(1, 19):
            seq += [mark(s, j), "Down"]
        seq.append("Right")
        e2e.keys(*seq)
        if s == 1:
            e2e.screenshot("kelvor_situation_screen")
    e2e.press(e2e.find("Выход", "push button", within=screen))
    e2e.save_with_password("Kelvor")

    def saved():
        return inst.query("SELECT Summ, Cmplt, Scales, Resp FROM KelvorRslt WHERE NoSubject=?",
                          (SUBJECT,))
    e2e.wait_until(lambda: len(saved()) == 1 and saved()[0][0] == 18, what="the saved row")
    summ, cmplt, scales, resp = saved()[0]
    assert cmplt == 1, cmplt
    assert bytes(resp) == expected_resp(), resp
    words = struct.unpack("<33h", scales)
    assert list(words[:4]) == [0, 54, 9, 0], words
    assert all(w == 0 for w in words[4:]), words
    assert e2e.status_char(inst, SUBJECT, 26) == "*"

    e2e.find("Тест завершен", app="Kelvor")
    click(e2e.find("54", "table cell", app="Kelvor"))
    e2e.find("  54 (7) высокая мотивация", app="Kelvor")
    e2e.screenshot("kelvor_description")

    e2e.press(e2e.find("Матрица результатов", "menu item", app="Kelvor", showing=False))
    matrix = e2e.find("Матрица результатов", "dialog", app="Kelvor")
    e2e.find("Oбщая мотивация: OM1 = 10   OM2 = 7", app="Kelvor", within=matrix)
    e2e.find("Чистая надежда: ЧН1 = 4   ЧН2 = 6", app="Kelvor", within=matrix)
    e2e.screenshot("kelvor_matrix")
    e2e.focus_window("Матрица результатов")
    e2e.keys("Escape")
    e2e.wait_until(lambda: not e2e.exists("Матрица результатов", "dialog", app="Kelvor"),
                   what="the matrix window to close")

    e2e.close_program(inst, prog, e2e.find("Выход", "push button", app="Kelvor"))


if __name__ == "__main__":
    e2e.run(main)
