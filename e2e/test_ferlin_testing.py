"""A whole testing in the real Ferlin program, started as the shell starts it: every statement
answered with the arrow keys of the two-by-two answer block, the result saved with the operator
password, and the scored row, the subject's status and the run flag read back from the
database."""

import struct

import ostrel_e2e as e2e

ITEMS = 46
SUBJECT = 3  # a demo subject without rows of this test
# Items 1..23 answered "Пожалуй, верно", items 24..46 "Пожалуй, неверно". Worked out from the
# keys: scale 1 counts 1, 8, 17, 22 (true side) and 42 (false side); scale 2 counts 11 and 26,
# 33, 41; scale 3 counts 12, 20 and 32; scale 4 counts 24, 34, 39; scale 5 counts 2, 11; scale 6
# counts 4, 12, 14, 21 and 34; the total counts the 11 true-keyed items among 1..23 and the 8
# false-keyed items among 24..46.
SCORES = [5, 4, 3, 3, 2, 5, 19]
RESP = bytes([0x22] * 11 + [0x24] + [0x44] * 11)


def main():
    inst = e2e.Installation()
    prog = e2e.start_as_shell(inst, "Ferlin/Ferlin", "0|%d|18|" % SUBJECT)
    e2e.press(e2e.find("СТАРТ", "push button", app="Ferlin", timeout=30))
    e2e.find("Инструкция", "dialog", app="Ferlin")
    e2e.focus_window("Инструкция")
    e2e.keys("space")
    screen = e2e.find("Тест", "dialog", app="Ferlin")
    e2e.focus_window("Тест")
    # Down highlights "Пожалуй, верно"; Right moves on to "Пожалуй, неверно".
    e2e.keys(*(["Down", "Return"] * 23))
    e2e.screenshot("ferlin_test_screen")
    e2e.keys(*(["Down", "Right", "Return"] * 23))
    e2e.press(e2e.find("Выход", "push button", within=screen))
    e2e.save_with_password("Ferlin")

    def saved():
        return inst.query("SELECT Summ, Cmplt, Resp, Scales FROM ferlinRslt WHERE NoSubject=?",
                          (SUBJECT,))
    e2e.wait_until(lambda: len(saved()) == 1 and saved()[0][0] == ITEMS, what="the saved row")
    summ, cmplt, resp, scales = saved()[0]
    assert cmplt == 1, cmplt
    assert bytes(resp) == RESP, bytes(resp).hex()
    words = struct.unpack("<33h", scales)
    assert words[0] == 0 and list(words[1:8]) == SCORES, words
    assert all(w == 0 for w in words[8:]), words
    assert e2e.status_char(inst, SUBJECT, 18) == "*"
    e2e.screenshot("ferlin_after_save")

    e2e.close_program(inst, prog, e2e.find("Выход", "push button", app="Ferlin"))


if __name__ == "__main__":
    e2e.run(main)
