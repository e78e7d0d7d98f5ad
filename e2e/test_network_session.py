"""A network testing session on three work places that are folders of this machine, each running
the stand-in work-place program: the assignment table gives the subjects a test, a computer and
a password; the monitor arms the work places, sees the subjects start and finish, imports the
results and resets the work places. One work place vanishes for a while, one subject starts and
finishes between two visits, and a result planted for another subject is not taken."""

import os
import shutil
import sqlite3
import subprocess

import ostrel_e2e as e2e

JANDOR = 17


def wp_db(path):
    return os.path.join(path, "DBVelmore", "tables.sqlite")


def wp_query(path, sql, params=()):
    con = sqlite3.connect(wp_db(path), timeout=10)
    try:
        return con.execute(sql, params).fetchall()
    finally:
        con.close()


def wp_execute(path, sql, params=()):
    con = sqlite3.connect(wp_db(path), timeout=10)
    try:
        con.execute(sql, params)
        con.commit()
    finally:
        con.close()


def start_wp(path):
    proc = subprocess.Popen([os.path.join(path, "Velmore")], cwd=path)
    e2e._started.append(proc)
    e2e.wait_until(lambda: os.path.exists(wp_db(path)), what="the work place's tables")
    return proc


def wp_app(proc):
    """The accessible application of one work-place process (they all bear one name)."""
    import pyatspi
    def look():
        desk = pyatspi.Registry.getDesktop(0)
        for i in range(desk.childCount):
            app = desk.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == proc.pid:
                    return app
            except Exception:
                continue
        return None
    found = []
    e2e.wait_until(lambda: found.append(look()) or found[-1] is not None, timeout=30,
                   what="work place %d on the bus" % proc.pid)
    return found[-1]


def press_button(app, *names):
    shown = []
    e2e.wait_until(lambda: shown.extend(n for n in names
                                        if e2e.exists(n, "push button", app=app)) or shown,
                   timeout=30, what="a button of %r" % (names,))
    e2e.press(e2e.find(shown[0], "push button", app=app))


def subject_begins(proc, password):
    app = wp_app(proc)
    edit = e2e.find("Пароль", "password text", within=app, timeout=30)
    edit.queryEditableText().setTextContents(password)
    e2e.press(e2e.find("Начать", "push button", within=app))


def subject_ends(proc, done, complete):
    app = wp_app(proc)
    spin = e2e.find("Выполнено заданий", "spin button", within=app, timeout=30)
    spin.queryValue().currentValue = done
    if complete:
        e2e.press(e2e.find("Тест завершен полностью", "check box", within=app))
    e2e.press(e2e.find("Закончить", "push button", within=app))


def list_open(combo):
    """The drop-down list of a combo box shows."""
    import pyatspi
    try:
        return any(combo.getChildAtIndex(i).getState().contains(pyatspi.STATE_SHOWING)
                   for i in range(combo.childCount))
    except Exception:  # the list going while it is read
        return False


