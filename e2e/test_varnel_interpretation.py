"""The colour-pair interpretation of a saved row in the real Varnel program, started as the shell
starts it: the interpretation window must show exactly the texts of the pairs and positions of
the row's two choices, each under its function."""

import re

import ostrel_e2e as e2e

SUBJECT = 3
# Choice 1 and choice 2 share the pairs 3-4, 4-2, 1-5, 6-0 and 0-7: their groups and stressed
# positions give the texts 29, 99, 142, 177, 200, 256 and 288.
RESP = b"3425160734215607"
EXPECTED = [29, 99, 142, 177, 200, 256, 288]


def main():
    inst = e2e.Installation()
    inst.execute("INSERT INTO LushRslt (NoSubject, Age, Date, Resp, Summ, Cmplt) "
                 "VALUES (?, 0, date('now'), ?, 2, 1)", (SUBJECT, RESP))
    no_t = inst.query("SELECT \"NoT\" FROM LushRslt WHERE NoSubject=?", (SUBJECT,))[0][0]
    prog = e2e.start_as_shell(inst, "Varnel/Varnel", "%d|%d|14|" % (no_t, SUBJECT))
    e2e.press(e2e.find("Интерпретация", "push button", app="Varnel", timeout=30))
    dialog = e2e.find("Интерпретация", "dialog", app="Varnel", timeout=30)
    memo = e2e.find("Текст интерпретации", within=dialog)
    e2e.wait_until(lambda: "Функция" in e2e.text_of(memo), what="the interpretation texts")
    text = e2e.text_of(memo)
    e2e.screenshot("varnel_interpretation")
    shown = [int(n) for n in re.findall(r"Текст № (\d+) ", text)]
    assert shown == EXPECTED, (shown, text)
    assert text.count("Функция") == len(EXPECTED), text
    # the setup tool's function names: the position, then the pair
    assert "Функция + + 34" in text and "Функция + - 37" in text, text
    assert "34251607" in text and "34215607" in text, text
    e2e.press(e2e.find("Закрыть", "push button", within=dialog))
    e2e.wait_until(lambda: not e2e.exists("Интерпретация", "dialog", app="Varnel"),
                   what="the interpretation window closed")
    e2e.close_program(inst, prog, e2e.find("Выход", "menu item", app="Varnel", showing=False))


if __name__ == "__main__":
    e2e.run(main)
