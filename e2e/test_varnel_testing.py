"""A whole colour-card testing in the real Varnel program, started as the shell starts it:
both rounds of choices made with digit keys, saved with the operator password, and the scored
row, the status character and the run flag read back from the database."""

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
        return inst.query("SELECT Cmplt, Resp FROM LushRslt WHERE NoSubject=?", (SUBJECT,))
    e2e.wait_until(lambda: len(rows()) == 1 and rows()[0][0] == 1, what="the saved row")
    resp = bytes(rows()[0][1])
    # Two rounds of eight colours, each a permutation of the eight cards.
    assert len(resp) == 16 and sorted(resp[:8]) == sorted(resp[8:]) == list(b"01234567"), resp
    assert e2e.status_char(inst, SUBJECT, 14) == "*"
    e2e.screenshot("varnel_saved")
    e2e.close_program(inst, prog, e2e.find("Выход", "menu item", app="Varnel", showing=False))


if __name__ == "__main__":
    e2e.run(main)
