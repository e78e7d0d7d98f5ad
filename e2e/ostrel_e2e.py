"""End-to-end harness: a temporary installation made by the setup tool, real program processes,
widgets found by their accessible names over AT-SPI, real key presses through xdotool, and the
outcome read back from the installation's database."""

import fcntl
import getpass
import itertools
import os
import shutil
import sqlite3
import subprocess
import tempfile
import threading
import time

import pyatspi

SETUP = os.environ.get("OSTREL_SETUP", "")


def program_path(name):
    """The built executable of a program, as the build passes it in OSTREL_PROGRAMS."""
    for item in os.environ.get("OSTREL_PROGRAMS", "").split(","):
        if "=" in item:
            key, path = item.split("=", 1)
            if key == name:
                return path
    raise AssertionError("program %s was not built" % name)


# The exit code CTest reads as a skipped test (SKIP_RETURN_CODE in e2e/CMakeLists.txt): a skip
# never passes for a test that ran, and the test command fails on any test that did not run.
SKIP_CODE = 77


def skip_unless_built(*names):
    """Exits as a skipped test (CTest's skip code) when a program is not built yet."""
    built = [item.split("=", 1)[0] for item in os.environ.get("OSTREL_PROGRAMS", "").split(",")]
    missing = [n for n in names if n not in built]
    if missing:
        print("skipped: not built:", ", ".join(missing))
        raise SystemExit(SKIP_CODE)


class Installation:
    """A fresh installation made by the setup tool, with the built programs installed into it
    exactly as a user's installation lays them out. With server=True its database is a new,
    empty database on the test server (OSTREL_PG_*), and query/execute go there through psql."""

    def __init__(self, demo=True, password="12", server=False):
        self.server = None
        if server:
            self.server = _test_server()
        self.root = tempfile.mkdtemp(prefix="ostrel-e2e-")
        _installations.append(self)
        target = os.path.join(self.root, "inst")
        args = [SETUP, target] + (["--demo"] if demo else [])
        if self.server:
            self.server = _create_server_database(self.server)
            args += ["--server", "%s:%s/%s" % (self.server["host"], self.server["port"],
                                                 self.server["database"]),
                     "--user", self.server["user"]]
        subprocess.run(args, check=True, stdout=subprocess.DEVNULL)
        _install_programs(target)
        self.path = target
        if password is not None:
            # An older installation's plain first line, which the programs still accept.
            with open(os.path.join(target, "PssWrd"), "w") as f:
                f.write(password)

    def db(self):
        if self.server:
            raise AssertionError("a server installation has no database file")
        con = sqlite3.connect(os.path.join(self.path, "DBNetKvari0", "tables.sqlite"), timeout=10)
        con.create_collation("RU_NOCASE", lambda a, b: (a.casefold() > b.casefold()) - (a.casefold() < b.casefold()))
        return con

    def query(self, sql, params=()):
        if self.server:
            return _pg_query(self.server, _bind(sql, params))
        con = self.db()
        try:
            return con.execute(sql, params).fetchall()
        finally:
            con.close()

    def execute(self, sql, params=()):
        if self.server:
            _psql(self.server, _bind(sql, params))
            return
        con = self.db()
        try:
            con.execute(sql, params)
            con.commit()
        finally:
            con.close()

    def cleanup(self):
        if self.server and self.server.get("created"):
            _psql(dict(self.server, database=self.server["maintenance"]),
                  'DROP DATABASE IF EXISTS "%s" WITH (FORCE)' % self.server["database"], check=False)
        shutil.rmtree(self.root, ignore_errors=True)


