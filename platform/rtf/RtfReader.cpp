#include <QColor>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <memory>
#include <vector>

#include "Rtf.h"
#include "text/Codepage.h"

namespace rtf {
namespace {

// Text read into the document, the parts skipped, and the tables and pieces of text gathered
// on the side until their group ends.
enum class Dest { Text, Skip, FontTable, ColorTable, Pict, Pn, PnBefore, PnAfter, NumberText };

// Groups deeper than this are read as if they were at this depth: bad files cannot eat memory.
constexpr int kMaxDepth = 500;
// Pseudo code page of the fonts with the symbol character set.
constexpr int kSymbolCodePage = -2;
// Cells of a table row beyond this many (more than word processors make) join the last one.
constexpr int kMaxColumns = 63;

struct CharState {
    bool bold = false, italic = false, underline = false, strike = false, hidden = false;
    bool caps = false, smallCaps = false;
    int vertical = 0;     // 1 superscript, -1 subscript
    int leader = 0;       // of a tab character: the line style that fills it
    int halfPoints = 24;  // RTF's default of 12 points
    int color = 0;        // colour table index; 0 is the automatic colour
    int highlight = 0;
    int font = -1;
    bool operator==(const CharState&) const = default;
};

// Old-style paragraph numbering (\pn).
struct Numbering {
    enum Style { None, Decimal, UpperLetter, LowerLetter, UpperRoman, LowerRoman, Bullet };
    Style style = None;
    int level = 0;
    int start = 1;
    int font = -1;
    bool continued = false;  // a paragraph inside the list that has no number of its own
    QByteArray before, after;
    bool operator==(const Numbering&) const = default;
};

struct TabStop {
    int pos = 0;  // twips
    QTextOption::TabType type = QTextOption::LeftTab;
    int leader = 0;  // QTextCharFormat::UnderlineStyle drawn along the tab, 0 for none
    bool operator==(const TabStop&) const = default;
};

struct ParaState {
    Qt::Alignment align = Qt::AlignLeft;
    int left = 0, right = 0, first = 0, before = 0, after = 0;  // twips
    bool inTable = false;
    QList<TabStop> tabs;
    Numbering pn;
};

struct Group {
    CharState ch;
    ParaState para;
    Dest dest = Dest::Text;
    int uc = 1;              // characters standing in for a \uN
    bool optional = false;   // opened with \*: skipped unless its destination is known
};

struct Font {
    QString name;
    int charset = -1;
};

// Windows character sets to code pages; 0 and 1 follow the document's code page.
int charsetCodePage(int charset, int docCodePage) {
    switch (charset) {
        case 2: return kSymbolCodePage;
        case 77: return 10000;
        case 128: return 932;
        case 129: return 949;
        case 134: return 936;
        case 136: return 950;
        case 161: return 1253;
        case 162: return 1254;
        case 163: return 1258;
        case 177: return 1255;
        case 178: return 1256;
        case 186: return 1257;
        case 204: return 1251;
        case 222: return 874;
        case 238: return 1250;
        case 255: return 437;
        default: return docCodePage;
    }
}

// Bullets that word processors write as private-use code points of the symbol fonts (the
// font's byte plus 0xF000); shown with the characters they stand for.
char16_t symbolChar(char16_t c) {
    switch (c) {
        case 0xF0B7: case 0xF095: return 0x2022;  // •
        case 0xF06F: return 0x25E6;               // ◦
        case 0xF0A7: return 0x25AA;               // ▪
        case 0xF02D: case 0xF096: return 0x2013;  // –
        default: return c;
    }
}

QString decodeBytes(const QByteArray& bytes, int codePage) {
    if (codePage == 1251) return text::fromCp1251(bytes);
    if (codePage == kSymbolCodePage) {
        QString out;
        out.reserve(bytes.size());
        for (const char b : bytes) {
            const char16_t sym = symbolChar(0xF000 | static_cast<unsigned char>(b));
            out += sym >= 0xF000 ? decodeBytes(QByteArray(1, b), 1252) : QString(QChar(sym));
        }
        return out;
    }
    QByteArray name;
    if (codePage >= 1250 && codePage <= 1258)
        name = "windows-" + QByteArray::number(codePage);
    else if (codePage == 874) name = "windows-874";
    else if (codePage == 932) name = "Shift_JIS";
    else if (codePage == 936) name = "GBK";
    else if (codePage == 949) name = "windows-949";
    else if (codePage == 950) name = "Big5";
    else if (codePage == 437 || codePage == 866) name = "IBM" + QByteArray::number(codePage);
    else if (codePage == 10000) name = "macintosh";
    else if (codePage == 65001) name = "UTF-8";
    if (!name.isEmpty()) {
        QStringDecoder dec(name.constData());
        if (dec.isValid()) return dec.decode(bytes);
    }
    return text::fromCp1251(bytes);
}

bool isSkippedDestination(const QByteArray& word) {
    static const char* const kWords[] = {
        "object", "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr",
        "footerf", "info", "stylesheet", "listtable", "listoverridetable", "rsidtbl", "xmlnstbl",
        "filetbl", "revtbl", "themedata", "colorschememapping", "latentstyles", "datastore",
        "fldinst", "footnote", "annotation", "atnid", "atnauthor", "nonshppict", "template",
        "userprops", "docvar", "generator", "shp", "shpinst", "bkmkstart", "bkmkend", "mmathPr",
        "pgdsctbl", "xe", "tc", "ftnsep", "ftnsepc", "aftnsep", "aftnsepc"};
    for (const char* w : kWords)
        if (word == w) return true;
    return false;
}

// Destinations read even when written after \* (older readers skip them, this one shows them).
bool isKnownOptional(const QByteArray& word) {
    return word == "fldrslt" || word == "shppict" || word == "pn" || word == "listtext" ||
           word == "pntext" || word == "pntxta" || word == "pntxtb";
}

QChar specialChar(const QByteArray& word) {
    static const QHash<QByteArray, char16_t> kChars{
        {"emdash", 0x2014},   {"endash", 0x2013},    {"bullet", 0x2022},    {"lquote", 0x2018},
        {"rquote", 0x2019},   {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", 0x2003},
        {"enspace", 0x2002},  {"qmspace", 0x2005},   {"zwj", 0x200D},       {"zwnj", 0x200C},
        {"ltrmark", 0x200E},  {"rtlmark", 0x200F}};
    const auto it = kChars.constFind(word);
    return it == kChars.constEnd() ? QChar() : QChar(*it);
}

QString roman(int n, bool upper) {
    static const struct { int value; const char* digits; } kRoman[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"},
        {50, "l"},   {40, "xl"},  {10, "x"},  {9, "ix"},   {5, "v"},   {4, "iv"}, {1, "i"}};
    if (n <= 0 || n >= 4000) return QString::number(n);  // no Roman numeral for these
    QString s;
    for (const auto& r : kRoman)
        for (; n >= r.value; n -= r.value) s += QLatin1String(r.digits);
    return upper ? s.toUpper() : s;
}

QString letters(int n, bool upper) {
    QString s;
    for (; n > 0; n = (n - 1) / 26) s.prepend(QChar((upper ? 'A' : 'a') + (n - 1) % 26));
    return s;
}

// One row of a table as read: the cells' right edges and merges, and each cell's text.
struct CellDef {
    int right = 0;  // twips
    bool hMerged = false, vFirst = false, vMerged = false, border = false;
};

struct Row {
    std::vector<CellDef> defs;
    std::vector<std::unique_ptr<QTextDocument>> cells;
    bool border = false;
};

// Where text goes: the document, or the cell being read.
struct Output {
    QTextCursor cursor;
    bool blockHasContent = false;
    int tabs = 0;  // tab characters in the paragraph so far
};

class Reader {
public:
    Reader(const QByteArray& data, QTextDocument* doc) : data_(data), doc_(doc) {
        main_.cursor = QTextCursor(doc);
    }

    void run() {
        groups_.push_back(Group{});
        const qsizetype n = data_.size();
        const char* d = data_.constData();
        while (pos_ < n) {
            const char c = d[pos_];
            if (c == '{') {
                ++pos_;
                openGroup();
            } else if (c == '}') {
                ++pos_;
                closeGroup();
            } else if (c == '\\') {
                ++pos_;
                readControl();
            } else if (g().dest == Dest::Pict) {
                // Picture data: hex digits up to the next control or group mark, taken whole
                // (the line breaks in it are skipped when it is decoded).
                const qsizetype from = pos_;
                while (pos_ < n && d[pos_] != '\\' && d[pos_] != '{' && d[pos_] != '}') ++pos_;
                pict_.hex.append(d + from, pos_ - from);
            } else {
                ++pos_;
                if (c == '\r' || c == '\n') continue;
                if (c == '\t') putText(QStringLiteral("\t"));
                else putByte(c);
            }
        }
        while (groups_.size() > 1) closeGroup();  // a truncated file: end what was open
        finish();
    }

private:
    Group& g() { return groups_.back(); }

    void openGroup() {
        skipChars_ = 0;
        if (static_cast<int>(groups_.size()) >= kMaxDepth) {
            ++overflow_;
            return;
        }
        groups_.push_back(groups_.back());
        g().optional = false;
    }

    void closeGroup() {
        skipChars_ = 0;
        if (overflow_ > 0) {
            --overflow_;
            return;
        }
        if (groups_.size() <= 1) return;
        const Dest dest = g().dest;
        const Dest outer = groups_[groups_.size() - 2].dest;
        if (dest == Dest::FontTable && curFont_ >= 0) storeFontName();  // entry ended by '}'
        groups_.pop_back();
        if (dest == outer) return;
        if (dest == Dest::Pict) endPicture();
        else if (dest == Dest::Pn) g().para.pn = pn_;
        else if (dest == Dest::NumberText) endNumberText();
    }

    void readControl() {
        const qsizetype n = data_.size();
        if (pos_ >= n) return;
        const char c = data_[pos_];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++pos_;
            controlSymbol(c);
            return;
        }
        QByteArray word;
        while (pos_ < n && std::isalpha(static_cast<unsigned char>(data_[pos_])) && word.size() < 32)
            word += data_[pos_++];
        bool hasParam = false;
        bool negative = false;
        if (pos_ < n && data_[pos_] == '-' && pos_ + 1 < n &&
            std::isdigit(static_cast<unsigned char>(data_[pos_ + 1]))) {
            negative = true;
            ++pos_;
        }
        qint64 value = 0;
        while (pos_ < n && std::isdigit(static_cast<unsigned char>(data_[pos_]))) {
            hasParam = true;
            if (value < 100000000) value = value * 10 + (data_[pos_] - '0');
            ++pos_;
        }
        const int param = static_cast<int>(negative ? -value : value);
        if (pos_ < n && data_[pos_] == ' ') ++pos_;  // the delimiter belongs to the word
        controlWord(word, hasParam, param);
    }

    void controlSymbol(char c) {
        if (c == '\'') {
            const qsizetype n = data_.size();
            QByteArray hex = data_.mid(pos_, 2);
            pos_ = qMin(pos_ + 2, n);
            bool ok = false;
            const int b = hex.toInt(&ok, 16);
            if (ok) putByte(static_cast<char>(b));
            return;
        }
        if (c == '*') {
            g().optional = true;
            return;
        }
        switch (c) {
            case '\\': case '{': case '}': putByte(c); break;
            case '~': putText(QString(QChar(0x00A0))); break;
            case '-': putText(QString(QChar(0x00AD))); break;
            case '_': putText(QString(QChar(0x2011))); break;
            case '\r': case '\n': if (!skip()) paragraph(); break;
            default: skip(); break;
        }
    }

    // Whether a stand-in of the last \uN is due: it is skipped.
    bool skip() {
        if (skipChars_ <= 0) return false;
        --skipChars_;
        return true;
    }

    void controlWord(const QByteArray& w, bool hasParam, int p) {
        if (w == "bin") {
            const qint64 len = hasParam && p > 0 ? qMin<qint64>(p, data_.size() - pos_) : 0;
            if (g().dest == Dest::Pict) pict_.bin += data_.mid(pos_, len);
            pos_ += len;
            return;
        }
        if (g().optional) {
            g().optional = false;
            if (!isKnownOptional(w)) g().dest = Dest::Skip;
        }
        const Dest dest = g().dest;
        if (dest == Dest::Skip) return;
        if (w == "u") {  // the commonest word of some files: first
            skipChars_ = 0;
            putText(QString(QChar(symbolChar(static_cast<char16_t>(p < 0 ? p + 65536 : p)))));
            skipChars_ = g().uc;
            return;
        }
        if (skip()) return;

        if (w == "fonttbl") { g().dest = Dest::FontTable; return; }
        if (w == "colortbl") { g().dest = Dest::ColorTable; return; }
        if (isSkippedDestination(w)) { g().dest = Dest::Skip; return; }
        if (w == "pict") {
            g().dest = Dest::Pict;
            pict_ = Picture{};
            return;
        }
        if (w == "pn") {
            g().dest = Dest::Pn;
            pn_ = Numbering{};
            pn_.style = Numbering::Decimal;
            return;
        }
        if (w == "listtext" || w == "pntext") {
            g().dest = Dest::NumberText;
            numberText_.clear();
            return;
        }

        switch (dest) {
            case Dest::FontTable:
                if (w == "f" && hasParam) {
                    storeFontName();
                    curFont_ = p;
                    fonts_[p];
                } else if (w == "fcharset" && curFont_ >= 0) {
                    fonts_[curFont_].charset = p;
                }
                return;
            case Dest::ColorTable:
                if (w == "red") red_ = p;
                else if (w == "green") green_ = p;
                else if (w == "blue") blue_ = p;
                return;
            case Dest::Pict: pictureWord(w, p); return;
            case Dest::Pn: case Dest::PnBefore: case Dest::PnAfter: numberingWord(w, p); return;
            default: break;
        }
        if (tableWord(w, hasParam, p)) return;

        CharState& ch = g().ch;
        ParaState& para = g().para;
        const bool on = !hasParam || p != 0;
        if (w == "ansicpg") docCodePage_ = hasParam ? p : 1251;
        else if (w == "deff") defaultFont_ = p;
        else if (w == "uc") g().uc = qMax(0, p);
        else if (w == "par" || w == "page" || w == "sect") paragraph();
        else if (w == "line") {
            putText(QString(QChar(QChar::LineSeparator)));
            if (g().dest == Dest::Text) output().tabs = 0;  // a new line reaches the first stop again
        }
        else if (w == "tab" || w == "nestcell") putText(QStringLiteral("\t"));
        else if (w == "chftn") putText(QString::number(++footnotes_));
        else if (w == "b") ch.bold = on;
        else if (w == "i") ch.italic = on;
        else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "ulth") ch.underline = on;
        else if (w == "ulnone") ch.underline = false;
        else if (w == "strike" || w == "striked") ch.strike = on;
        else if (w == "v") ch.hidden = on;
        else if (w == "caps") ch.caps = on;
        else if (w == "scaps") ch.smallCaps = on;
        else if (w == "super") ch.vertical = 1;
        else if (w == "sub") ch.vertical = -1;
        else if (w == "nosupersub") ch.vertical = 0;
        else if (w == "fs") ch.halfPoints = hasParam && p > 0 ? p : 24;
        else if (w == "cf") ch.color = p;
        else if (w == "highlight" || w == "cb" || w == "chcbpat") ch.highlight = p;
        else if (w == "f") ch.font = p;
        else if (w == "plain") {
            ch = CharState{};
            ch.font = defaultFont_;
        } else if (w == "pard") {
            para = ParaState{};
            tabType_ = QTextOption::LeftTab;
            tabLeader_ = 0;
        } else if (w == "ql") para.align = Qt::AlignLeft;
        else if (w == "qc") para.align = Qt::AlignHCenter;
        else if (w == "qr") para.align = Qt::AlignRight;
        else if (w == "qj") para.align = Qt::AlignJustify;
        else if (w == "li") para.left = p;
        else if (w == "ri") para.right = p;
        else if (w == "fi") para.first = p;
        else if (w == "sb") para.before = p;
        else if (w == "sa") para.after = p;
        else if (w == "intbl") para.inTable = true;
        else if (w == "itap") para.inTable = p > 0;
        else if (w == "tqr") tabType_ = QTextOption::RightTab;
        else if (w == "tqc") tabType_ = QTextOption::CenterTab;
        else if (w == "tqdec") tabType_ = QTextOption::DelimiterTab;
        else if (w == "tldot" || w == "tlmdot") tabLeader_ = QTextCharFormat::DotLine;
        else if (w == "tlhyph") tabLeader_ = QTextCharFormat::DashUnderline;
        else if (w == "tlul" || w == "tlth" || w == "tleq") tabLeader_ = QTextCharFormat::SingleUnderline;
        else if (w == "tx" || w == "tb") {
            para.tabs.append(TabStop{p, tabType_, tabLeader_});
            tabType_ = QTextOption::LeftTab;
            tabLeader_ = 0;
        } else {
            const QChar special = specialChar(w);
            if (!special.isNull()) putText(QString(special));
        }
    }

