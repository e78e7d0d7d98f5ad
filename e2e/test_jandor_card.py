"""A birth date typed over the card in the real Jandor program, the way a user does it: a click
into the middle of the old date, the new date typed with real keys, the card saved. The stored
date must be the typed one, with nothing of the old date left in it."""

import subprocess

import pyatspi

import ostrel_e2e as e2e

SUBJECT = 3


def birth_date():
    return inst.query("SELECT BDay FROM tblSubjects WHERE NoSbj=?", (SUBJECT,))[0][0]


def main():
    global inst
    inst = e2e.Installation()
    assert birth_date() != "1990-06-05", birth_date()
    prog = e2e.start_as_shell(inst, "Jandor/Jandor", "0|%d|17|" % SUBJECT)
    field = e2e.find("Дата рождения", "text", app="Jandor", timeout=30)
    x, y, w, h = field.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    # Into the month part of the old date.
    subprocess.run(["xdotool", "mousemove", str(x + w // 3), str(y + h // 2), "click", "1"],
                   check=True, timeout=30)
    e2e.type_text("05.06.1990")
    e2e.press(e2e.find("Сохранить изменения", "push button", app="Jandor"))
    e2e.wait_until(lambda: birth_date() == "1990-06-05", what="the typed birth date stored")
    e2e.screenshot("jandor_card_birth_date")
    e2e.close_program(inst, prog, e2e.find("Выход", "push button", app="Jandor"))


if __name__ == "__main__":
    e2e.run(main)