def _install_programs(target):
    """Lays the built programs into an installation as `cmake --install` does. The build is
    installed once into a staging folder beside it (cmake copies only what changed), and each
    installation links the staged programs instead of copying them: the executables carry their
    debug information, and parallel tests each holding a full copy ran the disk full."""
    build = os.environ["OSTREL_BUILD_DIR"]
    stage = os.path.join(build, "e2e-install")
    with open(os.path.join(build, "e2e-install.lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        subprocess.run(["cmake", "--install", build, "--prefix", stage],
                       check=True, stdout=subprocess.DEVNULL)
        for folder, _, files in os.walk(stage):
            into = os.path.join(target, os.path.relpath(folder, stage))
            os.makedirs(into, exist_ok=True)
            for name in files:
                source, dest = os.path.join(folder, name), os.path.join(into, name)
                if os.path.lexists(dest):
                    os.remove(dest)
                # Only programs are shared: a test may write any data file of its installation.
                if os.access(source, os.X_OK):
                    try:
                        os.link(source, dest)
                        continue
                    except OSError:
                        pass  # another file system: copy
                shutil.copy2(source, dest)


def _test_server():
    """The test server of this run. Without one a server test is skipped, unless the run
    demands a server (OSTREL_PG_REQUIRED), where its absence is a failure."""
    env = os.environ
    if not env.get("OSTREL_PG_HOST") or not env.get("OSTREL_PG_DATABASE"):
        if env.get("OSTREL_PG_REQUIRED"):
            raise AssertionError("no test server (OSTREL_PG_HOST, OSTREL_PG_DATABASE) though "
                                 "OSTREL_PG_REQUIRED is set")
        print("skipped: no test server")
        raise SystemExit(SKIP_CODE)
    return {"host": env["OSTREL_PG_HOST"], "port": env.get("OSTREL_PG_PORT") or "5432",
            "user": env.get("OSTREL_PG_USER") or getpass.getuser(),
            "maintenance": env["OSTREL_PG_DATABASE"], "database": env["OSTREL_PG_DATABASE"]}


_database_count = itertools.count()


def _create_server_database(server):
    name = "ostrel_e2e_%d_%d" % (os.getpid(), next(_database_count))
    maintenance = dict(server, database=server["maintenance"])
    # A database left by an earlier run under a reused process id.
    _psql(maintenance, 'DROP DATABASE IF EXISTS "%s" WITH (FORCE)' % name)
    _psql(maintenance, 'CREATE DATABASE "%s" TEMPLATE template0 ENCODING \'UTF8\'' % name)
    server.update(database=name, created=True)
    return server


# Separators and the NULL mark of psql's output: control characters no stored value holds.
_FIELD, _RECORD, _NULL = "\x1f", "\x1e", "\x1a"
_MARK = "@@ostrel-e2e-rows@@"


def _psql(server, script, check=True):
    """Runs SQL (or a psql script on stdin) on the server; returns psql's output."""
    conninfo = " ".join("%s='%s'" % (k, str(server[v]).replace("\\", "\\\\").replace("'", "\\'"))
                        for k, v in (("host", "host"), ("port", "port"), ("user", "user"),
                                     ("dbname", "database")))
    proc = subprocess.run(["psql", "-X", "-q", "-A", "-t", "-F", _FIELD, "-R", _RECORD,
                           "-P", "null=" + _NULL, "-v", "ON_ERROR_STOP=1", conninfo, "-f", "-"],
                          input=script.encode("utf-8"), capture_output=True, timeout=60,
                          env=dict(os.environ, PGCLIENTENCODING="UTF8"))
    if check and proc.returncode != 0:
        raise AssertionError("psql failed on %r: %s" % (script, proc.stderr.decode("utf-8", "replace")))
    return proc.stdout.decode("utf-8")


def _pg_query(server, sql):
    """The rows of a query with values as sqlite3 gives them: the column types come from
    \\gdesc, then the query runs."""
    sql = sql.strip().rstrip(";")
    out = _psql(server, "%s\n\\gdesc\n\\echo %s\n%s\n\\g\n" % (sql, _MARK, sql))
    desc, data = out.split(_MARK + "\n", 1)
    types = [line.split(_FIELD)[1] for line in desc.rstrip("\n").split(_RECORD)]
    if not data:
        return []
    return [tuple(_pg_value(v, t) for v, t in zip(row.split(_FIELD), types))
            for row in data[:-1].split(_RECORD)]


def _pg_value(text, pgtype):
    if text == _NULL:
        return None
    if pgtype in ("bigint", "integer", "smallint"):
        return int(text)
    if pgtype == "boolean":
        return int(text == "t")
    if pgtype in ("double precision", "real") or pgtype.startswith("numeric"):
        return float(text)
    if pgtype == "bytea":
        return bytes.fromhex(text[2:])
    return text


def _literal(value):
    """A Python value as an SQL literal for the server."""
    if value is None:
        return "NULL"
    if isinstance(value, bool):  # stored as 0/1 there
        return "1" if value else "0"
    if isinstance(value, (int, float)):
        if value != value or value in (float("inf"), float("-inf")):
            raise ValueError("no SQL literal for %r" % value)
        # In brackets, so that a minus after one in the statement makes no comment.
        return "(%r)" % value
    if isinstance(value, (bytes, bytearray, memoryview)):
        return "decode('%s', 'hex')" % bytes(value).hex()
    if isinstance(value, str):
        if "\0" in value:
            raise ValueError("a NUL character cannot be sent as text")
        # An escape string reads the same whatever standard_conforming_strings says.
        return "E'%s'" % value.replace("\\", "\\\\").replace("'", "''")
    raise TypeError("no SQL literal for %r" % type(value))


def _bind(sql, params):
    """Puts the parameters in place of the sqlite-style ? marks outside quotes."""
    params = list(params)
    out, quote, used = [], None, 0
    for c in sql:
        if quote:
            quote = None if c == quote else quote
        elif c in "'\"":
            quote = c
        elif c == "?":
            if used == len(params):
                raise AssertionError("more ? marks than parameters in %r" % sql)
            c = _literal(params[used])
            used += 1
        out.append(c)
    if used != len(params):
        raise AssertionError("%d parameters for %d ? marks in %r" % (len(params), used, sql))
    return "".join(out)


_started = []
_installations = []
_logs = []


def _wait_for_display(timeout=30.0):
    """Waits until the session's X server takes connections."""
    deadline = time.time() + timeout
    while True:
        probe = subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True, text=True,
                               timeout=30)
        if probe.returncode == 0:
            return
        if time.time() > deadline:
            raise AssertionError("X server %s takes no connections: %s" %
                                 (os.environ.get("DISPLAY"), probe.stderr.strip()))
        time.sleep(0.5)


