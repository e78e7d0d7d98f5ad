"""Whole testings in the real Pellum program for both of its variants, started as the shell
starts it: every item answered with keys, saved with the operator password, and the scored row,
the subject's status character and the run flag read back from the database."""

import struct

import ostrel_e2e as e2e


def run_testing(inst, subject, no_test, table):
    prog = e2e.start_as_shell(inst, "Fraskel/Pellum", "0|%d|%d|" % (subject, no_test))
    e2e.press(e2e.find("СТАРТ", "push button", app="Pellum", timeout=30))
    screen = e2e.find("Тест", "dialog", app="Pellum", timeout=30)
    e2e.dismiss_instruction("Pellum")
    e2e.focus_window("Тест")
    e2e.screenshot("pellum_%d_screen" % no_test)
    # Left selects the first answer, Return enters it; the exit shows once all are answered.
    for _ in range(30):
        e2e.keys(*(["Left", "Return"] * 20))
        try:
            e2e.find("Выход", "push button", within=screen, timeout=0.5)
            break
        except AssertionError:
            pass
    e2e.press(e2e.find("Выход", "push button", within=screen))
    e2e.save_with_password("Pellum")

    def rows():
        return inst.query("SELECT Cmplt, Summ, Resp, Scales FROM %s WHERE NoSubject=?" % table,
                          (subject,))
    e2e.wait_until(lambda: len(rows()) == 1 and rows()[0][0] == 1, what="the saved row")
    assert e2e.status_char(inst, subject, no_test) == "*"
    e2e.screenshot("pellum_%d_saved" % no_test)
    e2e.close_program(inst, prog, e2e.find("Выход", "push button", app="Pellum"))
    return rows()[0]


def main():
    inst = e2e.Installation()
    cmplt, summ, resp, scales = run_testing(inst, 3, 1, "catCPQRslt")
    # 120 items, every one answered with the first answer: two answers to a character; the
    # raw score of factor A is the count of its items keyed on the first answer.
    assert summ == 120 and bytes(resp) == b"a" * 60, (summ, resp)
    assert struct.unpack("<33h", scales)[1] == 6, struct.unpack("<33h", scales)
    cmplt, summ, resp, scales = run_testing(inst, 5, 2, "catHSPQRslt")
    assert summ > 0, summ


if __name__ == "__main__":
    e2e.run(main)
