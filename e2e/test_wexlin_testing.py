"""Whole testings in the real Wexlin program, started as the shell starts it for test 19 (the
hostility inventory) and test 20 (the school anxiety questionnaire): each item answered with
keys on the yes/no screen, saved with the operator password, and the stored raw scores, the
status character and the index labels compared with a hand computation from the printed keys,
on both sides of every level bound. One result is printed to PDF and its text read back."""

import struct

import ostrel_e2e as e2e

# The printed keys: per scale the items scored for "Да" and those scored for "Нет".
HOSTILITY = [
    ([1, 25, 33, 48, 55, 62, 68], [9, 17, 41]),
    ([2, 18, 34, 42, 56, 63], [10, 26, 49]),
    ([3, 19, 27, 43, 50, 57, 64, 72], [11, 35, 69]),
    ([4, 12, 20, 23], [36]),
    ([5, 13, 21, 29, 37, 51, 58], [44]),
    ([6, 14, 22, 30, 38, 45, 52, 59], [65, 70]),
    ([7, 15, 28, 31, 46, 53, 60, 71, 73], [39, 66, 74, 75]),
    ([8, 16, 24, 32, 40, 47, 54, 61, 67], []),
]
ANXIETY = [
    ([2, 4, 7, 12, 16, 21, 23, 26, 28] + list(range(46, 59)), []),
    ([5, 10, 15, 33, 42], [20, 24, 30, 36, 39, 44]),
    ([1, 3, 6, 17, 19, 29, 32], [11, 25, 35, 38, 41, 43]),
    ([27, 31, 34, 37, 40, 45], []),
    ([2, 7, 12, 16, 21, 26], []),
    ([3, 8, 13, 17], [22]),
    ([9, 18, 23, 28, 34], []),
    ([2, 6, 32, 47], [11, 35, 41, 44]),
]
YES, NO = 1, 2


def keyed_answer(key):
    """Per item the answer that scores (every item of either key scores one answer only)."""
    answer = {}
    for yes, no in key:
        for i in yes:
            answer[i] = YES
        for i in no:
            answer[i] = NO
    return answer


def hostility_answers(targets):
    """Answers that give scale k exactly targets[k] points: its first targets[k] items (in item
    order) as keyed, the others the other way."""
    keyed = keyed_answer(HOSTILITY)
    answers = {i: (NO if keyed[i] == YES else YES) for i in range(1, 76)}
    for (yes, no), t in zip(HOSTILITY, targets):
        for i in sorted(yes + no)[:t]:
            answers[i] = keyed[i]
    return answers


def anxiety_answers(total):
    """The first `total` keyed items (in item order) answered as keyed, the others not; item 14,
    in no scale, "Да"."""
    keyed = keyed_answer(ANXIETY)
    answers = {}
    for i in range(1, 59):
        if i not in keyed:
            answers[i] = YES
        else:
            answers[i] = keyed[i] if sum(1 for j in keyed if j <= i) <= total else \
                (NO if keyed[i] == YES else YES)
    return answers


def raw_scores(key, answers):
    return [sum(answers[i] == YES for i in yes) + sum(answers[i] == NO for i in no)
            for yes, no in key]


def pair_code(answers, items):
    codes = [answers.get(i, 3) for i in range(1, 77)]
    return bytes(93 + 3 * codes[2 * k] + codes[2 * k + 1] for k in range(38))


def label(app, prefix):
    hit = []
    e2e.wait_until(lambda: hit.append(e2e._walk(e2e.find_app(app),
                                                lambda a: a.name.startswith(prefix))) or hit[-1],
                   what=repr(prefix))
    return " ".join(hit[-1].name.split())


