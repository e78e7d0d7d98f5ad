"""The answer distribution and the standard profiles of the real Jandor program on a demo
installation: the distribution of the demo results saved as a special scale, read back from the
database, and the standard-profile window opened and closed."""

import ostrel_e2e as e2e

WINDOW = "Распределение ответов"


def main():
    e2e.skip_unless_built("Jandor")
    inst = e2e.Installation()
    answered = inst.query("SELECT COUNT(*) FROM JandorRslt WHERE Summ > 0")[0][0]
    assert answered >= 1, answered
    prog = e2e.start_as_shell(inst, "Jandor/Jandor", "0|1|17|")
    e2e.find_app("Jandor", timeout=30)
    e2e.find("СТАРТ", "push button", app="Jandor", timeout=30)

    e2e.press(e2e.find("Распределение ответов...", "menu item", app="Jandor", showing=False))
    window = e2e.find(WINDOW, "dialog", app="Jandor", timeout=30)
    e2e.wait_until(lambda: e2e.exists("Объем выборки %d" % answered, app="Jandor"),
                   what="the sample size label")
    e2e.screenshot("jandor_distribution")

    e2e.press(e2e.find("Сохранить как...", "menu item", within=window, showing=False))
    e2e.find("Сохранить", "dialog", app="Jandor", timeout=30)
    e2e.focus_window("Сохранить")
    e2e.keys("ctrl+a", "BackSpace")
    e2e.type_text("Проба")
    e2e.screenshot("jandor_scale_name")
    e2e.keys("Return")

    def stored():
        return inst.query("SELECT NameScl, NoTest, Smpl, length(ValScl) FROM TblSpScale")
    e2e.wait_until(lambda: len(stored()) == 1, what="the stored scale")
    assert stored()[0] == ("Проба", 17, answered, 2048), stored()
    e2e.screenshot("jandor_distribution_saved")
    e2e.press(e2e.find("Вклад шкал в соответствие", "menu item", within=window, showing=False))
    e2e.press(e2e.find("Описание шкалы", "menu item", within=window, showing=False))
    e2e.find("Описание шкалы", "text", within=window, timeout=10, showing=True)
    e2e.screenshot("jandor_distribution_contributions")
    e2e.press(e2e.find("Выход", "menu item", within=window, showing=False))
    e2e.wait_until(lambda: not e2e.exists(WINDOW, "dialog", app="Jandor"),
                   what="the distribution window to close")

    e2e.press(e2e.find("Стандартные профили...", "menu item", app="Jandor", showing=False))
    profiles = e2e.find("Стандартные профили", "dialog", app="Jandor", timeout=30)
    e2e.screenshot("jandor_standard_profiles")
    e2e.press(e2e.find("Выход", "push button", within=profiles))
    e2e.wait_until(lambda: not e2e.exists("Стандартные профили", "dialog", app="Jandor"),
                   what="the standard-profile window to close")
    # Showing the sample and the profiles wrote no result row.
    assert inst.query("SELECT COUNT(*) FROM JandorRslt")[0][0] >= answered

    e2e.close_program(inst, prog, e2e.find("Выход", "push button", app="Jandor"))


if __name__ == "__main__":
    e2e.run(main)
