"""A whole testing in the real Jandor program, started as the shell starts it: every item
answered with keys on the test screen, the result saved with the operator password, and the
scored row, the subject's status and the run flag read back from the database."""

import struct

import ostrel_e2e as e2e

ITEMS = 480
SUBJECT = 3  # a demo subject without rows of this test
# Raw scores of a man who answers every item "Верно": the true-keyed items of each scale.
ALL_TRUE_MAN = [23, 11, 22, 25, 17, 6, 17, 22, 6, 3, 9, 14, 12, 3, 18, 6, 1, 17]


def main():
    inst = e2e.Installation()
    assert inst.query("SELECT Sex FROM tblSubjects WHERE NoSbj=?", (SUBJECT,))[0][0] == "м"
    prog = e2e.start_as_shell(inst, "Jandor/Jandor", "0|%d|17|" % SUBJECT)
    e2e.press(e2e.find("СТАРТ", "push button", app="Jandor", timeout=30))
    e2e.find("Инструкция", "dialog", app="Jandor")
    e2e.focus_window("Инструкция")
    e2e.keys("space")
    screen = e2e.find("Тест", "dialog", app="Jandor")
    e2e.focus_window("Тест")
    e2e.screenshot("jandor_test_screen")
    # Each item: Left highlights "Верно", Return enters it and moves on.
    for start in range(0, ITEMS, 40):
        e2e.keys(*(["Left", "Return"] * min(40, ITEMS - start)))
    # With every item answered the screen offers its exit.
    e2e.press(e2e.find("Выход", "push button", within=screen))
    e2e.save_with_password("Jandor")

    def saved():
        return inst.query("SELECT Summ, Cmplt, Scales FROM JandorRslt WHERE NoSubject=?",
                          (SUBJECT,))
    e2e.wait_until(lambda: len(saved()) == 1 and saved()[0][0] == ITEMS, what="the saved row")
    summ, cmplt, scales = saved()[0]
    assert cmplt == 1, cmplt
    words = struct.unpack("<33h", scales)
    assert list(words[1:19]) == ALL_TRUE_MAN, words
    assert all(w == 0 for w in words[19:]), words
    assert e2e.status_char(inst, SUBJECT, 17) == "*"
    e2e.screenshot("jandor_after_save")

    e2e.close_program(inst, prog, e2e.find("Выход", "push button", app="Jandor"))


if __name__ == "__main__":
    e2e.run(main)