    // ---- text --------------------------------------------------------------------------------

    void putByte(char c) {
        switch (g().dest) {
            case Dest::Text:
                if (!skip()) addBytes(c);
                return;
            case Dest::NumberText:
                if (!skip()) putText(decodeBytes(QByteArray(1, c), codePage()));
                return;
            case Dest::PnBefore: pn_.before += c; return;
            case Dest::PnAfter: pn_.after += c; return;
            case Dest::FontTable:
                if (c == ';') {
                    storeFontName();
                    curFont_ = -1;
                } else if (curFont_ >= 0) {
                    fontNameBytes_ += c;
                }
                return;
            case Dest::ColorTable:
                if (c == ';') {
                    colors_.push_back(red_ < 0 ? QColor()
                                               : QColor(red_, qMax(green_, 0), qMax(blue_, 0)));
                    red_ = green_ = blue_ = -1;
                }
                return;
            default: return;
        }
    }

    void putText(const QString& s) {
        if (skip()) return;
        if (g().dest == Dest::NumberText) {
            if (numberText_.isEmpty()) numberCh_ = g().ch;
            numberText_ += s;
        } else if (g().dest == Dest::Text) {
            CharState ch = g().ch;
            if (s == u"\t") ch.leader = leaderOfNextTab();
            if (!beginText(ch)) return;
            decodePending();
            pendText_ += s;
            out().tabs += s.count(u'\t');
        }
    }

