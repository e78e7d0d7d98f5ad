"""Whole testings in the real matrices programs, started as the shell starts them: a fresh
testing under the default conditions first demonstrates the first item with the reward puzzle,
then every item is answered by digit keys with the installation's answer key, saved with the
operator password, and the scored row, the status character and the run flag read back from
the database."""

import struct

import ostrel_e2e as e2e

SUBJECT = 3


def screen_begun(screen):
    """The screen has gone past its instruction: the items' navigator shows."""
    try:
        e2e.find("Следующее задание", "push button", within=screen, timeout=0.5)
        return True
    except AssertionError:
        return False


def enter_screen(demo=None):
    """Waits for the test screen; the instruction comes up over it (unless the conditions
    leave it out) before its items show, and any key takes it away. A demonstration of the
    first item ("Тест" shown on the screen) is watched to its end with demo "watch", or cut
    short with "skip"."""
    screen = e2e.find("Тест", "dialog", timeout=30)
    e2e.wait_until(lambda: e2e.exists("Инструкция", "dialog") or screen_begun(screen),
                   timeout=30, what="the instruction or the items")
    if e2e.exists("Инструкция", "dialog"):
        e2e.focus_window("Инструкция")
        e2e.keys("space")
        e2e.wait_until(lambda: screen_begun(screen), timeout=30,
                       what="the items after the instruction")
    e2e.focus_window("Тест")
    if demo is not None:
        skip = e2e.find("Тест", "push button", within=screen, timeout=30)
        if demo == "watch":
            # Six pieces in turn, each moved, shown for three seconds and taken away again;
            # the picture is of its beginning.
            e2e.screenshot("matrices_demonstration")
            e2e.wait_until(lambda: not e2e.exists("Тест", "push button"), timeout=120,
                           what="the demonstration to end")
        else:
            e2e.press(skip)
            e2e.wait_until(lambda: not e2e.exists("Тест", "push button"), timeout=30,
                           what="the demonstration to be skipped")
        e2e.focus_window("Тест")
    return screen


def answer_screen(key, demo=None):
    """Answers the test screen's items with the key's pieces by digit keys, then leaves it."""
    screen = enter_screen(demo)
    presses = []
    for digit in key:
        presses += [digit, "Right"]
    for start in range(0, len(presses), 40):
        e2e.keys(*presses[start:start + 40])
    e2e.press(e2e.find("Выход", "push button", within=screen))


def run_testing(inst, program, no_test, table, wanted_words, sets=((None, None, None),)):
    """One testing per entry of sets: (set button or None, (first, end) item slice, what to do
    with a demonstration: "watch", "skip" or None when none is due)."""
    key = inst.query("SELECT AnswerKey FROM RavKey WHERE NoTest=?", (no_test,))[0][0]
    prog = e2e.start_as_shell(inst, program, "0|%d|%d|" % (SUBJECT, no_test))
    e2e.find("СТАРТ", "push button", timeout=30)

    def rows():
        return inst.query("SELECT Cmplt, Scales FROM %s WHERE NoSubject=?" % table, (SUBJECT,))
    for button, items, demo in sets:
        if button is not None:
            e2e.press(e2e.find(button))
        e2e.press(e2e.find("СТАРТ", "push button"))
        answer_screen(key if items is None else key[items[0]:items[1]], demo)
        e2e.screenshot("matrices_%d_screen_done" % no_test)
        e2e.save_with_password()
        # The next set starts from the main window once the testing is in its row.
        e2e.wait_until(lambda: not e2e.exists("Сохранение результатов", "dialog") and
                       len(rows()) == 1, what="the testing saved")
    e2e.wait_until(lambda: len(rows()) == 1 and rows()[0][0] == 1, what="the saved row")
    words = struct.unpack("<33h", rows()[0][1])
    for index, value in wanted_words.items():
        assert words[index] == value, (table, index, words)
    assert e2e.status_char(inst, SUBJECT, no_test) == "*"
    e2e.screenshot("matrices_%d_saved" % no_test)
    e2e.close_program(inst, prog, e2e.find("Выход", "push button"))


