"""Whole testings in the real Telsor program for both adult forms, started as the shell starts
it: the instruction, every item answered with keys, the save under the operator password, the
scored row and the subject's status read back from the database, and the stens of the result
file checked against those worked out by hand for the shipped norm set."""

import os
import re
import struct

import ostrel_e2e as e2e

# Every item answered 1: the raw scores of A and B, the stored secondary sums (the weights times
# the raw scores) and the stens of the 16 factors and F1..F4 under the placeholder norms (mean
# half a factor's maximum, SD a fifth of it), worked out by hand from the key table: A 10 of 20
# is sten 6, B 3 of 13 sten 3, N 8 of 20 sten 5, O 16 of 26 sten 7, the others sten 6;
# F1 = (-11 + 2*6 + 3*6 + 4*6 + 5*6 - 2*6) / 10 = 6.1 -> 6, F2 5.9 -> 6, F3 5.1 -> 5, F4 6.
RAW_A, RAW_B = 10, 3
SECONDARY_SUMS = (168, 48, -28, 120)
STENS = [6, 3, 6, 6, 6, 6, 6, 6, 6, 6, 5, 7, 6, 6, 6, 6, 6, 6, 5, 6]


def rtf_text(data):
    """The text of a rich-text file: code page 1251 escapes decoded, tabs and paragraphs kept."""
    text = data.decode("latin-1")
    text = re.sub(r"\\'([0-9a-fA-F]{2})", lambda m: bytes([int(m.group(1), 16)]).decode("cp1251"), text)
    text = re.sub(r"\\u(-?\d+)\??", lambda m: chr(int(m.group(1)) % 65536), text)
    text = text.replace("\\tab", "\t").replace("\\par", "\n").replace("\\line", "\n")
    text = re.sub(r"\\[a-z]+-?\d* ?", "", text)
    return text.replace("{", "").replace("}", "")


def run_testing(inst, subject, no_test, table, letter):
    app = "Telsor"
    prog = e2e.start_as_shell(inst, "Fraskel/Telsor", "0|%d|%d|" % (subject, no_test))
    e2e.find("Опросник Кеттелла 16PF Форма " + letter, "label", app=app, timeout=30)
    e2e.press(e2e.find("СТАРТ", "push button", app=app, timeout=30))
    # The adult program shows the instruction before the screen; any key takes it away.
    e2e.find("Инструкция", "dialog", app=app, timeout=30)
    e2e.focus_window("Инструкция")
    e2e.keys("space")
    screen = e2e.find("Тест", "dialog", app=app, timeout=30)
    e2e.focus_window("Тест")
    e2e.screenshot("telsor_%d_screen" % no_test)
    # Left selects the first answer, Return enters it and moves on: 187 times exactly, since
    # once every item is answered the last one stays in view and a further key would change it.
    for _ in range(9):
        e2e.keys(*(["Left", "Return"] * 20))
    e2e.keys(*(["Left", "Return"] * 7))
    e2e.press(e2e.find("Выход", "push button", within=screen, timeout=30))
    e2e.save_with_password(app)

    def rows():
        return inst.query("SELECT Cmplt, Summ, Resp, Scales FROM %s WHERE NoSubject=?" % table,
                          (subject,))
    e2e.wait_until(lambda: len(rows()) == 1 and rows()[0][0] == 1, what="the saved row")
    assert e2e.status_char(inst, subject, no_test) == "*"
    e2e.screenshot("telsor_%d_saved" % no_test)

    # The result file: its profile lines carry the stens of the row just saved.
    path = os.path.join(inst.root, "telsor_%d.doc" % no_test)
    e2e.press(e2e.find("Файл...", "menu item", app=app, showing=False))
    # The name is typed into the dialog's name field once that has the keyboard.
    e2e.focused_text(within=e2e.find(role="dialog", app=app), timeout=30)
    e2e.type_text(path)
    e2e.keys("Return")
    parts = e2e.find("Сохранить", "dialog", app=app, timeout=30)
    e2e.press(e2e.find("Ок", "push button", within=parts))
    text = rtf_text(e2e.written_file(path, b"}", what="the result file"))
    stens_line = [l for l in text.split("\n") if "Стены:" in l]
    assert stens_line, text[:2000]
    stens = [int(v) for v in stens_line[0].split("\t")[1:] if v.strip()]
    assert stens == STENS, (stens, STENS)
    assert ("Fraskel%s RegNo %d" % (letter, subject)) in text, text[:300]

    e2e.close_program(inst, prog, e2e.find("Выход", "push button", app=app))
    return rows()[0]


def main():
    e2e.skip_unless_built("Telsor")
    inst = e2e.Installation()
    for subject, no_test, table, letter in ((2, 3, "catAARslt", "A"), (1, 4, "catBBRslt", "B")):
        cmplt, summ, resp, scales = run_testing(inst, subject, no_test, table, letter)
        words = struct.unpack("<33h", scales)
        # 187 items, two answers to a character; item 187's partner is always unanswered.
        assert summ == 187 and bytes(resp) == b"a" * 93 + b"d", (summ, resp)
        assert words[1] == RAW_A and words[2] == RAW_B, words
        assert tuple(words[17:21]) == SECONDARY_SUMS, words
        assert words[32] == 15, words


if __name__ == "__main__":
    e2e.run(main)