    // The leader of the tab stop the next tab character reaches, taking the paragraph's tabs to
    // reach its stops in turn, as they do in forms and contents lines.
    int leaderOfNextTab() {
        const int k = output().tabs;
        const QList<TabStop> stops = tabStops(g().para);
        return k < stops.size() ? stops[k].leader : 0;
    }

    void addBytes(char c) {
        if (!beginText(g().ch)) return;
        const int cp = codePage();
        if (!pendBytes_.isEmpty() && pendCodePage_ != cp) decodePending();
        pendCodePage_ = cp;
        pendBytes_ += c;
    }

    // Makes ready to add text of the given format to the output in use: text of another format
    // waiting goes in first. Text is gathered and inserted in runs: one insert a character is
    // slow. False for hidden text, which is not shown.
    bool beginText(const CharState& ch) {
        if (ch.hidden) return false;
        Output& o = output();
        if (!o.blockHasContent) {
            o.blockHasContent = true;
            QString number;
            CharState numberCh = ch;
            if (paragraphNumber(&number, &numberCh)) {
                if (hasPending() && !(numberCh == pendCh_)) flushText();
                pendCh_ = numberCh;
                decodePending();
                pendText_ += number;
                o.tabs += number.count(u'\t');
            }
        }
        if (hasPending() && !(ch == pendCh_)) flushText();
        pendCh_ = ch;
        return true;
    }