def press_button(app, *names):
    """Presses a message box's button by any of its names once it shows: Qt's own buttons
    speak the language of the translations installed."""
    shown = []
    e2e.wait_until(lambda: shown.extend(n for n in names
                                        if e2e.exists(n, "push button", app=app)) or shown,
                   timeout=30, what="a button of %r" % (names,))
    e2e.press(e2e.find(shown[0], "push button", app=app))


def time_limit_ends_testing(inst):
    """A one-minute limit set in the conditions dialog ends a testing that the subject leaves
    unanswered; the row is complete as far as the subject could go. The limit is set on a new
    row, and the testing then continues a row on which an earlier session left two answers and
    50 of its 60 seconds, so the limit runs out after ten."""
    subject = 4
    prog = e2e.start_as_shell(inst, "Ulbrek/Quilmar", "0|%d|12|" % subject)
    # Conditions belong to a row: a new one first, then the one-minute limit.
    e2e.press(e2e.find("Новое тестирование", "push button", app="Quilmar", timeout=30))
    e2e.wait_until(lambda: len(inst.query("SELECT 1 FROM RavSPMRslt WHERE NoSubject=?",
                                          (subject,))) == 1, what="the new row")
    e2e.press(e2e.find("Установки...", "menu item", app="Quilmar", showing=False))
    e2e.find("Настройка", "dialog", app="Quilmar")
    e2e.press(e2e.find("Время в мин:", "radio button", app="Quilmar"))
    minutes = e2e.find("Время в мин:", "text", app="Quilmar")
    e2e.focus_window("Настройка")
    minutes.queryComponent().grabFocus()
    e2e.type_text("1")
    e2e.press(e2e.find("Принять", "push button", app="Quilmar"))
    e2e.screenshot("matrices_limit_dialog")
    e2e.press(e2e.find("Ок", "push button", app="Quilmar"))
    e2e.wait_until(lambda: inst.query("SELECT TmLmt FROM RavSPMRslt WHERE NoSubject=?",
                                      (subject,))[0][0] & 0xFFFF == 1, what="the limit stored")
    e2e.close_program(inst, prog, e2e.find("Выход", "push button", app="Quilmar"))

    inst.execute("UPDATE RavSPMRslt SET Resp=?, Summ=2, Time=50 WHERE NoSubject=?",
                 (b"12" + b"0" * 58, subject))
    prog = e2e.start_as_shell(inst, "Ulbrek/Quilmar", "0|%d|12|" % subject)
    e2e.press(e2e.find("СТАРТ", "push button", app="Quilmar", timeout=30))
    e2e.find("Тестирование незавершено. Подолжить ?", "label", app="Quilmar")
    press_button("Quilmar", "Да", "&Да", "Yes")
    enter_screen()
    e2e.find("Ваше время истекло. Спасибо", "label", app="Quilmar", timeout=60)
    e2e.screenshot("matrices_limit_over")
    press_button("Quilmar", "OK", "ОК")
    e2e.save_with_password("Quilmar")
    # The testing continued a stored row: its answers go back into that row.
    press_button("Quilmar", "Да", "Yes")

    def rows():
        return inst.query("SELECT Cmplt, TmLmt, Summ, Time FROM RavSPMRslt WHERE NoSubject=?",
                          (subject,))
    e2e.wait_until(lambda: rows()[0][0] == 1, what="the row completed by the limit")
    cmplt, tmlmt, summ, seconds = rows()[0]
    assert cmplt == 1 and (tmlmt & 0xFFFF) == 1 and summ == 2 and seconds == 60, rows()
    assert e2e.status_char(inst, subject, 12) == "*"
    e2e.close_program(inst, prog, e2e.find("Выход", "push button", app="Quilmar"))


def main():
    inst = e2e.Installation()
    # Standard form: the demonstration of item 1 watched to its end, then five series of
    # twelve, every answer right.
    run_testing(inst, "Ulbrek/Quilmar", 12, "RavSPMRslt",
                {1: 12, 2: 12, 3: 12, 4: 12, 5: 12, 6: 60}, sets=((None, None, "watch"),))
    time_limit_ends_testing(inst)
    # Advanced form: set I (twelve items), then set II (thirty-six) into the same row.
    run_testing(inst, "Ulbrek/Quilden", 10, "RavAPMRslt", {1: 12, 2: 36},
                sets=((None, (0, 12), "skip"), ("Серия II", (12, 48), None)))


if __name__ == "__main__":
    e2e.run(main)
