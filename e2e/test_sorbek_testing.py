"""Whole testings in the real Sorbek program, started as the shell starts it, once for each of
its three test numbers: the symptom checklist (27), the dissociation scale (28) and the
depression inventory (29). Every item is answered with keys on the paged test screen and the
testing is saved with the operator password. The stored answers, the scale slots (worked out
here from the published keys, independently of the program), the status and the run flag are
read back from the database."""

import struct

import ostrel_e2e as e2e

# The symptom checklist's subscales (items of each), in slot order 1..10.
SCL_SCALES = [
    [1, 4, 12, 27, 40, 42, 48, 49, 52, 53, 56, 58],
    [3, 9, 10, 28, 38, 45, 46, 51, 55, 65],
    [6, 21, 34, 36, 37, 41, 61, 69, 73],
    [5, 14, 15, 20, 22, 26, 29, 30, 31, 32, 54, 71, 79],
    [2, 17, 23, 33, 39, 57, 72, 78, 80, 86],
    [11, 24, 63, 67, 74, 81],
    [13, 25, 47, 50, 70, 75, 82],
    [8, 18, 43, 68, 76, 83],
    [7, 16, 35, 62, 77, 84, 85, 87, 88, 90],
    [19, 44, 59, 60, 64, 66, 89],
]


def half_even(num, den):
    """round(num / den), halves to the even neighbour, on integers."""
    q, r = divmod(num, den)
    if 2 * r > den or (2 * r == den and q % 2 == 1):
        q += 1
    return q


def mean_slot(points, n):
    return (half_even(100 * points, n), n) if n > 0 else (0, 0)


def expected_slots(no_test, codes):
    """(value × 100, divisor) of slots 0..13: code c is worth c - 1 points for every item of the
    three instruments."""
    items = len(codes)
    points = [c - 1 for c in codes]
    total = sum(points)
    pst = sum(1 for p in points if p > 0)
    out = [(100 * total, 1)]
    if no_test == 27:
        for scale in SCL_SCALES:
            out.append(mean_slot(sum(points[k - 1] for k in scale), len(scale)))
    elif no_test == 29:
        out.append((100 * sum(points[0:13]), 1))
        out.append((100 * sum(points[13:21]), 1))
    out.append(mean_slot(total, items))  # GSI
    out.append((100 * pst, 1))           # PST
    out.append(mean_slot(total, pst))    # PSI
    return out + [(0, 0)] * (14 - len(out))


CASES = [
    # test number, subject, window caption, items, items per page, answer code of item k,
    # key of code c
    (27, 1, "ОВППС (SCL-90-R)", 90, 4, lambda k: k % 5 + 1, lambda c: str(c)),
    (28, 2, "ШД (DES)", 28, 3, lambda k: k % 11 + 1, lambda c: "a" if c == 11 else str(c - 1)),
    (29, 3, "ОДБ (BDI)", 21, 3, lambda k: k % 4 + 1, lambda c: str(c)),
]


def testing(inst, no_test, subject, caption, items, per_page, code_of, key_of):
    prog = e2e.start_as_shell(inst, "SORBEK/SORBEK", "0|%d|%d|" % (subject, no_test))
    e2e.press(e2e.find("СТАРТ", "push button", app="SORBEK", timeout=30))
    e2e.dismiss_instruction("SORBEK")
    e2e.find(caption, "dialog", app="SORBEK")
    e2e.focus_window(caption)
    codes = [code_of(k) for k in range(1, items + 1)]
    for first in range(1, items + 1, per_page):
        page = []
        for k in range(first, min(first + per_page, items + 1)):
            page += [key_of(codes[k - 1]), "Down"]
        e2e.keys(*(page + ["Next"]))
    e2e.screenshot("sorbek_test_screen_%d" % no_test)
    e2e.keys("Escape")
    e2e.save_with_password("SORBEK")

    def saved():
        return inst.query("SELECT Summ, Cmplt, NoExp, SclScrVal FROM ptsdRslt WHERE NoSubject=?",
                          (subject,))
    e2e.wait_until(lambda: len(saved()) == 1 and saved()[0][0] == items, what="the saved row")
    summ, cmplt, no_exp, blob = saved()[0]
    blob = bytes(blob)
    assert cmplt == 1, cmplt
    assert no_exp == {27: 4, 28: 9, 29: 11}[no_test], no_exp
    assert len(blob) == 148, len(blob)
    assert blob[0] == items, blob[0]
    assert list(blob[1:items + 1]) == codes, list(blob[1:items + 1])
    words = struct.unpack("<28H", blob[92:148])
    slots = [(words[2 * i], words[2 * i + 1]) for i in range(14)]
    assert slots == expected_slots(no_test, codes), (slots, expected_slots(no_test, codes))
    assert e2e.status_char(inst, subject, no_test) == "*"
    e2e.find("Выполнено заданий\n%d из %d" % (items, items), app="SORBEK")
    e2e.screenshot("sorbek_main_%d" % no_test)
    e2e.close_program(inst, prog, e2e.find("Выйти", "menu item", app="SORBEK", showing=False))


def main():
    e2e.skip_unless_built("SORBEK")
    inst = e2e.Installation()
    for case in CASES:
        testing(inst, *case)


if __name__ == "__main__":
    e2e.run(main)
