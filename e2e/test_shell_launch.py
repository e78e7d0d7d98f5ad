"""The shell starts a test program for the current subject, waits for it with its window
disabled, and takes the subject back when the program ends normally or dies."""

import os
import signal
import time

import ostrel_e2e as e2e


def run_flag(inst):
    return inst.query("SELECT Run FROM tblRun")[0][0]


def main():
    inst = e2e.Installation()
    shell = e2e.start(inst, "Ostrel")
    insert_button = e2e.find("Вставить в картотеку", "push button", app="Ostrel")
    assert e2e.is_enabled(insert_button)
    assert run_flag(inst) == 0

    # The second subject is made current, then Jandor is started from the Test menu.
    fio = e2e.find("ФИО", "text", app="Ostrel")
    e2e.press(e2e.find("Следующая запись", "push button", app="Ostrel"))
    e2e.wait_until(lambda: e2e.text_of(fio) == "Петрова Анна Викторовна", what="subject 2")
    e2e.press(e2e.find("Jandor", "menu item", app="Ostrel", showing=False))
    jandor_exit = e2e.find("Выход", "push button", app="Jandor", timeout=30)
    e2e.wait_until(lambda: run_flag(inst) == 1, what="Run set by the shell")
    assert not e2e.is_enabled(insert_button), "the shell stays disabled while the test runs"
    e2e.screenshot("shell_while_jandor_runs")

    # A normal end: the program clears Run, the shell comes back on the same subject.
    e2e.press(jandor_exit)
    e2e.wait_until(lambda: run_flag(inst) == 0, what="Run cleared by Jandor")
    e2e.wait_until(lambda: e2e.is_enabled(insert_button), what="the shell enabled again")
    assert e2e.text_of(fio) == "Петрова Анна Викторовна", e2e.text_of(fio)
    e2e.screenshot("shell_after_jandor")

    # The program dies without clearing Run: the shell notices the process is gone.
    e2e.press(e2e.find("Jandor", "menu item", app="Ostrel", showing=False))
    e2e.find("Выход", "push button", app="Jandor", timeout=30)
    e2e.wait_until(lambda: run_flag(inst) == 1, what="Run set for the second start")
    app = e2e.find_app("Jandor")
    os.kill(app.get_process_id(), signal.SIGKILL)
    e2e.wait_until(lambda: e2e.is_enabled(insert_button), timeout=30,
                   what="the shell recovering from a killed program")
    assert run_flag(inst) == 0
    assert e2e.text_of(fio) == "Петрова Анна Викторовна", e2e.text_of(fio)
    e2e.screenshot("shell_after_killed_jandor")


if __name__ == "__main__":
    e2e.run(main)
