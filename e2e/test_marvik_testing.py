"""A whole portrait-choice testing in the real Marvik program, started as the shell starts it:
the settings confirmed, the real run begun, two cards chosen in each of the six series with
digit keys, the result saved with the operator password, and the row, the status character
and the run flag read back from the database."""

import ostrel_e2e as e2e

SUBJECT = 4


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
        cards = [(series - 1) % 8 + 1, (series + 1) % 8 + 1, (series + 3) % 8 + 1,
                 (series + 5) % 8 + 1]
        presses = []
        for card in cards:
            presses += [str(card), str(card)]
        e2e.keys(*presses)
    e2e.save_with_password("MARVIK")

    def rows():
        return inst.query("SELECT Cmplt, Summ FROM czRslt WHERE NoSubject=?", (SUBJECT,))
    e2e.wait_until(lambda: len(rows()) == 1 and rows()[0][0] == 1, what="the saved row")
    assert rows()[0][1] == 24, rows()
    assert e2e.status_char(inst, SUBJECT, 30) == "*"
    e2e.screenshot("marvik_saved")
    e2e.close_program(inst, prog, e2e.find("Выход", "push button", app="MARVIK"))


if __name__ == "__main__":
    e2e.run(main)
