"""A whole portrait-choice testing in the real Marvik program, started as the shell starts it:
the settings confirmed, the real run begun, four cards (two liked, two disliked) chosen in
each of the six series with
digit keys, the result saved with the operator password, and every field of the row (checked
against the picks and the portrait factors by hand), the status character and the run flag
read back from the database."""

import datetime
import struct

import ostrel_e2e as e2e

SUBJECT = 4

# The factor (1..8) of the portrait at places 1..8 of series 1..6, as the test prints it.
PORTRAIT_FACTOR = [
    [5, 2, 6, 7, 1, 3, 8, 4],
    [4, 8, 3, 1, 7, 6, 2, 5],
    [1, 3, 2, 8, 5, 7, 4, 6],
    [6, 4, 7, 5, 8, 2, 3, 1],
    [3, 7, 4, 6, 2, 5, 1, 8],
    [8, 1, 5, 2, 6, 4, 7, 3],
]


def cards_of(series):
    """The places picked in a series: the first two sympathetic, the next two antipathetic."""
    return [(series - 1) % 8 + 1, (series + 1) % 8 + 1, (series + 3) % 8 + 1, (series + 5) % 8 + 1]


def expected_row():
    """Resp and the Scales words of the picks, worked out by hand: per series the pick counter
    and the ordinal of each place's pick; per factor 16 × its sympathetic picks plus its
    antipathetic ones."""
    resp, words = "", [16] + [0] * 32
    for series in range(1, 7):
        codes = ["0"] * 8
        for ordinal, card in enumerate(cards_of(series), 1):
            codes[card - 1] = str(ordinal)
            words[PORTRAIT_FACTOR[series - 1][card - 1]] += 16 if ordinal <= 2 else 1
        resp += "4" + "".join(codes)
    return resp, words


def main():
    inst = e2e.Installation()
    prog = e2e.start_as_shell(inst, "MARVIK/MARVIK", "0|%d|30|" % SUBJECT)
    e2e.press(e2e.find("СТАРТ", "push button", app="MARVIK", timeout=30))
    settings = e2e.find("Установки", "dialog", app="MARVIK")
    e2e.press(e2e.find("Ok", "push button", within=settings))
    screen = e2e.find("Тестирование", "dialog", app="MARVIK")
    e2e.press(e2e.find("Тестирование", "push button", within=screen))
    e2e.focus_window("Тестирование")
    e2e.screenshot("marvik_screen")
    # Each series: four cards, each chosen by pressing its digit twice (mark, then take).
    for series in range(1, 7):
        presses = []
        for card in cards_of(series):
            presses += [str(card), str(card)]
        e2e.keys(*presses)
    e2e.save_with_password("MARVIK")

    def rows():
        return inst.query("SELECT Cmplt, Summ, Resp, Scales, Date, Age, Mrk FROM czRslt "
                          "WHERE NoSubject=?", (SUBJECT,))
    e2e.wait_until(lambda: len(rows()) == 1 and rows()[0][0] == 1, what="the saved row")
    # The main window stores the age when it shows the saved row.
    e2e.wait_until(lambda: rows()[0][5] == e2e.age_months(inst, SUBJECT, rows()[0][4]),
                   what="the age stored when the row is shown")
    cmplt, summ, resp, scales, date, age, mrk = rows()[0]
    resp_picks, words = expected_row()
    # The picks, then the card behaviour in force (one digit) and "0": no background plan.
    resp = bytes(resp).decode("ascii")
    assert len(resp) == 56 and resp[:54] == resp_picks and resp[54] in "012" and resp[55] == "0", resp
    assert summ == 24, summ
    assert str(date)[:10] == datetime.date.today().isoformat(), date
    assert list(struct.unpack("<33h", scales)) == words, struct.unpack("<33h", scales)
    assert not mrk, mrk
    assert e2e.status_char(inst, SUBJECT, 30) == "*"
    e2e.screenshot("marvik_saved")
    e2e.close_program(inst, prog, e2e.find("Выход", "push button", app="MARVIK"))


if __name__ == "__main__":
    e2e.run(main)