def click(acc):
    """A real mouse click in the middle of a widget."""
    import pyatspi
    box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", "--sync", str(box.x + box.width // 2),
                    str(box.y + box.height // 2), "click", "1"], check=True, timeout=20)


def main():
    e2e.skip_unless_built("Ostrel", "Velmore")
    inst = e2e.Installation()
    inst.execute("DELETE FROM tblSubjects WHERE NoSbj>3")
    rows_before = inst.query("SELECT COUNT(*) FROM JandorRslt")[0][0]

    velmore = e2e.program_path("Velmore")
    wps, procs = [], []
    for n in (1, 2, 3):
        path = os.path.join(inst.root, "wp%d" % n)
        os.makedirs(path)
        shutil.copy(velmore, os.path.join(path, "Velmore"))
        inst.execute("UPDATE TblPathWp SET PathWp=?, CompName=?, atrWp=1, NoUser=? WHERE NoWP=?",
                     (path, "РМ-%d" % n, n, n))
        wps.append(path)
        procs.append(start_wp(path))

    e2e.start(inst, "Ostrel")
    # The work places window finds the three reachable and active.
    e2e.press(e2e.find("Рабочие места...", "menu item", app="Ostrel", showing=False))
    e2e.find("Рабочие места", "dialog", app="Ostrel", timeout=30)
    e2e.wait_until(lambda: e2e.exists("3", "label", app="Ostrel"), what="three active work places")
    e2e.screenshot("network_work_places")
    e2e.press(e2e.find("Закрыть", "push button", app="Ostrel"))
    e2e.wait_until(lambda: not e2e.exists("Рабочие места", "dialog", app="Ostrel"),
                   what="the work places window closed")
    e2e.press(e2e.find("Таблица назначений...", "menu item", app="Ostrel", showing=False))
    e2e.find("Таблица назначений", "dialog", app="Ostrel", timeout=30)
    e2e.find("Проверка прошла успешно.", "label", app="Ostrel", timeout=30)
    press_button("Ostrel", "OK", "ОК")
    # The subjects have no computer yet: the check with replacement deals the three out.
    e2e.press(e2e.find("Проверка c заменой", "push button", app="Ostrel"))
    e2e.find("Проверка прошла успешно.", "label", app="Ostrel", timeout=30)
    press_button("Ostrel", "OK", "ОК")
    assert inst.query("SELECT Atr FROM tblSubjects ORDER BY NoSbj") == [(1,), (2,), (3,)]

    # A click on the caption 'Испытуемый' selects every row.
    e2e.press(e2e.find("Испытуемый", "push button", app="Ostrel"))
    e2e.wait_until(lambda: e2e.exists(" Отобрано испытуемых - 3 ", "label", app="Ostrel"),
                   what="all three selected")
    e2e.focus_window("Таблица назначений")
    tests = e2e.find("Тест", "combo box", app="Ostrel")
    click(tests)
    # The typed name picks from the open list; Return takes it and closes the list, and the
    # next Return, in the box again, gives the test to the selected subjects.
    e2e.wait_until(lambda: list_open(tests), what="the list of tests")
    e2e.type_text("Jandor")
    e2e.keys("Return")
    e2e.wait_until(lambda: not list_open(tests), what="the list of tests closed")
    e2e.keys("Return")
    press_button("Ostrel", "Да", "&Да", "Yes")
    e2e.wait_until(lambda: inst.query("SELECT COUNT(*) FROM tblSubjects WHERE WPlace=? AND "
                                      "NetAccept=1", (JANDOR,))[0][0] == 3, what="the test assigned")
    e2e.focus_window("Таблица назначений")
    click(e2e.find("Пароль", "password text", app="Ostrel"))
    e2e.type_text("test1")
    e2e.keys("Return")
    press_button("Ostrel", "Да", "&Да", "Yes")
    e2e.wait_until(lambda: inst.query("SELECT COUNT(*) FROM tblSubjects WHERE PssWrd='test1'")[0][0]
                   == 3, what="the passwords")
    # No result row exists before the start is confirmed.
    assert inst.query("SELECT COUNT(*) FROM JandorRslt")[0][0] == rows_before
    e2e.screenshot("network_assignment_table")

    e2e.press(e2e.find("Старт экспериментальной сессии", "push button", app="Ostrel"))
    e2e.find("Мониторинг", "dialog", app="Ostrel", timeout=30)
    e2e.wait_until(lambda: all(wp_query(p, "SELECT NetAccept FROM tblRslt")[0][0] == 1 for p in wps),
                   what="the work places armed")
    for p in wps:
        stored = wp_query(p, "SELECT PssWrd FROM tblRslt")[0][0]
        assert stored.startswith("$argon2") and "test1" not in stored, stored
    dest = {n: inst.query("SELECT DestTstng FROM tblSubjects WHERE NoSbj=?", (n,))[0][0]
            for n in (1, 2, 3)}
    assert all(v > 0 for v in dest.values()), dest
    rows_in_session = inst.query("SELECT COUNT(*) FROM JandorRslt")[0][0]
    e2e.screenshot("network_monitor_armed")

    # Work place 1: a subject that starts and is seen testing; it finishes last.
    subject_begins(procs[0], "test1")
    e2e.wait_until(lambda: e2e.exists("1", "label", app="Ostrel"), what="one subject started")
    # Work place 2: starts and finishes at once.
    subject_begins(procs[1], "test1")
    subject_ends(procs[1], 4, False)
    # Work place 3 vanishes: its program ends and its folder goes away for a while.
    procs[2].kill()
    procs[2].wait()
    shutil.move(wps[2], wps[2] + ".off")
    e2e.wait_until(lambda: inst.query("SELECT Summ FROM JandorRslt WHERE \"NoT\"=?", (dest[2],))[0][0] == 4,
                   timeout=30, what="the fast result imported")
    e2e.screenshot("network_monitor_one_gone")

    shutil.move(wps[2] + ".off", wps[2])
    procs[2] = start_wp(wps[2])
    subject_begins(procs[2], "test1")
    # Someone rewrites the work place's row to another subject before the end.
    wp_execute(wps[2], "UPDATE tblRslt SET NoSubject=1")
    subject_ends(procs[2], 7, True)
    # A complete testing holds every answer, whatever count was typed.
    e2e.wait_until(lambda: wp_query(wps[2], "SELECT Summ, NetAccept FROM tblRslt")[0] == (480, 0),
                   timeout=30, what="the end written by work place 3")
    # Only now does work place 1 finish. The monitor visits the work places in turn, so by the
    # time the first one is shown as all done (its end seen, its result imported, its entry
    # closed) the third one's foreign result has been looked at more than once.
    subject_ends(procs[0], 9, True)
    e2e.wait_until(lambda: inst.query("SELECT Summ FROM JandorRslt WHERE \"NoT\"=?", (dest[1],))[0][0] == 480,
                   timeout=30, what="the first result imported")
    e2e.wait_until(lambda: e2e.exists("РМ-1 - все закончили", app="Ostrel"), timeout=30,
                   what="work place 1 all done")
    assert inst.query("SELECT Summ FROM JandorRslt WHERE \"NoT\"=?", (dest[3],))[0][0] == 0
    assert inst.query("SELECT Summ FROM JandorRslt WHERE \"NoT\"=?", (dest[1],))[0][0] == 480
    assert inst.query("SELECT COUNT(*) FROM JandorRslt")[0][0] == rows_in_session
    # The work place sends its own subject's result after all.
    wp_execute(wps[2], "UPDATE tblRslt SET NoSubject=3")
    e2e.find("Все испытуемые закончили тестирование.", "label", app="Ostrel", timeout=30)
    e2e.screenshot("network_monitor_all_done")
    press_button("Ostrel", "OK", "ОК")
    assert inst.query("SELECT Summ, Cmplt FROM JandorRslt WHERE \"NoT\"=?", (dest[3],))[0] == (480, 1)
    assert e2e.status_char(inst, 1, JANDOR) == "*"
    assert e2e.status_char(inst, 3, JANDOR) == "*"

    e2e.press(e2e.find("Закончить экспериментальную сессию", "push button", app="Ostrel"))
    def reset(p):
        return wp_query(p, "SELECT PssWrd, NetAccept, IntComm FROM tblRslt")[0] in (("", 0, 4),
                                                                                    (None, 0, 4))
    e2e.wait_until(lambda: all(reset(p) for p in wps), timeout=30, what="the work places reset")
    e2e.wait_until(lambda: not e2e.exists("Мониторинг", "dialog", app="Ostrel"), timeout=30,
                   what="the monitor closed")
    e2e.screenshot("network_after_session")


if __name__ == "__main__":
    e2e.run(main)