    bool hasPending() const { return !pendText_.isEmpty() || !pendBytes_.isEmpty(); }

    void decodePending() {
        if (pendBytes_.isEmpty()) return;
        pendText_ += decodeBytes(pendBytes_, pendCodePage_);
        pendBytes_.clear();
    }

    void flushText() {
        decodePending();
        if (pendText_.isEmpty()) return;
        out().cursor.insertText(pendText_, charFormat(pendCh_));
        pendText_.clear();
    }

    int codePage() const {
        const int f = groups_.back().ch.font >= 0 ? groups_.back().ch.font : defaultFont_;
        return fontCodePage(f);
    }

    int fontCodePage(int f) const {
        const auto it = fonts_.constFind(f);
        return charsetCodePage(it == fonts_.constEnd() ? -1 : it->charset, docCodePage_);
    }

    QTextCharFormat charFormat(const CharState& ch) const {
        QTextCharFormat f;
        f.setFontWeight(ch.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(ch.italic);
        f.setFontUnderline(ch.underline);
        f.setFontStrikeOut(ch.strike);
        f.setFontPointSize(ch.halfPoints / 2.0);
        if (ch.caps) f.setFontCapitalization(QFont::AllUppercase);
        else if (ch.smallCaps) f.setFontCapitalization(QFont::SmallCaps);
        if (ch.leader) f.setUnderlineStyle(static_cast<QTextCharFormat::UnderlineStyle>(ch.leader));
        if (ch.vertical)
            f.setVerticalAlignment(ch.vertical > 0 ? QTextCharFormat::AlignSuperScript
                                                   : QTextCharFormat::AlignSubScript);
        if (ch.color > 0 && ch.color < static_cast<int>(colors_.size()) && colors_[ch.color].isValid())
            f.setForeground(colors_[ch.color]);
        if (ch.highlight > 0 && ch.highlight < static_cast<int>(colors_.size()) &&
            colors_[ch.highlight].isValid())
            f.setBackground(colors_[ch.highlight]);
        const int font = ch.font >= 0 ? ch.font : defaultFont_;
        const auto it = fonts_.constFind(font);
        if (it != fonts_.constEnd() && !it->name.isEmpty()) f.setFontFamilies({it->name});
        return f;
    }

    void storeFontName() {
        if (curFont_ < 0) return;
        QString name = decodeBytes(fontNameBytes_, docCodePage_).trimmed();
        if (name.endsWith(QChar(';'))) name.chop(1);
        if (!name.isEmpty()) fonts_[curFont_].name = name.trimmed();
        fontNameBytes_.clear();
    }

    // ---- paragraphs and numbering ------------------------------------------------------------

    QTextBlockFormat blockFormat() const {
        const ParaState& p = groups_.back().para;
        QTextBlockFormat f;
        f.setAlignment(p.align);
        // Twips to document pixels at 96 per inch.
        f.setLeftMargin(p.left / 15.0);
        f.setRightMargin(p.right / 15.0);
        f.setTextIndent(p.first / 15.0);
        f.setTopMargin(p.before / 15.0);
        f.setBottomMargin(p.after / 15.0);
        QList<QTextOption::Tab> tabs;
        for (const TabStop& t : tabStops(p))
            tabs.append(QTextOption::Tab(t.pos / 15.0, t.type,
                                         t.type == QTextOption::DelimiterTab ? QChar('.') : QChar()));
        if (!tabs.isEmpty()) f.setTabPositions(tabs);
        return f;
    }

    // The paragraph's tab stops in order, counted from the start of its first line: the file
    // counts them from the page margin, the document from the line's start. A hanging indent
    // has a stop of its own at the left indent, where a number's tab takes the text.
    static QList<TabStop> tabStops(const ParaState& p) {
        const int origin = p.left + p.first;
        QList<TabStop> stops;
        for (const TabStop& t : p.tabs)
            if (t.pos > origin) stops.append(TabStop{t.pos - origin, t.type, t.leader});
        const auto atIndent = [&](const TabStop& t) { return t.pos == -p.first; };
        if (p.first < 0 && std::none_of(stops.begin(), stops.end(), atIndent))
            stops.append(TabStop{-p.first});
        std::stable_sort(stops.begin(), stops.end(),
                         [](const TabStop& a, const TabStop& b) { return a.pos < b.pos; });
        return stops;
    }

    void paragraph() {
        if (g().dest != Dest::Text) return;
        Output& o = output();
        if (!o.blockHasContent) {
            // An empty numbered paragraph still shows its number.
            if (!pendingNumber_.isEmpty() || (g().para.pn.style != Numbering::None && !numberSeen_))
                beginText(g().ch);
        }
        flushText();
        o.cursor.setBlockFormat(blockFormat());
        // An empty paragraph keeps the size of the text it would hold.
        o.cursor.setBlockCharFormat(charFormat(g().ch));
        o.cursor.insertBlock();
        o.blockHasContent = false;
        o.tabs = 0;
        numberSeen_ = false;
        pendingNumber_.clear();
        if (!numberedParagraph_) lastPn_ = Numbering{};
        numberedParagraph_ = false;
    }

    // The number a paragraph starts with: its \listtext or \pntext, or one made from its \pn.
    bool paragraphNumber(QString* text, CharState* ch) {
        const Numbering& pn = g().para.pn;
        if (pn.continued) {
            numberedParagraph_ = true;  // the numbers go on after it
            return false;
        }
        if (pn.style != Numbering::None) {
            numberedParagraph_ = true;
            const bool continues = lastPn_.style == pn.style && lastPn_.level == pn.level;
            pnCount_ = continues ? pnCount_ + 1 : pn.start;
            lastPn_ = pn;
        }
        if (!pendingNumber_.isEmpty()) {
            *text = pendingNumber_;
            *ch = pendingNumberCh_;
            return true;
        }
        if (numberSeen_ || pn.style == Numbering::None) return false;
        const int cp = pn.font >= 0 ? fontCodePage(pn.font) : docCodePage_;
        QString number;
        switch (pn.style) {
            case Numbering::Decimal: number = QString::number(pnCount_); break;
            case Numbering::UpperLetter: number = letters(pnCount_, true); break;
            case Numbering::LowerLetter: number = letters(pnCount_, false); break;
            case Numbering::UpperRoman: number = roman(pnCount_, true); break;
            case Numbering::LowerRoman: number = roman(pnCount_, false); break;
            default: break;
        }
        *text = decodeBytes(pn.before, cp) + number + decodeBytes(pn.after, cp) + u'\t';
        if (pn.font >= 0) ch->font = pn.font;
        return true;
    }

    void numberingWord(const QByteArray& w, int p) {
        if (w == "pntxtb") g().dest = Dest::PnBefore;
        else if (w == "pntxta") g().dest = Dest::PnAfter;
        else if (w == "pnlvlbody") pn_.level = 10;
        else if (w == "pnlvl") pn_.level = p;
        else if (w == "pnlvlblt") pn_.style = Numbering::Bullet;
        else if (w == "pnlvlcont") pn_.continued = true;
        else if (w == "pndec") pn_.style = Numbering::Decimal;
        else if (w == "pnucltr") pn_.style = Numbering::UpperLetter;
        else if (w == "pnlcltr") pn_.style = Numbering::LowerLetter;
        else if (w == "pnucrm") pn_.style = Numbering::UpperRoman;
        else if (w == "pnlcrm") pn_.style = Numbering::LowerRoman;
        else if (w == "pnstart") pn_.start = p;
        else if (w == "pnf") pn_.font = p;
    }

    // A \listtext or \pntext ends: its number goes before the paragraph's text; one holding only
    // spaces or a tab is dropped, so that it cannot push a centred line aside.
    void endNumberText() {
        numberSeen_ = true;
        if (numberText_.trimmed().isEmpty()) return;
        pendingNumber_ = numberText_;
        pendingNumberCh_ = numberCh_;
    }

    // ---- pictures ----------------------------------------------------------------------------

    struct Picture {
        const char* format = nullptr;
        int width = 0, height = 0, goalWidth = 0, goalHeight = 0;  // pixels; twips
        int scaleX = 100, scaleY = 100;
        QByteArray hex, bin;
    };

    void pictureWord(const QByteArray& w, int p) {
        if (w == "pngblip") pict_.format = "PNG";
        else if (w == "jpegblip") pict_.format = "JPEG";
        else if (w == "picw") pict_.width = p;
        else if (w == "pich") pict_.height = p;
        else if (w == "picwgoal") pict_.goalWidth = p;
        else if (w == "pichgoal") pict_.goalHeight = p;
        else if (w == "picscalex") pict_.scaleX = p;
        else if (w == "picscaley") pict_.scaleY = p;
    }

    void endPicture() {
        Picture pict = std::move(pict_);
        pict_ = Picture{};
        if (!pict.format || g().dest != Dest::Text || g().ch.hidden) return;
        QImage image;
        if (!image.loadFromData(pict.bin.isEmpty() ? QByteArray::fromHex(pict.hex) : pict.bin,
                                pict.format))
            return;
        const auto size = [](int goal, int pixels, int natural, int scale) {
            const double px = goal > 0 ? goal / 15.0 : pixels > 0 ? pixels : natural;
            return px * (scale > 0 ? scale : 100) / 100.0;
        };
        const QString name = QStringLiteral("rtf-picture-%1").arg(++pictures_);
        doc_->addResource(QTextDocument::ImageResource, QUrl(name), image);
        QTextImageFormat f;
        f.setName(name);
        f.setWidth(size(pict.goalWidth, pict.width, image.width(), pict.scaleX));
        f.setHeight(size(pict.goalHeight, pict.height, image.height(), pict.scaleY));
        beginText(g().ch);
        flushText();
        out().cursor.insertImage(f);
    }

    // ---- tables ------------------------------------------------------------------------------

    bool tableWord(const QByteArray& w, bool hasParam, int p) {
        if (w == "trowd") {
            rowDefs_.clear();
            cellDef_ = CellDef{};
            rowBorder_ = false;
            borderOwner_ = nullptr;
        } else if (w == "cellx") {
            cellDef_.right = p;
            if (rowDefs_.size() < kMaxColumns) rowDefs_.push_back(cellDef_);
            cellDef_ = CellDef{};
            borderOwner_ = nullptr;
        } else if (w == "clmrg") cellDef_.hMerged = true;
        else if (w == "clvmgf") cellDef_.vFirst = true;
        else if (w == "clvmrg") cellDef_.vMerged = true;
        else if (w.startsWith("clbrdr")) borderOwner_ = &cellDef_.border;
        else if (w.startsWith("trbrdr")) borderOwner_ = &rowBorder_;
        else if (w.startsWith("brdr") && w.size() > 4 && w != "brdrw" && w != "brdrcf") {
            // A border's style: any but none is drawn.
            if (borderOwner_ && w != "brdrnone" && w != "brdrnil") *borderOwner_ = true;
        } else if (w == "cell") endCell();
        else if (w == "row") endRow();
        else return false;
        Q_UNUSED(hasParam);
        return true;
    }

    // The output in use: the cell being read for a table paragraph, the document otherwise.
    // Leaving a table puts the table read so far into the document.
    Output& output() {
        if (g().para.inTable) {
            if (!cellDoc_) {
                flushText();
                cellDoc_ = std::make_unique<QTextDocument>();
                cell_ = Output{QTextCursor(cellDoc_.get())};
            }
            return cell_;
        }
        if (cellDoc_ || !rowCells_.empty() || !rows_.empty()) insertTable();
        return main_;
    }

    Output& out() { return cellDoc_ ? cell_ : main_; }

    void endCell() {
        if (!cellDoc_) {
            const bool inTable = g().para.inTable;
            g().para.inTable = true;
            output();
            g().para.inTable = inTable;
        }
        flushText();
        cell_.cursor.setBlockFormat(blockFormat());
        rowCells_.push_back(std::move(cellDoc_));
        cell_ = Output{};
        numberSeen_ = false;
        pendingNumber_.clear();
    }

    void endRow() {
        if (cellDoc_) endCell();
        if (rowCells_.empty()) return;
        Row row;
        row.defs = rowDefs_;
        row.cells = std::move(rowCells_);
        rowCells_.clear();
        row.border = rowBorder_;
        for (const CellDef& d : row.defs) row.border = row.border || d.border;
        rows_.push_back(std::move(row));
    }

    // The rows read become one table on a grid of all the rows' cell edges; a cell spans the
    // columns between its edges, merged cells join the cell before or above them.
    void insertTable() {
        flushText();
        if (cellDoc_ || !rowCells_.empty()) endRow();
        std::vector<Row> rows = std::move(rows_);
        rows_.clear();
        if (rows.empty()) return;

        std::vector<std::vector<int>> rights(rows.size());
        std::vector<int> edges;
        bool border = false;
        for (size_t r = 0; r < rows.size(); ++r) {
            Row& row = rows[r];
            border = border || row.border;
            const size_t n = std::min<size_t>(std::max(row.cells.size(), row.defs.size()), kMaxColumns);
            int last = 0;
            for (size_t i = 0; i < n; ++i) {
                // A cell without an edge of its own, or left of the one before (a bad file), is
                // made wide enough to stay a column of its own.
                int right = i < row.defs.size() ? row.defs[i].right : last + 1440;
                right = std::max(right, last + 30);
                rights[r].push_back(right);
                edges.push_back(right);
                last = right;
            }
        }
        std::sort(edges.begin(), edges.end());
        std::vector<int> grid;
        for (int e : edges)  // edges a few twips apart are one
            if (grid.empty() || e - grid.back() > 20) grid.push_back(e);
        const auto column = [&grid](int edge) {  // the nearest grid edge
            const auto it = std::lower_bound(grid.begin(), grid.end(), edge);
            int c = static_cast<int>(it - grid.begin());
            if (c == static_cast<int>(grid.size()) || (c > 0 && edge - grid[c - 1] < grid[c] - edge)) --c;
            return c;
        };

        // Merged cells are written empty; text that a file puts in one is kept in the cell it
        // joins.
        struct Placed {
            int row, col, rows = 1, cols = 1;
            std::vector<QTextDocument*> docs;
        };
        std::vector<Placed> placed;
        std::vector<int> above(grid.size(), -1);  // per column, the placed cell above
        for (size_t r = 0; r < rows.size(); ++r) {
            int col = 0;
            int previous = -1;
            const size_t n = std::max(rows[r].cells.size(), rights[r].size());
            for (size_t i = 0; i < n; ++i) {
                const CellDef def = i < rows[r].defs.size() ? rows[r].defs[i] : CellDef{};
                QTextDocument* doc = i < rows[r].cells.size() ? rows[r].cells[i].get() : nullptr;
                if (i >= rights[r].size() || col >= static_cast<int>(grid.size())) {
                    if (previous >= 0 && doc) placed[previous].docs.push_back(doc);
                    continue;
                }
                const int end = std::max(col, column(rights[r][i]));
                if (def.hMerged && previous >= 0) {
                    placed[previous].cols = end - placed[previous].col + 1;
                    if (doc) placed[previous].docs.push_back(doc);
                } else if (def.vMerged && above[col] >= 0 && placed[above[col]].col == col) {
                    Placed& top = placed[above[col]];
                    top.rows = static_cast<int>(r) - top.row + 1;
                    if (doc) top.docs.push_back(doc);
                    previous = above[col];
                } else {
                    placed.push_back(Placed{static_cast<int>(r), col, 1, end - col + 1, {}});
                    if (doc) placed.back().docs.push_back(doc);
                    previous = static_cast<int>(placed.size()) - 1;
                    for (int c = col; c <= end; ++c) above[c] = previous;
                }
                col = end + 1;
            }
        }

        QTextTableFormat tf;
        QList<QTextLength> widths;
        for (size_t c = 0; c < grid.size(); ++c)
            widths.append(QTextLength(QTextLength::FixedLength,
                                      (grid[c] - (c ? grid[c - 1] : 0)) / 15.0));
        tf.setColumnWidthConstraints(widths);
        tf.setCellSpacing(0);
        tf.setCellPadding(4);
        tf.setBorder(border ? 1 : 0);
        tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        tf.setBorderBrush(QColor(Qt::black));
        tf.setBorderCollapse(true);
        // A table follows the paragraph before it: the empty one the last \par opened goes.
        QTextCursor before = main_.cursor;
        if (!main_.blockHasContent && before.movePosition(QTextCursor::PreviousCharacter) &&
            !before.currentTable())
            main_.cursor.deletePreviousChar();
        QTextTable* table = main_.cursor.insertTable(static_cast<int>(rows.size()),
                                                     static_cast<int>(grid.size()), tf);
        for (const Placed& p : placed)
            if (p.rows > 1 || p.cols > 1) table->mergeCells(p.row, p.col, p.rows, p.cols);
        // Cells are filled from the last: the positions of those before stay as they were, and
        // the table need not find its cells again after each insert.
        std::vector<int> positions;
        for (const Placed& p : placed)
            positions.push_back(table->cellAt(p.row, p.col).firstCursorPosition().position());
        for (size_t i = placed.size(); i-- > 0;) {
            const Placed& p = placed[i];
            QTextCursor c(doc_);
            c.setPosition(positions[i]);
            bool first = true;
            for (const QTextDocument* doc : p.docs) {
                if (!first && doc->isEmpty()) continue;
                if (!first) c.insertBlock();
                copyDocument(*doc, c);
                first = false;
            }
        }
        main_.cursor = table->lastCursorPosition();
        main_.cursor.movePosition(QTextCursor::NextBlock);
        main_.blockHasContent = false;
    }

    // Copies the paragraphs of a cell's document to the cursor, with their formats.
    static void copyDocument(const QTextDocument& from, QTextCursor& to) {
        for (QTextBlock b = from.begin(); b.isValid(); b = b.next()) {
            if (b == from.begin()) to.setBlockFormat(b.blockFormat());
            else to.insertBlock(b.blockFormat(), b.charFormat());
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                if (f.charFormat().isImageFormat())
                    for (int i = 0; i < f.length(); ++i) to.insertImage(f.charFormat().toImageFormat());
                else
                    to.insertText(f.text(), f.charFormat());
            }
        }
    }

