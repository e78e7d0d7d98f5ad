"""A session on an installation whose database lives on a server: the shell shows the demo card
index, starts Jandor from its Test menu for the second subject and waits disabled; a whole
testing is done and saved there; the result row, the subject's status and the run flag are read
back from the server, and the shell comes back on the same subject showing the new result."""

import ostrel_e2e as e2e
import jandor_e2e as jandor

SUBJECT = 2
FIO = "Петрова Анна Викторовна"


def run_flag(inst):
    return inst.query('SELECT "Run" FROM "tblRun"')[0][0]


def shown_dates(grid):
    return [grid.getChildAtIndex(i).name for i in range(grid.childCount)
            if grid.getChildAtIndex(i).getRoleName() == "table cell"]


def main():
    inst = e2e.Installation(server=True)
    # The demo gives the subject a testing broken off at 150 items.
    assert [r[0] for r in jandor.saved_rows(inst, SUBJECT)] == [150]
    shell = e2e.start(inst, "Ostrel")
    fio = e2e.find("ФИО", "text", app="Ostrel", timeout=30)
    e2e.wait_until(lambda: e2e.text_of(fio) == "Иванов Сергей Петрович", what="the first subject")
    insert_button = e2e.find("Вставить в картотеку", "push button", app="Ostrel")
    assert e2e.is_enabled(insert_button)
    assert run_flag(inst) == 0
    e2e.screenshot("server_shell_card_index")

    e2e.press(e2e.find("Следующая запись", "push button", app="Ostrel"))
    e2e.wait_until(lambda: e2e.text_of(fio) == FIO, what="subject 2")
    e2e.press(e2e.find("Jandor", "menu item", app="Ostrel", showing=False))
    e2e.wait_until(lambda: run_flag(inst) == 1, timeout=30, what="Run set by the shell")
    screen = jandor.open_test_screen(over_unfinished=True)
    assert not e2e.is_enabled(insert_button), "the shell stays disabled while the test runs"
    e2e.screenshot("server_jandor_test_screen")
    jandor.answer_all_true_and_save(screen, replacing=True)

    summ, cmplt, scales, resp = jandor.wait_for_saved_row(inst, SUBJECT)
    assert cmplt == 1, cmplt
    # Two answers a byte, every pair of them "Верно".
    assert resp == b"a" * (jandor.ITEMS // 2), resp
    assert len(scales) == 66, len(scales)
    assert e2e.status_char(inst, SUBJECT, jandor.NO_TEST) == "*"
    e2e.screenshot("server_jandor_after_save")

    e2e.press(e2e.find("Выход", "push button", app="Jandor"))
    e2e.wait_until(lambda: run_flag(inst) == 0, what="Run cleared by Jandor")
    e2e.wait_until(lambda: shell.poll() is not None or e2e.is_enabled(insert_button),
                   what="the shell enabled again")
    assert shell.poll() is None, "the shell ended with %s" % shell.returncode
    assert e2e.text_of(fio) == FIO, e2e.text_of(fio)
    # The results panel lists the subject's rows of the test as the server has them; the
    # panel's text (items done) has no accessible text, the screenshot shows it.
    dates = [".".join(reversed(r[0].split("-"))) for r in
             inst.query('SELECT "Date" FROM "JandorRslt" WHERE "NoSubject"=?', (SUBJECT,))]
    grid = e2e.find("Дата", "table", app="Ostrel")
    e2e.wait_until(lambda: shown_dates(grid) == dates, what="the result rows in the shell")
    e2e.screenshot("server_shell_after_jandor")


if __name__ == "__main__":
    e2e.run(main)
