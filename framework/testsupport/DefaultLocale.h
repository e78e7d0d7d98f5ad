#pragma once
// Sets the process-wide default locale for one test and puts the one before back when the test
// leaves its scope, failed or not, so that no later test runs under a locale it did not choose.

#include <QLocale>

namespace testsupport {

class DefaultLocale {
  public:
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    // Only puts the present one back: for code under test that sets the default itself.
    DefaultLocale() = default;
    ~DefaultLocale() { QLocale::setDefault(before_); }
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;

    // The Russian interface's locale, the one the programs run under.
    static QLocale russian() { return QLocale(QLocale::Russian, QLocale::Russia); }

  private:
    const QLocale before_;  // taken before the constructor's body sets the new one
};

}  // namespace testsupport
