"""The matrices programs' tools in the real programs: the intelligence line of a stored row
checked against a hand computation from the installation's placeholder norm set, the windows
behind the result and card-index commands opened and closed, a stored row deleted from the main
window, and every menu item of both programs enabled."""

import datetime
import struct
from fractions import Fraction

import ostrel_e2e as e2e

SUBJECT = 2
RIGHT = 40  # items answered right of the standard form's 60


def norm_record(blob):
    """The groups and thresholds of a 1620-byte norm record."""
    def short(at):
        n = blob[at]
        return blob[at + 1:at + 1 + n].decode("cp1251")
    npoint = blob[8]
    names = [short(220 + j * 33) for j in range(21)]
    pct = [[struct.unpack_from("<i", blob, 916 + (r * 22 + c) * 4)[0] for c in range(22)]
           for r in range(8)]
    return npoint, names, pct


def bounds(name):
    """Months of a group name "L-H" or "L+"."""
    if "+" in name:
        return int(name.split("+")[0]), 1200
    low, high = name.split("-")
    return int(low), int(high)


def percentile(pct, g, c, most):
    """The percentile of score c in group g, as an exact fraction."""
    P = [row[0] for row in pct]        # rows 1..7 at indices 0..6
    S = [row[g] for row in pct]
    r = next((k for k in range(7) if c >= S[k]), 7)
    if c == most:
        return Fraction(100)
    if r < 7 and c == S[r]:
        return Fraction(P[r])
    if r == 0:
        return Fraction(P[0]) if S[0] == most else P[0] + Fraction((c - S[0]) * (100 - P[0]), most - S[0])
    if r < 7:
        return P[r] + Fraction((c - S[r]) * (P[r - 1] - P[r]), S[r - 1] - S[r])
    return Fraction(c * P[6], S[6])


def tenths(f):
    """One decimal, halves to even, with the decimal comma of the Russian locale."""
    q = round(f * 10)  # Fraction rounds halves to even
    whole, part = divmod(q, 10)
    return str(whole) if part == 0 else "%d,%d" % (whole, part)


def hand_evaluation(inst, test_date):
    bday = inst.query("SELECT BDay FROM tblSubjects WHERE NoSbj=?", (SUBJECT,))[0][0]
    born = datetime.date.fromisoformat(bday)
    age = round((test_date - born).days / 30.45)
    blob = bytes(inst.query("SELECT fld FROM RavSpmNorms ORDER BY NoNrm")[0][0])
    npoint, names, pct = norm_record(blob)
    best, group = None, 1
    for j in range(1, npoint + 1):
        low, high = bounds(names[j - 1])
        d = 0 if low <= age <= high else abs(low + high - 2 * age)
        if best is None or d < best:
            best, group = d, j
    p = percentile(pct[:7], group, RIGHT, 60)
    grades = ["Суперинтеллект ", "Очень высокий ", "Высокий интеллект ", "Чуть выше среднего ",
              "Чуть ниже среднего ", "Низкий интеллект ", "Очень низкий "]
    row = next((k for k in range(7) if RIGHT >= pct[k][group]), 6)
    return "Интеллект: " + tenths(p) + "\n" + grades[row]


def find_label(app, prefix):
    found = []
    def pred(a):
        try:
            if a.getRoleName() == "label" and a.name.startswith(prefix):
                found.append(a)
        except Exception:
            pass
        return False
    e2e._walk(e2e.find_app(app), pred)
    assert found, "no label starting with %r" % prefix
    return found[0]


def menu_items(app):
    items = []
    def pred(a):
        try:
            if a.getRoleName() == "menu item":
                items.append(a)
        except Exception:
            pass
        return False
    e2e._walk(e2e.find_app(app), pred)
    return items


def all_menu_items_enabled(app):
    items = menu_items(app)
    assert len(items) > 20, [i.name for i in items]
    disabled = [i.name for i in items if not e2e.is_enabled(i)]
    assert not disabled, "%s: disabled menu items %s" % (app, disabled)


def open_and_close(app, menu, title, close_name, close_role="push button", shot=None):
    """Opens a window by its menu item, takes its picture and closes it."""
    e2e.press(e2e.find(menu, "menu item", app=app, showing=False))
    window = e2e.find(title, "dialog", app=app, timeout=30)
    if shot:
        e2e.focus_window(title)
        e2e.screenshot(shot)
    e2e.press(e2e.find(close_name, close_role, within=window, showing=close_role != "menu item"))
    e2e.wait_until(lambda: not e2e.exists(title, "dialog", app=app), what="%s closed" % title)