def start(inst, relpath, *args):
    """Starts a program the way the shell does: the shell's folder is the working folder. On a
    loaded machine a program has been seen to find no X server that took connections a moment
    before and after; such a start, which ends at once without touching the installation, is
    tried again."""
    env = dict(os.environ)
    for attempt in range(3):
        _wait_for_display()
        # The program's messages go to a file (a pipe could fill and stop it); a failed test
        # prints them.
        log = os.path.join(inst.root, "stderr-%d.txt" % len(_logs))
        _logs.append(log)
        with open(log, "w") as err:
            proc = subprocess.Popen([os.path.join(inst.path, relpath)] + list(args),
                                    cwd=inst.path, env=env, stderr=err)
        try:
            proc.wait(timeout=1.5)
        except subprocess.TimeoutExpired:
            _started.append(proc)
            return proc
        with open(log) as err:
            text = err.read()
        if "could not connect to display" not in text:
            _started.append(proc)
            return proc
        print("start %d of %s: %s" % (attempt + 1, relpath, text.strip().splitlines()[0]))
    raise AssertionError("%s could not reach the X server" % relpath)


def _walk(node, pred, depth=0):
    if node is None or depth > 60:
        return None
    try:
        if pred(node):
            return node
        count = node.childCount
    except Exception:
        return None
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        found = _walk(child, pred, depth + 1)
        if found is not None:
            return found
    return None


def find(name=None, role=None, app=None, timeout=20.0, showing=True, within=None):
    """The first accessible whose name (and role) match, in any running application (or below
    the accessible `within`)."""
    deadline = time.time() + timeout
    def pred(a):
        if name is not None and a.name != name:
            return False
        if role is not None and a.getRoleName() != role:
            return False
        if showing and not a.getState().contains(pyatspi.STATE_SHOWING):
            return False
        return True
    while time.time() < deadline:
        if within is not None:
            hit = _walk(within, pred)
            if hit is not None:
                return hit
            time.sleep(0.2)
            continue
        desk = pyatspi.Registry.getDesktop(0)
        for i in range(desk.childCount):
            a = desk.getChildAtIndex(i)
            if a is None or (app is not None and a.name != app) or not _alive(a):
                continue
            hit = _walk(a, pred)
            if hit is not None:
                return hit
        time.sleep(0.2)
    raise AssertionError("not found: name=%r role=%r" % (name, role))


def _alive(app):
    """An application entry of a program that has ended can linger on the bus for a while."""
    try:
        os.kill(app.get_process_id(), 0)
        return True
    except Exception:
        return False


