/*
 * Supplies two fixed tables: the help files with their context numbers, and the guides with their
 * titles. Each table is built on the first call of its function and then handed out by const
 * reference, so callers share one copy. Programs whose windows open the same contexts take them
 * from two shared lists; the others spell out their own. Folder names, file names and titles are
 * independent strings that often differ within one entry, so none may be derived from another.
 */
#include "HelpFiles.h"

namespace setup {

namespace {

// Both ends are included, and from > to gives an empty list. range(2, 4) is 2, 3, 4; the joined
// ranges of MyBrCONTENT come to 12 + 4 + 18 = 34 contexts, with 14, 15 and 20 to 26 left out.
QVector<int> range(int from, int to) {
    QVector<int> v;
    for (int n = from; n <= to; ++n) v << n;
    return v;
}

// The inventories' own windows and the framework dialogs that open the test's help.
const QVector<int> kInventoryContexts = {1, 4, 6, 7, 9, 11, 15, 19};
// The questionnaire main window's panels and the framework dialogs.
const QVector<int> kQuestionnaireContexts = {1, 4, 6, 7, 8, 10, 15};

}  // namespace

// Call it once main is running: the shared context lists are namespace-scope objects, and a call
// from another file's static initialiser could copy them while they are still empty.
const QVector<HelpFile>& helpFiles() {
    // The lambda lets a const table be filled by separate append calls, so entries can carry their
    // own comments and join ranges.
    static const QVector<HelpFile> files = [] {
        QVector<HelpFile> f;
        // The product help: the shell's windows and the framework dialogs of every program.
        f.append({QString(), QStringLiteral("KvarHelp"), QStringLiteral("Ostrel"),
                  {1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 20, 21, 29, 30, 34, 35, 47, 48,
                   49, 50}});
        f.append({QStringLiteral("Fraskel"), QStringLiteral("Cathelp"),
                  QStringLiteral("Pellum, Telsor"),
                  {1, 4, 5, 6, 7, 8, 10, 15, 16, 18, 19, 24, 25, 26, 29}});
        f.append({QStringLiteral("Tormic"), QStringLiteral("EysHelp"), QStringLiteral("Tormic"),
                  {1, 4, 6, 7, 8, 9, 15}});
        // The questionnaire list plus 16, written out in full; a change to kQuestionnaireContexts
        // doesn't reach it.
        f.append({QStringLiteral("Orvath"), QStringLiteral("OrvathHelp"),
                  QStringLiteral("Orvath"), {1, 4, 6, 7, 8, 10, 15, 16}});
        f.append({QStringLiteral("Drevel"), QStringLiteral("MYBRHELP"), QStringLiteral("Dunvale"),
                  kQuestionnaireContexts});
        // Dunvale's interpretation topics: poles, dichotomies, temperaments, the type table,
        // the functions and the sixteen types.
        f.append({QStringLiteral("Drevel"), QStringLiteral("MyBrCONTENT"),
                  QStringLiteral("Dunvale, толкования"),
                  range(2, 13) + range(16, 19) + range(27, 44)});
        f.append({QStringLiteral("Gavrel"), QStringLiteral("HollHelp"), QStringLiteral("Gavrel"),
                  kQuestionnaireContexts});
        // A second help file in the same folder, so the folder alone doesn't identify an entry.
        // Context numbers belong to their file: 4 occurs in both Gavrel files.
        f.append({QStringLiteral("Gavrel"), QStringLiteral("HollPPQTYPES"),
                  QStringLiteral("Gavrel, описания типов"), range(2, 10)});
        f.append({QStringLiteral("Ulbrek"), QStringLiteral("RAVHELP"),
                  QStringLiteral("Quilmar, Quilden"),
                  {1, 3, 5, 6, 7, 8, 9, 10, 11, 13, 15, 18, 25, 26}});
        f.append({QStringLiteral("Varnel"), QStringLiteral("LusHelp"), QStringLiteral("Varnel"),
                  {1, 4, 6, 8, 9, 10, 11, 14, 16, 18}});
        f.append({QStringLiteral("Saxtel"), QStringLiteral("SaxtelHELP"), QStringLiteral("Saxtel"),
                  kQuestionnaireContexts});
        // This and the next three entries share kInventoryContexts: adding a context there adds it
        // to four help files.
        f.append({QStringLiteral("Zerrow"), QStringLiteral("ZerrowHELP"), QStringLiteral("Zerrow"),
                  kInventoryContexts});
        f.append({QStringLiteral("Jandor"), QStringLiteral("JandorHelp"), QStringLiteral("Jandor"),
                  kInventoryContexts});
        f.append({QStringLiteral("Ferlin"), QStringLiteral("FerlinHelp"), QStringLiteral("Ferlin"),
                  kInventoryContexts});
        f.append({QStringLiteral("Wexlin"), QStringLiteral("BDPHELP"), QStringLiteral("Wexlin"),
                  kInventoryContexts});
        f.append({QStringLiteral("ZANDEL"), QStringLiteral("HestorHelp"), QStringLiteral("Hestor"),
                  {1, 4, 6, 7, 8, 10, 15, 16, 20, 21}});
        f.append({QStringLiteral("Brantis"), QStringLiteral("BrantisHELP"),
                  QStringLiteral("Brantis"), {1, 4, 6, 7, 8, 10, 15, 16, 20, 22, 23}});
        // The contexts of HestorHelp with 11 added.
        f.append({QStringLiteral("Kelvor"), QStringLiteral("KelvorHELP"), QStringLiteral("Kelvor"),
                  {1, 4, 6, 7, 8, 10, 11, 15, 16, 20, 21}});
        // This list starts at 2, so code that uses the table can't count on context 1 being
        // present.
        f.append({QStringLiteral("SORBEK"), QStringLiteral("PTSDHELP"), QStringLiteral("Sorbek"),
                  {2, 5, 6, 7, 8, 9, 10, 11, 12, 19, 20, 23}});
        f.append({QStringLiteral("MARVIK"), QStringLiteral("CZNDHELP"), QStringLiteral("Marvik"),
                  {1, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 19}});
        return f;
    }();
    return files;
}

// Here the folder is part of the name, as in Drevel/16TL, and has no field of its own. Titles
// repeat, for example Pellum for two guides, so the name is what tells entries apart.
const QVector<Guide>& guides() {
    static const QVector<Guide> list = {
        {QStringLiteral("Kvarin"), QStringLiteral("Ostrel")},
        {QStringLiteral("Fraskel/CatCPQHB"), QStringLiteral("Pellum")},
        {QStringLiteral("Fraskel/CatHSPQHB"), QStringLiteral("Pellum")},
        {QStringLiteral("Fraskel/TelsorHB"), QStringLiteral("Telsor")},
        {QStringLiteral("Fraskel/TelsorTHB"), QStringLiteral("Telsor, стандартные типы")},
        {QStringLiteral("Tormic/TormicHB"), QStringLiteral("Tormic")},
        {QStringLiteral("Orvath/OrvathHB"), QStringLiteral("Orvath")},
        {QStringLiteral("Drevel/16TL"), QStringLiteral("Dunvale")},
        {QStringLiteral("Gavrel/GavrelHB"), QStringLiteral("Gavrel")},
        {QStringLiteral("ZANDEL/ZandelHB"), QStringLiteral("Hestor")},
        {QStringLiteral("Ulbrek/RHB"), QStringLiteral("Quilmar, Quilden: общие сведения")},
        {QStringLiteral("Ulbrek/RSPMHB"), QStringLiteral("Quilmar")},
        {QStringLiteral("Ulbrek/RCPMHB"), QStringLiteral("Quilmar")},
        {QStringLiteral("Ulbrek/RAPMHB"), QStringLiteral("Quilden")},
        {QStringLiteral("Varnel/VarnelHB"), QStringLiteral("Varnel")},
        {QStringLiteral("Saxtel/SaxtelHB"), QStringLiteral("Saxtel")},
        {QStringLiteral("Zerrow/ZerrowHB"), QStringLiteral("Zerrow")},
        {QStringLiteral("Jandor/JandorHB"), QStringLiteral("Jandor")},
        {QStringLiteral("Ferlin/FerlinHB"), QStringLiteral("Ferlin")},
        {QStringLiteral("Wexlin/Bass_Darki"), QStringLiteral("Wexlin")},
        {QStringLiteral("Wexlin/Phillips"), QStringLiteral("Wexlin")},
        {QStringLiteral("Brantis/BrantisHB"), QStringLiteral("Brantis")},
        {QStringLiteral("Kelvor/KelvorHB"), QStringLiteral("Kelvor")},
        {QStringLiteral("SORBEK/t-pril"), QStringLiteral("Sorbek")},
        {QStringLiteral("MARVIK/CzHB"), QStringLiteral("Marvik")},
    };
    return list;
}

}  // namespace setup
