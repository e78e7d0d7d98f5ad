"""A whole colour-card testing in the real Varnel program, started as the shell starts it:
both rounds of choices made with digit keys, saved with the operator password, and every field
of the scored row (checked against the indices worked by hand), the status character and the
run flag read back from the database."""

import datetime
import fractions
import struct

import ostrel_e2e as e2e

SUBJECT = 3
NORM_ORDER = "34251607"


def tenths(choice):
    """ВК, СО, УК, УТ of a ranking of the colours '0'..'7', in tenths rounded half to even."""
    choice = choice.decode("ascii")
    place = {c: i + 1 for i, c in enumerate(choice)}
    deviation = sum(abs(j + 1 - place[c]) for j, c in enumerate(NORM_ORDER))
    vk = fractions.Fraction(20 * (18 - place["3"] - place["4"]), 18 - place["1"] - place["2"])
    so = fractions.Fraction(deviation * 100, 32)
    uk = fractions.Fraction(sum(4 - i for i in (1, 2, 3) if choice[i - 1] in "067") * 100, 6)
    ut = fractions.Fraction(sum(i - 5 for i in (6, 7, 8) if choice[i - 1] in "1234") * 100, 6)
    return [round(10 * v) for v in (vk, so, uk, ut)]


def main():
    inst = e2e.Installation()
    prog = e2e.start_as_shell(inst, "Varnel/Varnel", "0|%d|14|" % SUBJECT)
    e2e.press(e2e.find("СТАРТ", "push button", app="Varnel", timeout=30))
    if e2e.exists("Инструкция", "dialog", app="Varnel"):
        e2e.focus_window("Инструкция")
        e2e.keys("space")
    e2e.find("Тест", "dialog", app="Varnel", timeout=30)
    e2e.focus_window("Тест")
    e2e.screenshot("varnel_cards")
    # Every digit picks the card it names while that card is still on the table; pressing all
    # of them twice over covers both rounds whatever order the cards lie in.
    for _ in range(4):
        e2e.keys(*[str(d) for d in range(8)])
        if e2e.exists("Сохранение результатов", "dialog", app="Varnel"):
            break
    if not e2e.exists("Сохранение результатов", "dialog", app="Varnel"):
        e2e.keys("space")  # the finished screen closes on any key
    e2e.save_with_password("Varnel")

    def rows():
        return inst.query("SELECT Cmplt, Summ, Resp, Scales, Date, Age FROM LushRslt "
                          "WHERE NoSubject=?", (SUBJECT,))
    e2e.wait_until(lambda: len(rows()) == 1 and rows()[0][0] == 1, what="the saved row")
    # The main window stores the age when it shows the saved row.
    e2e.wait_until(lambda: rows()[0][5] == e2e.age_months(inst, SUBJECT, rows()[0][4]),
                   what="the age stored when the row is shown")
    cmplt, summ, resp, scales, date, age = rows()[0]
    # Each digit takes the card of its colour: the first round ranks the colours 0 to 7 in
    # order; where the second one starts depends on whether the last card of a round is taken
    # by itself, so it is only a ranking of all eight.
    assert len(resp) == 16 and bytes(resp[:8]) == b"01234567", resp
    assert sorted(bytes(resp[8:])) == list(b"01234567"), resp
    assert summ == 2, summ
    assert str(date)[:10] == datetime.date.today().isoformat(), date
    words = struct.unpack("<33h", scales)
    assert list(words) == [10] + tenths(bytes(resp[:8])) + tenths(bytes(resp[8:])) + [0] * 24, words
    # The first ranking as worked by hand: main colours 1 to 4 at places 2 to 5 give
    # ВК = 20 × (18 − 4 − 5) / (18 − 2 − 3) = 13.85; the places differ from 3 4 2 5 1 6 0 7 by
    # 18 in all, СО = 56.25 (562.5 stored as 562); colour 0 first gives УК = 50; УТ = 0.
    assert list(words[1:5]) == [138, 562, 500, 0], words
    assert e2e.status_char(inst, SUBJECT, 14) == "*"
    e2e.screenshot("varnel_saved")
    e2e.close_program(inst, prog, e2e.find("Выход", "menu item", app="Varnel", showing=False))


if __name__ == "__main__":
    e2e.run(main)