    void finish() {
        flushText();
        if (cellDoc_ || !rowCells_.empty() || !rows_.empty()) {
            g().para.inTable = false;
            output();
        }
        if (main_.blockHasContent) {
            main_.cursor.setBlockFormat(blockFormat());
            return;
        }
        // The closing \par ends the text; it opens no empty paragraph of its own. The paragraph
        // after a table stays: a document cannot end with a table.
        QTextCursor before = main_.cursor;
        if (doc_->blockCount() > 1 && before.movePosition(QTextCursor::PreviousCharacter) &&
            !before.currentTable())
            main_.cursor.deletePreviousChar();
    }

    const QByteArray& data_;
    QTextDocument* doc_;
    Output main_;
    qint64 pos_ = 0;
    std::vector<Group> groups_;
    int overflow_ = 0;
    int skipChars_ = 0;
    int docCodePage_ = 1251;
    int defaultFont_ = -1;
    QHash<int, Font> fonts_;
    int curFont_ = -1;
    QByteArray fontNameBytes_;
    std::vector<QColor> colors_;
    int red_ = -1, green_ = -1, blue_ = -1;
    QTextOption::TabType tabType_ = QTextOption::LeftTab;  // of the tab stop being read
    int tabLeader_ = 0;

    // Text waiting to be inserted, all of one format.
    QString pendText_;
    QByteArray pendBytes_;
    int pendCodePage_ = 1251;
    CharState pendCh_;

