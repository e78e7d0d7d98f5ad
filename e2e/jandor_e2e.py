"""Steps of a whole Jandor testing, shared by the tests that run one: every item answered
"Верно" with keys on the test screen and the result saved with the operator password."""

import ostrel_e2e as e2e

ITEMS = 480
NO_TEST = 17


def open_test_screen(over_unfinished=False):
    """From the program's start window to its test screen with the keyboard on it. A subject
    whose last testing was broken off is asked about first: over_unfinished answers that a whole
    new testing is wanted, which the save then puts in place of the unfinished row."""
    e2e.press(e2e.find("СТАРТ", "push button", app="Jandor", timeout=30))
    if over_unfinished:
        e2e.press(e2e.find("Нет", "push button", app="Jandor", timeout=30))
    e2e.find("Инструкция", "dialog", app="Jandor")
    e2e.focus_window("Инструкция")
    e2e.keys("space")
    screen = e2e.find("Тест", "dialog", app="Jandor")
    e2e.focus_window("Тест")
    return screen


def answer_all_true_and_save(screen, password="12", replacing=False):
    """Answers every item and saves; replacing confirms that the saved row takes the place of
    the subject's current one."""
    # Each item: Left highlights "Верно", Return enters it and moves on.
    for start in range(0, ITEMS, 40):
        e2e.keys(*(["Left", "Return"] * min(40, ITEMS - start)))
    # With every item answered the screen offers its exit.
    e2e.press(e2e.find("Выход", "push button", within=screen))
    e2e.save_with_password("Jandor", password)
    if replacing:
        e2e.press(e2e.find("Да", "push button", app="Jandor", timeout=30))


def saved_rows(inst, subject):
    """The subject's result rows: Summ, Cmplt, Scales, Resp."""
    return inst.query('SELECT "Summ", "Cmplt", "Scales", "Resp" FROM "JandorRslt" '
                      'WHERE "NoSubject"=?', (subject,))


def wait_for_saved_row(inst, subject):
    """The one complete row of the subject, once the save has written it."""
    rows = []
    def saved():
        rows[:] = saved_rows(inst, subject)
        return len(rows) == 1 and rows[0][0] == ITEMS
    e2e.wait_until(saved, what="the saved row")
    return rows[0]
