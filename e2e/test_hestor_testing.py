"""A whole testing in the real Hestor program, started as the shell starts it: every activity
rated with keys on the three grade lists, the skill of every activity of the fifth sphere rated
"плохо", the result saved with the operator password, and the scored row, the subject's status
and the run flag read back from the database."""

import struct

import ostrel_e2e as e2e

ITEMS = 50
SUBJECT = 3  # a demo subject without rows of this test
# Every rating on its first grade gives 2 + 2 + 2 points per activity: 60 in a sphere. The skill
# gate keeps the fifth sphere, whose activities are rated "плохо (совсем не умею)", at 0.
SPHERES = [60, 60, 60, 60, 0]
GOOD = bytes([0x80 | 1 | 1 << 2 | 1 << 4])
POOR = bytes([0x80 | 3 | 1 << 2 | 1 << 4])


def main():
    e2e.skip_unless_built("Hestor")
    inst = e2e.Installation()
    prog = e2e.start_as_shell(inst, "ZANDEL/Hestor", "0|%d|22|" % SUBJECT)
    e2e.press(e2e.find("СТАРТ", "push button", app="Hestor", timeout=30))
    e2e.find("Инструкция", "dialog", app="Hestor")
    e2e.focus_window("Инструкция")
    e2e.keys("space")
    screen = e2e.find("Тест", "dialog", app="Hestor")
    e2e.focus_window("Тест")
    e2e.screenshot("hestor_test_screen")
    # Each activity: Space on the grade in each list (Tab to the next), Return moves on.
    for item in range(1, ITEMS + 1):
        skill = ["Down", "Down", "space"] if item % 5 == 0 else ["space"]
        e2e.keys(*(skill + ["Tab", "space", "Tab", "space", "Return"]))
    e2e.press(e2e.find("Выход", "push button", within=screen))
    e2e.save_with_password("Hestor")

    def saved():
        return inst.query("SELECT Summ, Cmplt, Scales, Resp FROM hestorRslt WHERE NoSubject=?",
                          (SUBJECT,))
    e2e.wait_until(lambda: len(saved()) == 1 and saved()[0][0] == ITEMS, what="the saved row")
    summ, cmplt, scales, resp = saved()[0]
    assert cmplt == 1, cmplt
    assert bytes(resp) == (GOOD * 4 + POOR) * 10, resp
    words = struct.unpack("<33h", scales)
    assert list(words[1:6]) == SPHERES, words
    assert words[0] == 0 and all(w == 0 for w in words[6:]), words
    assert e2e.status_char(inst, SUBJECT, 22) == "*"
    e2e.find("Тест завершен", app="Hestor")
    e2e.screenshot("hestor_after_save")

    e2e.close_program(inst, prog, e2e.find("Выход", "push button", app="Hestor"))


if __name__ == "__main__":
    e2e.run(main)
