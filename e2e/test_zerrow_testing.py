"""A whole testing in the real Zerrow program, started as the shell starts it: every item
answered "Верно" with keys on the test screen, the result saved with the operator password, and
the scored row, the subject's status and the run flag read back from the database."""

import struct

import ostrel_e2e as e2e

ITEMS = 377
SUBJECT = 3  # a demo subject (a man) without rows of this test
# Corrected scores of a man who answers every item "Верно", worked out from the scale keys: the
# true-keyed items of each scale (item 93 counts on scale "5" for a man); K = 1 adds
# round(0.5) = 0 to "1", round(0.4) = 0 to "4", 1 to "7" and "8", round(0.2) = 0 to "9".
ALL_TRUE_MAN = [0, 47, 1, 24, 23, 23, 26, 27, 29, 42, 63, 35, 39]


def main():
    inst = e2e.Installation()
    assert inst.query("SELECT Sex FROM tblSubjects WHERE NoSbj=?", (SUBJECT,))[0][0] == "м"
    assert inst.query("SELECT COUNT(*) FROM ZerrowRslt WHERE NoSubject=?", (SUBJECT,))[0][0] == 0
    prog = e2e.start_as_shell(inst, "Zerrow/Zerrow", "0|%d|16|" % SUBJECT)
    e2e.press(e2e.find("СТАРТ", "push button", app="Zerrow", timeout=30))
    e2e.find("Инструкция", "dialog", app="Zerrow")
    e2e.focus_window("Инструкция")
    e2e.keys("space")
    screen = e2e.find("Тест", "dialog", app="Zerrow")
    e2e.focus_window("Тест")
    e2e.screenshot("zerrow_test_screen")
    # Each item: Left highlights "Верно", Return enters it and moves on.
    for start in range(0, ITEMS, 40):
        e2e.keys(*(["Left", "Return"] * min(40, ITEMS - start)))
    # With every item answered the screen offers its exit.
    e2e.press(e2e.find("Выход", "push button", within=screen))
    e2e.save_with_password("Zerrow")

    def saved():
        return inst.query("SELECT Summ, Cmplt, Scales, Resp FROM ZerrowRslt WHERE NoSubject=?",
                          (SUBJECT,))
    e2e.wait_until(lambda: len(saved()) == 1 and saved()[0][0] == ITEMS, what="the saved row")
    summ, cmplt, scales, resp = saved()[0]
    assert cmplt == 1, cmplt
    words = struct.unpack("<33h", scales)
    assert words[0] == 0, words
    assert list(words[1:14]) == ALL_TRUE_MAN, words
    assert all(w == 0 for w in words[14:]), words
    # Two answers per character: both "Верно" is 'a'; the last pairs item 377 with the spare.
    assert bytes(resp) == b"a" * 188 + b"c", resp
    assert e2e.status_char(inst, SUBJECT, 16) == "*"
    e2e.screenshot("zerrow_after_save")

    e2e.close_program(inst, prog, e2e.find("Выход", "push button", app="Zerrow"))


if __name__ == "__main__":
    e2e.run(main)
