// Placeholder instruction files for every name the test programs open. Runs after the programs'
// own fillers, which may ship a fuller placeholder, and fills only the gaps.

#include <QMap>

#include "Filler.h"
#include "Instructions.h"
#include "framework/core/TestCatalog.h"

namespace {

// Instruction file name -> display names of the tests that open it.
QMap<QString, QStringList> instructionFiles() {
    QMap<QString, QStringList> files;
    for (int n = 1; n <= 29; ++n) {
        const QString name = TestCatalog::row(n).displayName;
        if (n >= 27) {  // the stress battery names its files by the prefix alone
            files[UnitC0mm0n::InstrPrefixes[n] + QStringLiteral(".rtf")] << name;
            continue;
        }
        // The parallel forms of the matrices read the instruction of their main form.
        const int entry = n == 23 ? 11 : n == 25 ? 12 : n;
        const QString stem = UnitC0mm0n::InstrPrefixes[entry] + QStringLiteral("Instrctn");
        // The advanced matrices add the number of the set being tested.
        const QStringList suffixes =
            n == 10 ? QStringList{QString(), QStringLiteral("1"), QStringLiteral("2")}
                    : QStringList{QString()};
        for (const QString& suffix : suffixes)
            files[stem + suffix + QStringLiteral(".rtf")] << name;
    }
    return files;
}

void fillInstructions(setup::Context& ctx) {
    const QMap<QString, QStringList> files = instructionFiles();
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        setup::writeInstructionPlaceholder(
            ctx.root, it.key(),
            QStringLiteral("Инструкция: ") + it.value().join(QStringLiteral(", ")),
            {QStringLiteral("Заглушка: текст инструкции не входит в поставку. "
                            "Замените этот файл настоящей инструкцией.")});
}

}  // namespace

// After every program's filler (they use orders below this).
OSTREL_SETUP_FILLER(instructions, 100000, fillInstructions);