    // Numbering.
    Numbering pn_, lastPn_;
    int pnCount_ = 0;
    bool numberedParagraph_ = false;
    bool numberSeen_ = false;  // the paragraph had a \listtext or \pntext
    QString numberText_, pendingNumber_;
    CharState numberCh_, pendingNumberCh_;
    int footnotes_ = 0;

    Picture pict_;
    int pictures_ = 0;

    // Tables.
    std::vector<CellDef> rowDefs_;
    CellDef cellDef_;
    bool rowBorder_ = false;
    bool* borderOwner_ = nullptr;
    std::unique_ptr<QTextDocument> cellDoc_;
    Output cell_;
    std::vector<std::unique_ptr<QTextDocument>> rowCells_;
    std::vector<Row> rows_;
};

}  // namespace

bool loadRtf(const QByteArray& data, QTextDocument* doc) {
    if (!doc) return false;
    int start = 0;
    if (data.startsWith("\xEF\xBB\xBF")) start = 3;
    while (start < data.size() && std::isspace(static_cast<unsigned char>(data[start]))) ++start;
    if (data.mid(start, 5) != "{\\rtf") return false;
    doc->clear();
    // One edit block without undo: the layout runs once, not at every insert.
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    QTextCursor block(doc);
    block.beginEditBlock();
    Reader reader(data, doc);
    reader.run();
    block.endEditBlock();
    doc->setUndoRedoEnabled(undo);
    return true;
}

bool loadRtfFile(const QString& path, QTextDocument* doc) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    return loadRtf(file.readAll(), doc);
}

}  // namespace rtf
