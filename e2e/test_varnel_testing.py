"""A whole colour-card testing in the real Varnel program, started as the shell starts it:
both rounds of choices made with digit keys, saved with the operator password, and every field
of the scored row (checked against the indices worked by hand), the status character and the
run flag read back from the database."""

import datetime
import struct

import ostrel_e2e as e2e

SUBJECT = 3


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
    # Each digit takes the card of its colour, so both rounds rank the colours 0 to 7 in order.
    assert bytes(resp) == b"0123456701234567", resp
    assert summ == 2, summ
    assert str(date)[:10] == datetime.date.today().isoformat(), date
    # Tenths of ВК, СО, УК, УТ of the ranking 0 1 2 3 4 5 6 7 for each round: the main colours
    # 1 to 4 at places 2 to 5, so ВК = 20 × (18 − 4 − 5) / (18 − 2 − 3) = 13.85; the places
    # differ from the norm order 3 4 2 5 1 6 0 7 by 18 in all, so СО = 18 × 100 / 32 = 56.25,
    # 562.5 stored as 562; colour 0 first gives УК = 3 × 100 / 6 = 50; no main colour in places
    # 6 to 8 gives УТ = 0.
    words = struct.unpack("<33h", scales)
    assert list(words) == [10, 138, 562, 500, 0, 138, 562, 500, 0] + [0] * 24, words
    assert e2e.status_char(inst, SUBJECT, 14) == "*"
    e2e.screenshot("varnel_saved")
    e2e.close_program(inst, prog, e2e.find("Выход", "menu item", app="Varnel", showing=False))


if __name__ == "__main__":
    e2e.run(main)