def find_app(name, timeout=20.0):
    """The accessible application of a running program, by its name."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        desk = pyatspi.Registry.getDesktop(0)
        for i in range(desk.childCount):
            a = desk.getChildAtIndex(i)
            if a is not None and a.name == name and _alive(a):
                return a
        time.sleep(0.2)
    raise AssertionError("application not running: " + name)


def text_of(acc):
    t = acc.queryText()
    return t.getText(0, t.characterCount)


def exists(name=None, role=None, app=None):
    try:
        find(name, role, app, timeout=0.5)
        return True
    except AssertionError:
        return False


def press(acc):
    """Presses a button or menu item. A press that opens a modal window is answered only when
    that window closes, so the call is made on its own thread; the test checks the effect."""
    action = acc.queryAction()
    worker = threading.Thread(target=_do_action, args=(action,), daemon=True)
    worker.start()
    worker.join(1.0)


def _do_action(action):
    try:
        action.doAction(0)
    except Exception:  # the reply of a press that opened a modal window may never come
        pass


def is_enabled(acc):
    return acc.getState().contains(pyatspi.STATE_ENABLED)


def focus_window(title):
    """Gives the keyboard to the window with exactly this title."""
    meta = set(".^$*+?()[]{}|\\")
    escaped = "".join("\\" + c if c in meta else c for c in title.strip())
    pattern = "^ *" + escaped + " *$"
    out = subprocess.run(["xdotool", "search", "--sync", "--limit", "1", "--name", pattern],
                         capture_output=True, text=True, timeout=20).stdout.split()
    if out:
        subprocess.run(["xdotool", "windowfocus", "--sync", out[0]], timeout=20)


def keys(*names):
    """Real key presses (xdotool key names: Return, Escape, 1, space, ...)."""
    subprocess.run(["xdotool", "key", "--delay", "30"] + list(names), check=True, timeout=60)


def _focused_text(within=None):
    """The text field that has the keyboard, in any running application (or below the
    accessible `within`)."""
    def focused(a):
        return a.getRoleName() == "text" and a.getState().contains(pyatspi.STATE_FOCUSED)
    if within is not None:
        return _walk(within, focused)
    desk = pyatspi.Registry.getDesktop(0)
    for i in range(desk.childCount):
        app = desk.getChildAtIndex(i)
        if app is None or not _alive(app):
            continue
        hit = _walk(app, focused)
        if hit is not None:
            return hit
    return None


def focused_text(within=None, timeout=20.0):
    """Waits until a text field (below `within`) has the keyboard, as typing needs, and
    returns it."""
    found = []
    wait_until(lambda: found.append(_focused_text(within)) or found[-1] is not None,
               timeout=timeout, what="a text field with the keyboard")
    return found[-1]


def type_text(text):
    """Types text with real keys. A letter that the keyboard map lacks (Russian ones) would be
    typed by remapping a key for a moment, and a busy program that reads the key after the map
    changed back gets another letter or none; such text goes into the focused field through
    the accessibility interface instead, as an on-screen keyboard would put it."""
    if all(ord(c) < 128 for c in text):
        subprocess.run(["xdotool", "type", "--delay", "30", text], check=True, timeout=60)
        return
    field = focused_text(timeout=10)
    caret = field.queryText().caretOffset
    field.queryEditableText().insertText(caret, text, len(text))


def wait_until(cond, timeout=20.0, what="condition"):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if cond():
            return
        time.sleep(0.2)
    raise AssertionError("timed out waiting for " + what)


def written_file(path, ending, timeout=60.0, what="the file"):
    """The bytes of a file that a program writes, once it is written whole: it ends with
    `ending` (blanks after it aside) and its size held between two looks. A file that exists
    may still be being written, and a piece written so far can end as the whole does."""
    seen = [None]
    def whole():
        try:
            with open(path, "rb") as f:
                data = f.read()
        except OSError:
            return False
        done = data.rstrip().endswith(ending) and data == seen[0]
        seen[0] = data
        return done
    wait_until(whole, timeout=timeout, what=what + " written whole")
    return seen[0]


def screenshot(name):
    """Keeps a picture of the screen in the build's e2e-shots folder."""
    folder = os.environ.get("OSTREL_SHOTS", tempfile.gettempdir())
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, name + ".png")
    tool = os.environ.get("OSTREL_SCREENSHOT")
    if tool:
        subprocess.run([tool, path], timeout=30, check=False,
                       env=dict(os.environ, QT_QPA_PLATFORM="xcb"))
    return path


def dump_tree(name):
    """Writes every application's accessible tree next to the screenshots (for failures)."""
    folder = os.environ.get("OSTREL_SHOTS", tempfile.gettempdir())
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + ".txt"), "w") as out:
        def walk(a, depth):
            if a is None or depth > 40:
                return
            try:
                out.write("  " * depth + "%s | %r | showing=%s\n" % (
                    a.getRoleName(), a.name, a.getState().contains(pyatspi.STATE_SHOWING)))
                for i in range(a.childCount):
                    walk(a.getChildAtIndex(i), depth + 1)
            except Exception as exc:  # a window closing while it is read
                out.write("  " * depth + "gone: %s\n" % exc)
        desk = pyatspi.Registry.getDesktop(0)
        for i in range(desk.childCount):
            walk(desk.getChildAtIndex(i), 0)


