"""A whole testing in the real Jandor program, started as the shell starts it: every item
answered with keys on the test screen, the result saved with the operator password, and the
scored row, the subject's status and the run flag read back from the database."""

import struct

import jandor_e2e as jandor
import ostrel_e2e as e2e

SUBJECT = 3  # a demo subject without rows of this test
# Raw scores of a man who answers every item "Верно": the true-keyed items of each scale.
ALL_TRUE_MAN = [23, 11, 22, 25, 17, 6, 17, 22, 6, 3, 9, 14, 12, 3, 18, 6, 1, 17]


def main():
    inst = e2e.Installation()
    assert inst.query("SELECT Sex FROM tblSubjects WHERE NoSbj=?", (SUBJECT,))[0][0] == "м"
    prog = e2e.start_as_shell(inst, "Jandor/Jandor", "0|%d|17|" % SUBJECT)
    screen = jandor.open_test_screen()
    e2e.screenshot("jandor_test_screen")
    jandor.answer_all_true_and_save(screen)

    summ, cmplt, scales, _ = jandor.wait_for_saved_row(inst, SUBJECT)
    assert cmplt == 1, cmplt
    words = struct.unpack("<33h", scales)
    assert list(words[1:19]) == ALL_TRUE_MAN, words
    assert all(w == 0 for w in words[19:]), words
    assert e2e.status_char(inst, SUBJECT, 17) == "*"
    e2e.screenshot("jandor_after_save")

    e2e.close_program(inst, prog, e2e.find("Выход", "push button", app="Jandor"))


if __name__ == "__main__":
    e2e.run(main)
