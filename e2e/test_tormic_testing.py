"""A whole testing in the real Tormic program, started as the shell starts it: every item
answered "Да" with keys on the three-panel test screen, the result saved with the operator
password, and the scored row, the subject's status and the run flag read back from the
database."""

import struct

import ostrel_e2e as e2e

ITEMS = 200
SUBJECT = 3  # a demo subject without rows of this test
# Every item "Да" earns 2 points on each item keyed "Да": E1..L, then the sums of E, N and P.
# The deviations (points - 20) * 5 put E3 on the neutral point (0, the low pole) and N3 on the
# boundary 60 of "Умеренная выраженность".
ALL_YES = [26, 26, 20, 38, 34, 32, 18, 30, 22, 10, 72, 104, 70]


def main():
    e2e.skip_unless_built("Tormic")
    inst = e2e.Installation()
    prog = e2e.start_as_shell(inst, "Tormic/Tormic", "0|%d|5|" % SUBJECT)
    e2e.press(e2e.find("СТАРТ", "push button", app="Tormic", timeout=30))
    e2e.find("Инструкция", "dialog", app="Tormic")
    e2e.focus_window("Инструкция")
    e2e.keys("space")
    screen = e2e.find("Тест", "dialog", app="Tormic")
    e2e.focus_window("Тест")
    e2e.screenshot("tormic_test_screen")
    # Each item: Left presses "Да", Return enters it and moves on.
    for start in range(0, ITEMS, 40):
        e2e.keys(*(["Left", "Return"] * min(40, ITEMS - start)))
    # With every item answered the screen offers its exit.
    e2e.press(e2e.find("Выход", "push button", within=screen))
    e2e.save_with_password("Tormic")

    def saved():
        return inst.query("SELECT Summ, Cmplt, Scales, Resp FROM EysTblRslt WHERE NoSubject=?",
                          (SUBJECT,))
    e2e.wait_until(lambda: len(saved()) == 1 and saved()[0][0] == ITEMS, what="the saved row")
    summ, cmplt, scales, resp = saved()[0]
    assert cmplt == 1, cmplt
    assert bytes(resp) == b"a" * (ITEMS // 2), resp
    words = struct.unpack("<33h", scales)
    assert list(words[1:14]) == ALL_YES, words
    assert all(w == 0 for w in words[14:]), words
    assert e2e.status_char(inst, SUBJECT, 5) == "*"
    e2e.find("Тест завершен (200)", app="Tormic")
    e2e.screenshot("tormic_after_save")

    e2e.close_program(inst, prog, e2e.find("Выход", "push button", app="Tormic"))


if __name__ == "__main__":
    e2e.run(main)
