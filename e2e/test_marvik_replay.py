"""A stored portrait testing in the real Marvik program, started as the shell starts it: the
nearest standard type of the saved row is checked against the types in the database, the
testing is replayed step by step and by series without changing the row, and the printout of
the row is printed to a PDF file whose text is read back."""

from decimal import Decimal, ROUND_HALF_UP

import ostrel_e2e as e2e

SUBJECT = 1  # the setup tool's demo gives the first subject a complete foreground testing

# The factor (1..8) of the portrait at each position of each series.
FACTORS = [[5, 2, 6, 7, 1, 3, 8, 4], [4, 8, 3, 1, 7, 6, 2, 5], [1, 3, 2, 8, 5, 7, 4, 6],
           [6, 4, 7, 5, 8, 2, 3, 1], [3, 7, 4, 6, 2, 5, 1, 8], [8, 1, 5, 2, 6, 4, 7, 3]]


def counts_of_response(resp):
    """Sympathetic and antipathetic picks per factor in the foreground."""
    sym, anti = [0] * 8, [0] * 8
    for s in range(6):
        for p in range(8):
            code = resp[9 * s + 1 + p] - ord("0")
            f = FACTORS[s][p] - 1
            if code in (1, 2):
                sym[f] += 1
            elif code in (3, 4):
                anti[f] += 1
    return sym, anti


def counts_of_type(atr, type1):
    sym, anti = [0] * 8, [0] * 8
    if atr != 0:
        for f in range(8):
            sym[f] = int(type1[f])
            anti[f] = int(type1[8 + f])
        return sym, anti
    for i in range(48):
        c = type1[i]
        f = i % 8
        if c in "13":
            sym[f] += 1
        if c in "23":
            anti[f] += 1
    return sym, anti


def expected_label(inst):
    """The nearest type by profile B in the foreground, computed here from the stored rows."""
    resp = inst.query("SELECT Resp FROM czRslt WHERE NoSubject=?", (SUBJECT,))[0][0]
    s_sym, s_anti = counts_of_response(resp)
    best_m, best_n, best_name = 0, 1, None
    first = None
    for name, atr, type1 in inst.query("SELECT nmType, AtrFP, ProType1 FROM czTypes ORDER BY NoRow"):
        first = first or name
        t_sym, t_anti = counts_of_type(atr, type1)
        if not any(s_sym[f] + s_anti[f] for f in range(8)) or \
                not any(t_sym[f] + t_anti[f] for f in range(8)):
            continue
        m = sum(min(s_sym[f], t_sym[f]) + min(s_anti[f], t_anti[f]) for f in range(8))
        n = sum(max(s_sym[f], t_sym[f]) + max(s_anti[f], t_anti[f]) for f in range(8))
        if n and m * best_n > best_m * n:
            best_m, best_n, best_name = m, n, name
    percent = (Decimal(100 * best_m) / Decimal(best_n)).quantize(Decimal("0.1"), ROUND_HALF_UP)
    # the Russian interface writes the decimal comma
    return "НБСТ  %s%%" % str(percent).replace(".", ","), best_name or first


def main():
    inst = e2e.Installation()
    before = inst.query("SELECT Resp, Summ, Scales FROM czRslt WHERE NoSubject=?", (SUBJECT,))
    assert len(before) == 1 and before[0][1] == 24, before
    label, name = expected_label(inst)
    prog = e2e.start_as_shell(inst, "MARVIK/MARVIK", "0|%d|30|" % SUBJECT)
    # a label's accessible name is the text it shows
    e2e.find(label, "label", app="MARVIK", timeout=30)
    e2e.screenshot("marvik_stored")

    # Step by step: five steps forward reach the second series.
    e2e.menu_item("MARVIK", "Результаты", "Просмотр", "пошаговый")
    screen = e2e.find("Просмотр тестирования", "dialog", app="MARVIK")
    e2e.find("1", "label", within=screen)
    forward = e2e.find("Вперед", within=screen)
    for _ in range(5):
        e2e.press(forward)
    e2e.find("2", "label", within=screen)
    e2e.screenshot("marvik_replay_steps")
    # One step back before the start goes round to the last step of the last series.
    back = e2e.find("Назад", within=screen)
    for _ in range(6):
        e2e.press(back)
    e2e.find("6", "label", within=screen)
    e2e.focus_window("Просмотр тестирования")
    e2e.keys("3", "3", "Escape")
    e2e.wait_until(lambda: not e2e.exists("Просмотр тестирования", "dialog", app="MARVIK"),
                   what="the replay to close")

    # By series: the arrows go round from the first series to the last.
    e2e.menu_item("MARVIK", "Результаты", "Просмотр", "по сериям")
    screen = e2e.find("Просмотр тестирования", "dialog", app="MARVIK")
    e2e.find("1", "label", within=screen)
    e2e.press(e2e.find("Назад", within=screen))
    e2e.find("6", "label", within=screen)
    e2e.screenshot("marvik_replay_series")
    e2e.focus_window("Просмотр тестирования")
    e2e.keys("Escape")
    e2e.wait_until(lambda: not e2e.exists("Просмотр тестирования", "dialog", app="MARVIK"),
                   what="the replay to close")
    after = inst.query("SELECT Resp, Summ, Scales FROM czRslt WHERE NoSubject=?", (SUBJECT,))
    assert after == before, "a replay changed the row"

    # The printout, printed to a PDF file from its preview.
    text = e2e.printout_text(inst, "MARVIK", "Печать", "Файл", "Послать результат", "Принтер...")
    fio = inst.query("SELECT FIO FROM tblSubjects WHERE NoSbj=?", (SUBJECT,))[0][0]
    for part in ("Тест Сонди", fio, "Профиль С", "Передний тестирование", "Тест завершен.",
                 " ".join(label.split()) + ' "' + name + '"'):
        assert part in text, (part, text)
    e2e.close_program(inst, prog, e2e.find("Выход", "push button", app="MARVIK"))


if __name__ == "__main__":
    e2e.run(main)
