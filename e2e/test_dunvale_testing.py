"""Whole testings in the real Dunvale program, started as the shell starts it: every item of
the type questionnaire answered with keys in the item window, the result saved with the
operator password, and the scored row, the subject's status and the run flag read back from the
database.

The answers and the expected scores were worked out by hand from the key table: one testing
prefers E, N, F and P throughout; the other prefers I, S, T and J but takes the E option on
nine items of the E-I dichotomy, so that E and I tie and the tie gives I."""

import struct

import ostrel_e2e as e2e

# The option chosen on items 1..94.
ENFP = ("1212221112121222111121222111222111222111222111222111"
        "121222111211211121221222111222111222112221")
ISTJ_TIE = ("1121212211112121221112111221111221111222111222111222"
            "212111222121123212111111222111222111221112")

# Pole scores E, I, S, N, T, F, J, P, then type, temperament, dominant and auxiliary (each + 1).
ENFP_WORDS = [26, 2, 0, 25, 0, 19, 1, 30, 11, 3, 4, 6]
# T reaches its largest score, 33: the one bonus point of the testing is in it.
ISTJ_TIE_WORDS = [14, 14, 34, 0, 33, 0, 28, 0, 1, 1, 3, 5]


def answer_all(screen, options):
    """Each item: Right moves the focus to the option, Return marks it, Return again moves on
    to the next unanswered item. The last item's second Return stays (every item answered)."""
    batch = []
    for o in options:
        batch += ["Right"] * (int(o) - 1) + ["Return", "Return"]
    for start in range(0, len(batch), 60):
        e2e.keys(*batch[start:start + 60])
    e2e.press(e2e.find("Выход", "push button", within=screen))


def run_testing(inst, subject, options, shot):
    prog = e2e.start_as_shell(inst, "Drevel/Dunvale", "0|%d|7|" % subject)
    e2e.press(e2e.find("СТАРТ", "push button", app="Dunvale", timeout=30))
    screen = e2e.find("Тестирование", "dialog", app="Dunvale", timeout=30)
    e2e.dismiss_instruction("Dunvale")
    e2e.focus_window("Тестирование")
    e2e.screenshot(shot + "_items")
    answer_all(screen, options)
    e2e.save_with_password("Dunvale")

    def rows():
        return inst.query("SELECT Summ, Cmplt, Resp, Scales, Age FROM MyBrtblRslt "
                          "WHERE NoSubject=?", (subject,))
    e2e.wait_until(lambda: len(rows()) == 1 and rows()[0][0] == 94, what="the saved row")
    assert e2e.status_char(inst, subject, 7) == "*"
    e2e.screenshot(shot + "_saved")
    e2e.close_program(inst, prog, e2e.find("Выход", "push button", app="Dunvale"))
    return rows()[0]


def check(row, options, words):
    summ, cmplt, resp, scales, age = row
    assert cmplt == 1, cmplt
    # Two items to a byte, each half the chosen option's bit (option 1 = 4, 2 = 2, 3 = 1).
    bits = [{"1": 4, "2": 2, "3": 1}[o] for o in options]
    assert bytes(resp) == bytes(bits[2 * i] << 4 | bits[2 * i + 1] for i in range(47)), resp
    stored = struct.unpack("<33h", scales)
    assert stored[0] == 0 and list(stored[1:13]) == words, stored
    assert all(w == 0 for w in stored[13:]), stored
    assert age > 0, age


def main():
    inst = e2e.Installation()
    subjects = [n for (n,) in inst.query(
        "SELECT NoSbj FROM tblSubjects WHERE NoSbj NOT IN (SELECT NoSubject FROM MyBrtblRslt) "
        "ORDER BY NoSbj LIMIT 2")]
    check(run_testing(inst, subjects[0], ENFP, "dunvale_enfp"), ENFP, ENFP_WORDS)
    check(run_testing(inst, subjects[1], ISTJ_TIE, "dunvale_tie"), ISTJ_TIE, ISTJ_TIE_WORDS)


if __name__ == "__main__":
    e2e.run(main)