def stored_row(inst):
    """A row of the standard form with the first RIGHT items answered right, dated today, with
    the age a save stores."""
    key = inst.query("SELECT AnswerKey FROM RavKey WHERE NoTest=12")[0][0]
    today = datetime.date.today()
    resp = key[:RIGHT].encode() + b"0" * (60 - RIGHT)
    seconds = struct.pack("<61h", *([0] + [4] * RIGHT + [0] * (60 - RIGHT)))
    inst.execute("INSERT INTO RavSPMRslt (NoSubject, Age, Date, Resp, Summ, Cmplt, Scales, TmLmt,"
                 " AtrTm, Rslt, Time, TmRspn, Optns) VALUES (?, ?, ?, ?, ?, 0, ?, 0, 0, ?, ?, ?, ?)",
                 (SUBJECT, e2e.age_months(inst, SUBJECT, today), today.isoformat(), resp, RIGHT,
                  bytes(66), RIGHT,
                  4 * RIGHT, seconds, 0x5831F4))
    return inst.query("SELECT max([NoT]) FROM RavSPMRslt")[0][0]


def main():
    inst = e2e.Installation()
    no_t = stored_row(inst)
    prog = e2e.start_as_shell(inst, "Ulbrek/Quilmar", "%d|%d|12|" % (no_t, SUBJECT))
    e2e.find("СТАРТ", "push button", app="Quilmar", timeout=30)
    stored = inst.query("SELECT Age FROM RavSPMRslt WHERE [NoT]=?", (no_t,))[0][0]
    wanted = hand_evaluation(inst, datetime.date.today())
    e2e.wait_until(lambda: find_label("Quilmar", "Интеллект:").name.replace("\r\n", "\n") == wanted,
                   what="the evaluation line " + wanted)
    # Showing the row wrote nothing.
    assert inst.query("SELECT Age FROM RavSPMRslt WHERE [NoT]=?", (no_t,))[0][0] == stored
    e2e.focus_window("Тест Равена: Стандартные Прогрессивные Матрицы")
    e2e.screenshot("matrices_main_window")

    all_menu_items_enabled("Quilmar")
    open_and_close("Quilmar", "Оценка интеллекта...", "Оценка интеллекта: " +
                   inst.query("SELECT FIO FROM tblSubjects WHERE NoSbj=?", (SUBJECT,))[0][0],
                   "Выход", shot="matrices_evaluation")
    open_and_close("Quilmar", "Статистика ...", "Результаты:" +
                   inst.query("SELECT FIO FROM tblSubjects WHERE NoSbj=?", (SUBJECT,))[0][0],
                   "Закрыть", shot="matrices_review")
    open_and_close("Quilmar", "Редактор норм", "Создание и редактирование норм", "Закрыть",
                   shot="matrices_norm_editor")
    open_and_close("Quilmar", "Фильтр...", "Фильтрация", "Закрыть", shot="matrices_filter")
    open_and_close("Quilmar", "Распределение ответов...", "Распределение ответов", "Выход",
                   close_role="menu item", shot="matrices_distribution")

    # The stored row deleted after the question.
    e2e.press(e2e.find("Удалить запись...", "menu item", app="Quilmar", showing=False))
    question = e2e.find("Запись от " + datetime.date.today().strftime("%d.%m.%Y") +
                        " удаляется из картатеки. Удалить?", "label", app="Quilmar", timeout=30)
    assert question is not None
    for name in ("Да", "&Да", "Yes"):
        if e2e.exists(name, "push button", app="Quilmar"):
            e2e.press(e2e.find(name, "push button", app="Quilmar"))
            break
    e2e.wait_until(lambda: not inst.query("SELECT 1 FROM RavSPMRslt WHERE [NoT]=?", (no_t,)),
                   what="the row deleted")
    e2e.wait_until(lambda: find_label("Quilmar", "Интеллект:").name == "Интеллект: Нет данных",
                   what="the line without data")
    e2e.close_program(inst, prog, e2e.find("Выход", "menu item", app="Quilmar", showing=False))

    prog = e2e.start_as_shell(inst, "Ulbrek/Quilden", "0|%d|10|" % SUBJECT)
    e2e.find("СТАРТ", "push button", app="Quilden", timeout=30)
    all_menu_items_enabled("Quilden")
    e2e.close_program(inst, prog, e2e.find("Выход", "menu item", app="Quilden", showing=False))


if __name__ == "__main__":
    e2e.run(main)