def testing(inst, no_test, table, items, subject, answers, restart=False):
    prog = e2e.start_as_shell(inst, "Wexlin/Wexlin", "0|%d|%d|" % (subject, no_test))
    e2e.press(e2e.find("СТАРТ", "push button", app="Wexlin", timeout=30))
    if restart:
        # The row holds a broken-off testing: "Нет" starts afresh in the same row.
        question = e2e.find("Предыдущее тестирование не было полностью завершено. Завершить?",
                            app="Wexlin")
        e2e.press(e2e.find("Нет", "push button", app="Wexlin"))
        del question
    e2e.find("Инструкция", "dialog", app="Wexlin")
    e2e.focus_window("Инструкция")
    e2e.keys("space")
    screen = e2e.find("Тест", "dialog", app="Wexlin")
    e2e.focus_window("Тест")
    e2e.screenshot("wexlin_test_screen_%d" % no_test)
    # Left from no answer presses "Да", Right "Нет"; Return enters it and moves on.
    presses = []
    for i in range(1, items + 1):
        presses += ["Left" if answers[i] == YES else "Right", "Return"]
    for start in range(0, len(presses), 60):
        e2e.keys(*presses[start:start + 60])
    e2e.press(e2e.find("Выход", "push button", within=screen))
    e2e.save_with_password("Wexlin")
    if restart:
        # Saving into the row it began asks first.
        e2e.press(e2e.find("Да", "push button", app="Wexlin", timeout=30))

    def saved():
        return inst.query("SELECT Summ, Cmplt, Scales, Resp FROM %s WHERE NoSubject=?" % table,
                          (subject,))
    e2e.wait_until(lambda: len(saved()) == 1 and saved()[0][0] == items, what="the saved row")
    summ, cmplt, scales, resp = saved()[0]
    assert cmplt == 1, cmplt
    assert bytes(resp) == pair_code(answers, items), resp
    words = struct.unpack("<33h", scales)
    key = HOSTILITY if no_test == 19 else ANXIETY
    assert list(words[1:9]) == raw_scores(key, answers), (words, raw_scores(key, answers))
    assert words[0] == 0 and all(w == 0 for w in words[9:]), words
    assert e2e.status_char(inst, subject, no_test) == "*"
    e2e.find("Тест завершен", app="Wexlin")
    return prog, words


def hostility(inst):
    # Aggression r1 + r2 + r3 + r7, hostility r5 + r6, on either side of 17/25 and 4/10.
    cases = [
        (3, [4, 4, 4, 4, 2, 1, 4, 0], 16, "ниже нормы", 3, "ниже нормы", False),
        (4, [5, 4, 4, 0, 2, 2, 4, 9], 17, "норма", 4, "норма", False),
        (5, [7, 6, 6, 2, 5, 5, 6, 3], 25, "норма", 10, "норма", False),
        (2, [7, 7, 7, 3, 6, 5, 5, 2], 26, "выше нормы", 11, "выше нормы", True),
    ]
    for subject, targets, agr, agr_level, host, host_level, restart in cases:
        answers = hostility_answers(targets)
        assert raw_scores(HOSTILITY, answers) == targets
        prog, _ = testing(inst, 19, "BssDrcRslt", 75, subject, answers, restart)
        assert label("Wexlin", "Агрессивность") == "Агрессивность %d %s" % (agr, agr_level)
        assert label("Wexlin", "Враждебность") == "Враждебность %d %s" % (host, host_level)
        if subject == 3:
            e2e.screenshot("wexlin_main_19")
            printout(inst, ["Опросник Басса-Дарки", "ФА [Физическая агрессия] - 4",
                            "ЧВ [Чувство вины] - 0", "Агрессивность 16 ниже нормы",
                            "Враждебность 3 ниже нормы"], subject)
        e2e.close_program(inst, prog, e2e.find("Выход", "push button", app="Wexlin"))


def anxiety(inst):
    # The anxiety total, each item counted once, of its 58 items: at most 50 % "в норме", at
    # most 75 % "повышенная".
    cases = [(3, 29, 50, "в норме"), (4, 30, 52, "повышенная"), (5, 43, 74, "повышенная"),
             (2, 44, 76, "высокая")]
    for subject, total, percent, level in cases:
        answers = anxiety_answers(total)
        prog, _ = testing(inst, 20, "PhllRslt", 58, subject, answers, restart=subject == 2)
        assert label("Wexlin", "Тревожность") == "Тревожность %d (%d%%) %s" % (total, percent,
                                                                              level)
        if subject == 3:
            e2e.screenshot("wexlin_main_20")
        e2e.close_program(inst, prog, e2e.find("Выход", "push button", app="Wexlin"))


def printout(inst, parts, subject):
    text = e2e.printout_text(inst, "Wexlin", "Отчет", "Файл", "Послать результат", "Принтер...")
    fio = inst.query("SELECT FIO FROM tblSubjects WHERE NoSbj=?", (subject,))[0][0]
    for part in parts + [fio]:
        assert part in text, (part, text)


def refused(inst):
    # A test number the program does not serve is refused, and the shell gets its window back.
    rows = inst.query("SELECT COUNT(*) FROM BssDrcRslt")[0][0]
    prog = e2e.start_as_shell(inst, "Wexlin/Wexlin", "0|3|18|")
    assert label("Wexlin", "Программа не проводит тест № 18").startswith(
        "Программа не проводит тест № 18")
    e2e.screenshot("wexlin_refused")
    assert inst.query('SELECT "Run" FROM "tblRun"')[0][0] == 0
    e2e.keys("Return")
    prog.wait(timeout=30)
    assert inst.query("SELECT COUNT(*) FROM BssDrcRslt")[0][0] == rows


def main():
    e2e.skip_unless_built("Wexlin")
    inst = e2e.Installation()
    hostility(inst)
    anxiety(inst)
    refused(inst)


if __name__ == "__main__":
    e2e.run(main)
