"""A whole testing in the real Gavrel program, started as the shell starts it: the items answered
"Да" and "Нет" with keys so that the types score Р 10, И 20, А 20, С 5, П 5, К 0, the result
saved with the operator password, and the scored row (code ИАР worked out by hand: И and А tie
at 20 and keep the type order, Р follows with 10), the subject's status and the run flag read
back from the database."""

import struct

import ostrel_e2e as e2e

ITEMS = 216
SUBJECT = 3  # a demo subject without rows of this test
BOUNDS = [0, 66, 132, 216]
SCORES = [10, 20, 20, 5, 5, 0]  # Р И А С П К


def item_type(n):
    """The type 0..5 of item n: each part is cut into six equal blocks, one per type."""
    for p in range(1, 4):
        if n <= BOUNDS[p]:
            per_type = (BOUNDS[p] - BOUNDS[p - 1]) // 6
            return (n - BOUNDS[p - 1] - 1) // per_type
    raise ValueError(n)


def plan():
    """"Да" (1) on the first items of each type up to its score, "Нет" (2) on the rest."""
    left = list(SCORES)
    codes = []
    for n in range(1, ITEMS + 1):
        t = item_type(n)
        codes.append(1 if left[t] > 0 else 2)
        left[t] -= 1 if left[t] > 0 else 0
    return codes


def pair_code(codes):
    return bytes(97 + (a - 1) * 3 + (b - 1) for a, b in zip(codes[0::2], codes[1::2]))


def main():
    e2e.skip_unless_built("Gavrel")
    inst = e2e.Installation()
    prog = e2e.start_as_shell(inst, "Gavrel/Gavrel", "0|%d|9|" % SUBJECT)
    e2e.press(e2e.find("СТАРТ", "push button", app="Gavrel", timeout=30))
    e2e.find("Инструкция", "dialog", app="Gavrel")
    e2e.focus_window("Инструкция")
    e2e.keys("space")
    screen = e2e.find("Тест", "dialog", app="Gavrel")
    e2e.focus_window("Тест")
    e2e.screenshot("gavrel_test_screen")
    # Each item: Right presses "Да", Left "Нет", Return enters it and moves on.
    codes = plan()
    keys = []
    for c in codes:
        keys += ["Right" if c == 1 else "Left", "Return"]
    for start in range(0, len(keys), 80):
        e2e.keys(*keys[start:start + 80])
    # With every item answered the screen offers its exit.
    e2e.press(e2e.find("Выход", "push button", within=screen))
    e2e.save_with_password("Gavrel")

    def saved():
        return inst.query("SELECT Summ, Cmplt, Scales, Resp FROM HolltblRslt WHERE NoSubject=?",
                          (SUBJECT,))
    e2e.wait_until(lambda: len(saved()) == 1 and saved()[0][0] == ITEMS, what="the saved row")
    summ, cmplt, scales, resp = saved()[0]
    assert cmplt == 1, cmplt
    assert bytes(resp) == pair_code(codes), resp
    words = struct.unpack("<33h", scales)
    assert words[0] == 0 and list(words[1:7]) == SCORES, words
    assert all(w == 0 for w in words[7:]), words
    assert e2e.status_char(inst, SUBJECT, 9) == "*"
    e2e.find("Тест завершен", app="Gavrel")
    e2e.find("ИАР", app="Gavrel")
    e2e.find("Высокая однородность", app="Gavrel", showing=False)  # on the page "Код"
    e2e.screenshot("gavrel_after_save")

    e2e.close_program(inst, prog, e2e.find("Выход", "push button", app="Gavrel"))


if __name__ == "__main__":
    e2e.run(main)