def run(main):
    """Runs a test's main; on a failure keeps a screenshot and the accessible tree of what was
    on the screen, named after the script."""
    import sys
    name = os.path.splitext(os.path.basename(sys.argv[0]))[0]
    try:
        main()
    except SystemExit as skipped:
        if skipped.code:
            raise
        return
    except BaseException:
        screenshot("FAILED_" + name)
        dump_tree("FAILED_" + name)
        for log in _logs:
            try:
                with open(log) as err:
                    print("--- %s:\n%s" % (os.path.basename(log), err.read()))
            except OSError:
                pass
        raise
    finally:
        for proc in _started:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        for inst in _installations:
            inst.cleanup()


def start_as_shell(inst, relpath, param):
    """Starts a test program as the shell does: Run set first, the start parameter its only
    argument."""
    inst.execute('UPDATE "tblRun" SET "Run"=1')
    return start(inst, relpath, param)


def save_with_password(app=None, password="12"):
    """Answers the results-saving dialog: the password (clearing whatever keys landed in the box
    before), then "Ok" on the proposed choice."""
    find("Сохранение результатов", "dialog", app=app, timeout=30)
    focus_window("Сохранение результатов")
    keys("ctrl+a", "BackSpace")
    type_text(password)
    keys("Return")
    press(find("Ok", "push button", within=find("Сохранение результатов", "dialog", app=app)))


def dismiss_instruction(app, timeout=30.0):
    """The instruction of a testing comes up over the test window; any key takes it away.
    Returns once it has gone, so that the next keys reach the test window."""
    find("Инструкция", "dialog", app=app, timeout=timeout)
    focus_window("Инструкция")
    keys("space")
    wait_until(lambda: not exists("Инструкция", "dialog", app=app), timeout=timeout,
               what="the instruction to close")


def print_preview_to_pdf(preview, path, app=None):
    """Prints the document of a print preview to a PDF file: the preview's print button, then
    the print dialog's file printer with the file name, then its print button; the preview is
    closed afterwards."""
    press(find("Печать", "push button", within=preview))
    field = find("Вывод в файл:", "text", app=app, timeout=30)
    dialog = field
    while dialog is not None and dialog.getRoleName() != "dialog":
        dialog = dialog.parent
    field.queryEditableText().setTextContents(path)
    wait_until(lambda: text_of(field) == path, what="the PDF file name")
    press(find("Печать", "push button", within=dialog))
    wait_until(lambda: not exists("Вывод в файл:", "text", app=app), what="the print dialog to close")
    focus_window(preview.name)
    keys("Escape")


def menu_item(app, *path):
    """Opens the menus of a path and presses its last item."""
    for name in path[:-1]:
        press(find(name, app=app))
    press(find(path[-1], "menu item", app=app))


def printout_text(inst, app, preview_name, *menu_path):
    """Prints the report a menu path previews to a PDF file and returns the PDF's text, its
    blanks and line breaks folded into single blanks."""
    pdf = os.path.join(inst.root, "printout.pdf")
    menu_item(app, *menu_path)
    preview = find(preview_name, "dialog", app=app)
    screenshot(app.lower() + "_printout")
    print_preview_to_pdf(preview, pdf, app=app)
    written_file(pdf, b"%%EOF", what="the PDF")
    return " ".join(subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True,
                                   text=True, timeout=60).stdout.split())


def status_char(inst, subject, no_test):
    test = inst.query('SELECT "Test" FROM "tblSubjects" WHERE "NoSbj"=?', (subject,))[0][0]
    assert len(test) == 64, test
    return test[no_test - 1]


def age_months(inst, subject, date):
    """A row's age as the programs store it: the days from the subject's birth to the row's date
    over 30.45, halves to even."""
    import datetime
    import fractions
    def day(v):
        return v if isinstance(v, datetime.date) else datetime.date.fromisoformat(str(v)[:10])
    bday = inst.query('SELECT "BDay" FROM "tblSubjects" WHERE "NoSbj"=?', (subject,))[0][0]
    return round(fractions.Fraction((day(date) - day(bday)).days * 100, 3045))


def close_program(inst, prog, exit_acc):
    """Closes a test program by its exit and checks it handed control back (Run false)."""
    press(exit_acc)
    prog.wait(timeout=30)
    assert inst.query('SELECT "Run" FROM "tblRun"')[0][0] == 0
