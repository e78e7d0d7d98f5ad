#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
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
enum class Dest { Text, Skip, FontTable, ColorTable, Pict, Pn, PnBefore, PnAfter, NumberText, Footnote };

// Groups deeper than this are read as if they were at this depth: bad files cannot eat memory.
constexpr int kMaxDepth = 500;
// Cells of a table row beyond this many (more than word processors make) join the last one.
constexpr int kMaxColumns = 63;

struct CharState {
    bool bold = false, italic = false, underline = false, strike = false, hidden = false;
    bool caps = false, smallCaps = false;
    int vertical = 0;     // 1 superscript, -1 subscript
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
    int symbol = 0;  // SymbolFont, kept with the name and character set
};

// Windows character sets to code pages; 0 and 1 follow the document's code page.
int charsetCodePage(int charset, int docCodePage) {
    switch (charset) {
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

// Fonts whose characters are pictures rather than letters: their bytes (or the private-use code
// points 0xF000 + byte that some word processors write for them) stand for other characters.
enum class SymbolFont { None, Symbol, Wingdings, Wingdings2, Webdings, Dingbats, Other };

// Pseudo code pages of the symbol fonts: kSymbolCodePage - kind.
constexpr int kSymbolCodePage = -10;

SymbolFont symbolFontOf(const QString& name, int charset) {
    const QString n = name.simplified().toLower();
    if (n == u"symbol") return SymbolFont::Symbol;
    if (n == u"wingdings" || n == u"wingdings 1") return SymbolFont::Wingdings;
    if (n == u"wingdings 2") return SymbolFont::Wingdings2;
    if (n == u"webdings") return SymbolFont::Webdings;
    if (n == u"zapf dingbats" || n == u"zapfdingbats" || n == u"itc zapf dingbats" ||
        n == u"dingbats")
        return SymbolFont::Dingbats;
    return charset == 2 ? SymbolFont::Other : SymbolFont::None;
}

// The characters of the symbol fonts that instructions use: bullets, check marks, arrows, the
// Greek letters and signs of the symbol font. SymbolFont::None holds what a private-use code
// point means when the font is not known: the bullets word processors put in lists.
struct SymbolChar {
    SymbolFont font;
    unsigned char byte;
    char16_t ch;
};
constexpr SymbolChar kSymbolChars[] = {
    {SymbolFont::None, 0xB7, 0x2022}, {SymbolFont::None, 0x95, 0x2022}, {SymbolFont::None, 0x6F, 0x25E6},
    {SymbolFont::None, 0xA7, 0x25AA}, {SymbolFont::None, 0x2D, 0x2013}, {SymbolFont::None, 0x96, 0x2013},
    {SymbolFont::None, 0xD8, 0x27A2}, {SymbolFont::None, 0xFC, 0x2713}, {SymbolFont::None, 0x76, 0x2756},
    {SymbolFont::None, 0x71, 0x2751}, {SymbolFont::None, 0x6E, 0x25A0}, {SymbolFont::None, 0x6C, 0x25CF},
    {SymbolFont::None, 0xFB, 0x2717}, {SymbolFont::None, 0xFE, 0x2611}, {SymbolFont::None, 0xFD, 0x2612},
    // Symbol: signs, then the Greek alphabet on the Latin letters.
    {SymbolFont::Symbol, 0x22, 0x2200}, {SymbolFont::Symbol, 0x24, 0x2203}, {SymbolFont::Symbol, 0x27, 0x220B},
    {SymbolFont::Symbol, 0x2A, 0x2217}, {SymbolFont::Symbol, 0x2D, 0x2212}, {SymbolFont::Symbol, 0x40, 0x2245},
    {SymbolFont::Symbol, 0x5C, 0x2234}, {SymbolFont::Symbol, 0x5E, 0x22A5}, {SymbolFont::Symbol, 0x7E, 0x223C},
    {SymbolFont::Symbol, 0xA2, 0x2032}, {SymbolFont::Symbol, 0xA3, 0x2264}, {SymbolFont::Symbol, 0xA5, 0x221E},
    {SymbolFont::Symbol, 0xA7, 0x2663}, {SymbolFont::Symbol, 0xA8, 0x2666}, {SymbolFont::Symbol, 0xA9, 0x2665},
    {SymbolFont::Symbol, 0xAA, 0x2660}, {SymbolFont::Symbol, 0xAB, 0x2194}, {SymbolFont::Symbol, 0xAC, 0x2190},
    {SymbolFont::Symbol, 0xAD, 0x2191}, {SymbolFont::Symbol, 0xAE, 0x2192}, {SymbolFont::Symbol, 0xAF, 0x2193},
    {SymbolFont::Symbol, 0xB0, 0x00B0}, {SymbolFont::Symbol, 0xB1, 0x00B1}, {SymbolFont::Symbol, 0xB2, 0x2033},
    {SymbolFont::Symbol, 0xB3, 0x2265}, {SymbolFont::Symbol, 0xB4, 0x00D7}, {SymbolFont::Symbol, 0xB5, 0x221D},
    {SymbolFont::Symbol, 0xB6, 0x2202}, {SymbolFont::Symbol, 0xB7, 0x2022}, {SymbolFont::Symbol, 0xB8, 0x00F7},
    {SymbolFont::Symbol, 0xB9, 0x2260}, {SymbolFont::Symbol, 0xBA, 0x2261}, {SymbolFont::Symbol, 0xBB, 0x2248},
    {SymbolFont::Symbol, 0xBC, 0x2026}, {SymbolFont::Symbol, 0xC5, 0x2295}, {SymbolFont::Symbol, 0xC6, 0x2205},
    {SymbolFont::Symbol, 0xD6, 0x221A}, {SymbolFont::Symbol, 0xD7, 0x22C5}, {SymbolFont::Symbol, 0xD8, 0x00AC},
    {SymbolFont::Symbol, 0xD9, 0x2227}, {SymbolFont::Symbol, 0xDA, 0x2228}, {SymbolFont::Symbol, 0xDB, 0x21D4},
    {SymbolFont::Symbol, 0xDC, 0x21D0}, {SymbolFont::Symbol, 0xDD, 0x21D1}, {SymbolFont::Symbol, 0xDE, 0x21D2},
    {SymbolFont::Symbol, 0xDF, 0x21D3}, {SymbolFont::Symbol, 0xE0, 0x25CA}, {SymbolFont::Symbol, 0xE5, 0x2211},
    {SymbolFont::Symbol, 0xF2, 0x222B},
    {SymbolFont::Symbol, 'A', 0x0391}, {SymbolFont::Symbol, 'B', 0x0392}, {SymbolFont::Symbol, 'C', 0x03A7},
    {SymbolFont::Symbol, 'D', 0x0394}, {SymbolFont::Symbol, 'E', 0x0395}, {SymbolFont::Symbol, 'F', 0x03A6},
    {SymbolFont::Symbol, 'G', 0x0393}, {SymbolFont::Symbol, 'H', 0x0397}, {SymbolFont::Symbol, 'I', 0x0399},
    {SymbolFont::Symbol, 'J', 0x03D1}, {SymbolFont::Symbol, 'K', 0x039A}, {SymbolFont::Symbol, 'L', 0x039B},
    {SymbolFont::Symbol, 'M', 0x039C}, {SymbolFont::Symbol, 'N', 0x039D}, {SymbolFont::Symbol, 'O', 0x039F},
    {SymbolFont::Symbol, 'P', 0x03A0}, {SymbolFont::Symbol, 'Q', 0x0398}, {SymbolFont::Symbol, 'R', 0x03A1},
    {SymbolFont::Symbol, 'S', 0x03A3}, {SymbolFont::Symbol, 'T', 0x03A4}, {SymbolFont::Symbol, 'U', 0x03A5},
    {SymbolFont::Symbol, 'V', 0x03C2}, {SymbolFont::Symbol, 'W', 0x03A9}, {SymbolFont::Symbol, 'X', 0x039E},
    {SymbolFont::Symbol, 'Y', 0x03A8}, {SymbolFont::Symbol, 'Z', 0x0396},
    {SymbolFont::Symbol, 'a', 0x03B1}, {SymbolFont::Symbol, 'b', 0x03B2}, {SymbolFont::Symbol, 'c', 0x03C7},
    {SymbolFont::Symbol, 'd', 0x03B4}, {SymbolFont::Symbol, 'e', 0x03B5}, {SymbolFont::Symbol, 'f', 0x03C6},
    {SymbolFont::Symbol, 'g', 0x03B3}, {SymbolFont::Symbol, 'h', 0x03B7}, {SymbolFont::Symbol, 'i', 0x03B9},
    {SymbolFont::Symbol, 'j', 0x03D5}, {SymbolFont::Symbol, 'k', 0x03BA}, {SymbolFont::Symbol, 'l', 0x03BB},
    {SymbolFont::Symbol, 'm', 0x03BC}, {SymbolFont::Symbol, 'n', 0x03BD}, {SymbolFont::Symbol, 'o', 0x03BF},
    {SymbolFont::Symbol, 'p', 0x03C0}, {SymbolFont::Symbol, 'q', 0x03B8}, {SymbolFont::Symbol, 'r', 0x03C1},
    {SymbolFont::Symbol, 's', 0x03C3}, {SymbolFont::Symbol, 't', 0x03C4}, {SymbolFont::Symbol, 'u', 0x03C5},
    {SymbolFont::Symbol, 'v', 0x03D6}, {SymbolFont::Symbol, 'w', 0x03C9}, {SymbolFont::Symbol, 'x', 0x03BE},
    {SymbolFont::Symbol, 'y', 0x03C8}, {SymbolFont::Symbol, 'z', 0x03B6},
    // Wingdings: bullets, boxes, arrows, check marks, faces.
    {SymbolFont::Wingdings, 0x4A, 0x263A}, {SymbolFont::Wingdings, 0x4C, 0x2639}, {SymbolFont::Wingdings, 0x6C, 0x25CF},
    {SymbolFont::Wingdings, 0x6D, 0x274D}, {SymbolFont::Wingdings, 0x6E, 0x25A0}, {SymbolFont::Wingdings, 0x6F, 0x25A1},
    {SymbolFont::Wingdings, 0x70, 0x25FB}, {SymbolFont::Wingdings, 0x71, 0x2751}, {SymbolFont::Wingdings, 0x72, 0x2752},
    {SymbolFont::Wingdings, 0x73, 0x2B27}, {SymbolFont::Wingdings, 0x74, 0x29EB}, {SymbolFont::Wingdings, 0x75, 0x25C6},
    {SymbolFont::Wingdings, 0x76, 0x2756}, {SymbolFont::Wingdings, 0x77, 0x2B25}, {SymbolFont::Wingdings, 0x78, 0x2327},
    {SymbolFont::Wingdings, 0x9E, 0x00B7}, {SymbolFont::Wingdings, 0x9F, 0x2022}, {SymbolFont::Wingdings, 0xA0, 0x25AA},
    {SymbolFont::Wingdings, 0xA1, 0x25CB}, {SymbolFont::Wingdings, 0xA7, 0x25AA}, {SymbolFont::Wingdings, 0xA8, 0x25FB},
    {SymbolFont::Wingdings, 0xAB, 0x2605}, {SymbolFont::Wingdings, 0xD8, 0x27A2}, {SymbolFont::Wingdings, 0xE8, 0x2794},
    {SymbolFont::Wingdings, 0xFB, 0x2717}, {SymbolFont::Wingdings, 0xFC, 0x2713}, {SymbolFont::Wingdings, 0xFD, 0x2612},
    {SymbolFont::Wingdings, 0xFE, 0x2611},
    {SymbolFont::Wingdings2, 'O', 0x2717}, {SymbolFont::Wingdings2, 'P', 0x2713}, {SymbolFont::Wingdings2, 'Q', 0x2612},
    {SymbolFont::Wingdings2, 'R', 0x2611}, {SymbolFont::Wingdings2, 'S', 0x2612}, {SymbolFont::Wingdings2, 0x97, 0x25CF},
    {SymbolFont::Wingdings2, 0xA3, 0x25A1},
    {SymbolFont::Webdings, 'a', 0x2713}, {SymbolFont::Webdings, 'n', 0x25CF}, {SymbolFont::Webdings, 'c', 0x25A1},
    {SymbolFont::Webdings, 'g', 0x25A0},
    {SymbolFont::Dingbats, '3', 0x2713}, {SymbolFont::Dingbats, '4', 0x2714}, {SymbolFont::Dingbats, '5', 0x2715},
    {SymbolFont::Dingbats, '6', 0x2716}, {SymbolFont::Dingbats, '7', 0x2717}, {SymbolFont::Dingbats, '8', 0x2718},
    {SymbolFont::Dingbats, 'H', 0x2605}, {SymbolFont::Dingbats, 'l', 0x25CF}, {SymbolFont::Dingbats, 'n', 0x25A0},
    {SymbolFont::Dingbats, 'o', 0x274F}, {SymbolFont::Dingbats, 'q', 0x2751}, {SymbolFont::Dingbats, 's', 0x25B2},
    {SymbolFont::Dingbats, 't', 0x25BC}, {SymbolFont::Dingbats, 'u', 0x25C6}, {SymbolFont::Dingbats, 'v', 0x2756},
    {SymbolFont::Dingbats, 0xA8, 0x2663}, {SymbolFont::Dingbats, 0xA9, 0x2666}, {SymbolFont::Dingbats, 0xAA, 0x2665},
    {SymbolFont::Dingbats, 0xAB, 0x2660},
};

// A byte of a symbol font as the character it shows. A font not known by name reads as the
// symbol font; a character without a meaning here shows as a plain bullet, never as the Latin
// letter or the empty box the byte would be in a text font. Spaces and the symbol font's digits
// and punctuation stay what they are.
QChar symbolFontChar(SymbolFont font, unsigned char byte) {
    const SymbolFont table = font == SymbolFont::Other ? SymbolFont::Symbol : font;
    for (const SymbolChar& c : kSymbolChars)
        if (c.font == table && c.byte == byte) return QChar(c.ch);
    if (byte == 0x20 || byte == 0xA0) return QChar(byte);
    if (table == SymbolFont::Symbol && byte > 0x20 && byte < 0x7F &&
        !std::isalpha(static_cast<unsigned char>(byte)))
        return QChar(byte);
    return QChar(0x2022);
}

// A \uN character in the given font: the private-use code points 0xF020-0xF0FF (and, in a
// symbol font, the code points below 256) stand for the font's byte.
QChar unicodeChar(int code, SymbolFont font) {
    const char16_t c = static_cast<char16_t>(code < 0 ? code + 65536 : code);
    if (c >= 0xF020 && c <= 0xF0FF) return symbolFontChar(font, static_cast<unsigned char>(c & 0xFF));
    if (font != SymbolFont::None && c > 0x20 && c < 0x100)
        return symbolFontChar(font, static_cast<unsigned char>(c));
    return QChar(c);
}

QString decodeBytes(const QByteArray& bytes, int codePage) {
    if (codePage == 1251) return text::fromCp1251(bytes);
    if (codePage <= kSymbolCodePage) {
        const auto font = static_cast<SymbolFont>(kSymbolCodePage - codePage);
        QString out;
        out.reserve(bytes.size());
        for (const char b : bytes) out += symbolFontChar(font, static_cast<unsigned char>(b));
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
        "fldinst", "annotation", "atnid", "atnauthor", "nonshppict", "template",
        "userprops", "docvar", "generator", "shp", "shpinst", "bkmkstart", "bkmkend", "mmathPr",
        "pgdsctbl", "xe", "tc", "ftnsep", "ftnsepc", "aftnsep", "aftnsepc"};
    for (const char* w : kWords)
        if (word == w) return true;
    return false;
}

// Destinations read even when written after \* (older readers skip them, this one shows them).
bool isKnownOptional(const QByteArray& word) {
    return word == "fldrslt" || word == "shppict" || word == "pn" || word == "listtext" ||
           word == "footnote" ||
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
    int shadeColor = -1, patternColor = -1, shading = -1;  // colour indexes; hundredths of a per cent
    int padding[4] = {-1, -1, -1, -1};                    // left, top, right, bottom in twips
};

// The paragraphs of a table cell as read, put into the table once the row's grid is known.
struct CellBlock {
    QTextBlockFormat format;
    QTextCharFormat charFormat;
    std::vector<std::pair<QString, QTextCharFormat>> runs;  // an image has an image format
};
using CellContent = std::vector<CellBlock>;

struct Row {
    std::vector<CellDef> defs;
    std::vector<CellContent> cells;
    bool border = false;
    Qt::Alignment align = Qt::AlignLeft;
    int padding[4] = {-1, -1, -1, -1};  // of the row's cells, in twips
};

// Where text goes: the document, or the cell being read.
struct Output {
    QTextCursor cursor;
    CellContent* cell = nullptr;  // the cell's paragraphs instead of the cursor
    bool blockHasContent = false;

    void insertText(const QString& text, const QTextCharFormat& f) {
        if (!cell) return cursor.insertText(text, f);
        cell->back().runs.emplace_back(text, f);
    }
    void insertImage(const QTextImageFormat& f) {
        if (!cell) return cursor.insertImage(f);
        cell->back().runs.emplace_back(QString(QChar::ObjectReplacementCharacter), f);
    }
    void setBlockFormat(const QTextBlockFormat& f) {
        if (!cell) return cursor.setBlockFormat(f);
        cell->back().format = f;
    }
    void setBlockCharFormat(const QTextCharFormat& f) {
        if (!cell) return cursor.setBlockCharFormat(f);
        cell->back().charFormat = f;
    }
    void insertBlock() {
        if (!cell) return cursor.insertBlock();
        cell->emplace_back();
    }
};

// The property of a paragraph's format that keeps the leader of each of its tab stops, in the
// order of its tab positions, until the tabs are given the leader of the stop each reaches.
constexpr int kTabLeadersProperty = QTextFormat::UserProperty + 1;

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
        else if (dest == Dest::Footnote) endFootnote();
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
            putText(QString(unicodeChar(p, currentSymbolFont())));
            skipChars_ = g().uc;
            return;
        }
        if (skip()) return;

        if (w == "fonttbl") { g().dest = Dest::FontTable; return; }
        if (w == "colortbl") { g().dest = Dest::ColorTable; return; }
        if (isSkippedDestination(w)) { g().dest = Dest::Skip; return; }
        if (w == "footnote") {
            if (dest == Dest::Text) {
                g().dest = Dest::Footnote;
                noteText_.clear();
            } else {
                g().dest = Dest::Skip;
            }
            return;
        }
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
                    Font& f = fonts_[curFont_];
                    f.charset = p;
                    f.symbol = int(symbolFontOf(f.name, f.charset));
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
        else if (w == "par" || w == "sect") {
            if (g().dest == Dest::NumberText) numberTextParagraph();
            else paragraph();
        } else if (w == "page") pageBreak();
        else if (w == "line") putText(QString(QChar(QChar::LineSeparator)));
        else if (w == "tab" || w == "nestcell") putText(QStringLiteral("\t"));
        else if (w == "chftn") {
            if (dest != Dest::Footnote) putText(QString::number(++footnotes_));  // a note's own mark
        }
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
            case Dest::Footnote:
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
        } else if (g().dest == Dest::Footnote) {
            if (!g().ch.hidden) noteText_ += s;
        } else if (g().dest == Dest::Text) {
            if (!beginText(g().ch)) return;
            decodePending();
            pendText_ += s;
        }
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
        out().insertText(pendText_, charFormat(pendCh_));
        pendText_.clear();
    }

    int codePage() const {
        const int f = groups_.back().ch.font >= 0 ? groups_.back().ch.font : defaultFont_;
        return fontCodePage(f);
    }

    int fontCodePage(int f) const {
        const auto it = fonts_.constFind(f);
        if (it == fonts_.constEnd()) return docCodePage_;
        if (it->symbol != int(SymbolFont::None)) return kSymbolCodePage - it->symbol;
        return charsetCodePage(it->charset, docCodePage_);
    }

    SymbolFont currentSymbolFont() const {
        const int f = groups_.back().ch.font >= 0 ? groups_.back().ch.font : defaultFont_;
        const auto it = fonts_.constFind(f);
        return it == fonts_.constEnd() ? SymbolFont::None : static_cast<SymbolFont>(it->symbol);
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
        if (!name.isEmpty()) {
            Font& f = fonts_[curFont_];
            f.name = name.trimmed();
            f.symbol = int(symbolFontOf(f.name, f.charset));
        }
        fontNameBytes_.clear();
    }

    // ---- paragraphs and numbering ------------------------------------------------------------

    QTextBlockFormat blockFormat() const {
        const ParaState& p = groups_.back().para;
        QTextBlockFormat f;
        f.setAlignment(p.align);
        // Twips to document pixels at 96 per inch. A first line hanging left of the text area
        // (a bullet with no left indent) moves in: the paragraph keeps its shape inside it.
        f.setLeftMargin(std::max(p.left, -p.first) / 15.0);
        f.setRightMargin(p.right / 15.0);
        f.setTextIndent(p.first / 15.0);
        f.setTopMargin(p.before / 15.0);
        f.setBottomMargin(p.after / 15.0);
        QList<QTextOption::Tab> tabs;
        QList<QVariant> leaders;
        bool anyLeader = false;
        for (const TabStop& t : tabStops(p)) {
            tabs.append(QTextOption::Tab(t.pos / 15.0, t.type,
                                         t.type == QTextOption::DelimiterTab ? QChar('.') : QChar()));
            leaders.append(t.leader);
            anyLeader = anyLeader || t.leader != 0;
        }
        if (!tabs.isEmpty()) f.setTabPositions(tabs);
        if (anyLeader) f.setProperty(kTabLeadersProperty, leaders);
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
        if (g().dest == Dest::Footnote) noteText_ += QChar(QChar::LineSeparator);
        if (g().dest != Dest::Text) return;
        Output& o = output();
        if (!o.blockHasContent) {
            // An empty numbered paragraph still shows its number.
            if (!pendingNumber_.isEmpty() || (g().para.pn.style != Numbering::None && !numberSeen_))
                beginText(g().ch);
        }
        flushText();
        o.setBlockFormat(blockFormat());
        // An empty paragraph keeps the size of the text it would hold.
        o.setBlockCharFormat(charFormat(g().ch));
        o.insertBlock();
        o.blockHasContent = false;
        numberSeen_ = false;
        pendingNumber_.clear();
        if (!numberedParagraph_) lastPn_ = Numbering{};
        numberedParagraph_ = false;
    }

    // A page break ends the paragraph and shows as a rule across the page with space around it,
    // where a printed instruction turns to its next page (and a printout does).
    void pageBreak() {
        if (g().dest != Dest::Text) return;
        Output& o = output();
        if (o.cell) return paragraph();
        if (o.blockHasContent || hasPending()) paragraph();
        o.setBlockFormat(ruleFormat(100));
        o.cursor.insertBlock(QTextBlockFormat(), charFormat(g().ch));
        o.blockHasContent = false;
    }

    static QTextBlockFormat ruleFormat(double percent) {
        QTextBlockFormat f;
        f.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                      QTextLength(QTextLength::PercentageLength, percent));
        f.setTopMargin(12);
        f.setBottomMargin(12);
        if (percent >= 100) f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
        return f;
    }

    void endFootnote() {
        QString text = noteText_.trimmed();
        noteText_.clear();
        while (text.endsWith(QChar(QChar::LineSeparator))) text.chop(1);
        notes_.push_back({footnotes_, text});
    }

    // The notes follow the text, under a short rule, each after its mark's number: where a
    // reader of the printed instruction finds them.
    void appendNotes() {
        if (notes_.empty()) return;
        Group& group = g();
        group.dest = Dest::Text;
        group.para = ParaState{};
        group.ch = CharState{};
        group.ch.font = defaultFont_;
        if (main_.blockHasContent || hasPending()) paragraph();
        main_.cursor.setBlockFormat(ruleFormat(30));
        CharState mark = group.ch;
        mark.vertical = 1;
        CharState note = group.ch;
        note.halfPoints = 20;
        for (size_t i = 0; i < notes_.size(); ++i) {
            main_.cursor.insertBlock(QTextBlockFormat(), charFormat(note));
            main_.cursor.insertText(QString::number(notes_[i].first), charFormat(mark));
            main_.cursor.insertText(u' ' + notes_[i].second, charFormat(note));
        }
        main_.blockHasContent = true;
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

    // A \listtext or \pntext ends: its number goes before the paragraph's text. One holding only
    // spaces or a tab is dropped, so that it cannot push a centred line aside, and the number the
    // paragraph's \pn makes is shown instead.
    void endNumberText() {
        if (numberText_.trimmed().isEmpty()) return;
        numberSeen_ = true;
        pendingNumber_ = numberText_;
        pendingNumberCh_ = numberCh_;
    }

    // A paragraph end inside a \listtext: some writers put a whole list item there. What was
    // read of it becomes a paragraph of its own, as the item it is.
    void numberTextParagraph() {
        const QString text = numberText_;
        numberText_.clear();
        if (text.trimmed().isEmpty()) return;
        Group& group = g();
        group.dest = Dest::Text;
        const CharState ch = group.ch;
        group.ch = numberCh_;
        putText(text);
        paragraph();
        group.ch = ch;
        group.dest = Dest::NumberText;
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
        else if (w == "wmetafile" || w == "emfblip") pict_.format = "metafile";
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
        const bool metafile = qstrcmp(pict.format, "metafile") == 0;
        const auto size = [](int goal, int pixels, int natural, int scale) {
            const double px = goal > 0 ? goal / 15.0 : pixels > 0 ? pixels : natural;
            return px * (scale > 0 ? scale : 100) / 100.0;
        };
        QImage image;
        if (metafile) {
            // A metafile's size is given in hundredths of a millimetre.
            image = metafilePlaceholder(
                qRound(size(pict.goalWidth, pict.width * 96 / 2540, 240, pict.scaleX)),
                qRound(size(pict.goalHeight, pict.height * 96 / 2540, 120, pict.scaleY)));
            pict.goalWidth = pict.goalHeight = 0;
            pict.width = image.width();
            pict.height = image.height();
            pict.scaleX = pict.scaleY = 100;
        } else if (!image.loadFromData(pict.bin.isEmpty() ? QByteArray::fromHex(pict.hex) : pict.bin,
                                       pict.format)) {
            return;
        }
        const QString name = QStringLiteral("rtf-picture-%1").arg(++pictures_);
        doc_->addResource(QTextDocument::ImageResource, QUrl(name), image);
        QTextImageFormat f;
        f.setName(name);
        f.setWidth(size(pict.goalWidth, pict.width, image.width(), pict.scaleX));
        f.setHeight(size(pict.goalHeight, pict.height, image.height(), pict.scaleY));
        beginText(g().ch);
        flushText();
        out().insertImage(f);
    }

    // Metafiles are not drawn here: a framed box of the picture's size says so, so that the
    // text around it keeps its place and the reader knows a picture belongs there.
    static QImage metafilePlaceholder(int width, int height) {
        QImage image(std::clamp(width, 40, 2000), std::clamp(height, 24, 2000), QImage::Format_RGB32);
        image.fill(QColor(0xF2, 0xF2, 0xF2));
        QPainter painter(&image);
        painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DashLine));
        painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
        QFont font = painter.font();
        font.setPixelSize(std::clamp(image.height() / 6, 9, 14));
        painter.setFont(font);
        painter.setPen(QColor(0x40, 0x40, 0x40));
        painter.drawText(image.rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap,
                         QStringLiteral("Рисунок в формате метафайла здесь не показывается"));
        return image;
    }

    // ---- tables ------------------------------------------------------------------------------

    bool tableWord(const QByteArray& w, bool hasParam, int p) {
        if (w == "trowd") {
            rowDefs_.clear();
            cellDef_ = CellDef{};
            rowBorder_ = false;
            borderOwner_ = nullptr;
            rowAlign_ = Qt::AlignLeft;
            std::fill(std::begin(rowPadding_), std::end(rowPadding_), -1);
            std::fill(std::begin(rowPaddingUnit_), std::end(rowPaddingUnit_), 0);
            rowGap_ = -1;
        } else if (w == "trqc") rowAlign_ = Qt::AlignHCenter;
        else if (w == "trqr") rowAlign_ = Qt::AlignRight;
        else if (w == "trql") rowAlign_ = Qt::AlignLeft;
        else if (w == "trgaph") rowGap_ = p;
        else if (w == "trpaddl") rowPadding_[0] = p;
        else if (w == "trpaddt") rowPadding_[1] = p;
        else if (w == "trpaddr") rowPadding_[2] = p;
        else if (w == "trpaddb") rowPadding_[3] = p;
        else if (w == "trpaddfl") rowPaddingUnit_[0] = p;
        else if (w == "trpaddft") rowPaddingUnit_[1] = p;
        else if (w == "trpaddfr") rowPaddingUnit_[2] = p;
        else if (w == "trpaddfb") rowPaddingUnit_[3] = p;
        else if (w == "clpadl") cellDef_.padding[0] = p;
        else if (w == "clpadt") cellDef_.padding[1] = p;
        else if (w == "clpadr") cellDef_.padding[2] = p;
        else if (w == "clpadb") cellDef_.padding[3] = p;
        else if (w == "clcbpat") cellDef_.shadeColor = p;
        else if (w == "clcfpat") cellDef_.patternColor = p;
        else if (w == "clshdng") cellDef_.shading = p;
        else if (w == "brdrcf") {
            if (borderOwner_ && borderColor_ < 0) borderColor_ = p;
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
        else if (w.startsWith("brdr") && w.size() > 4 && w != "brdrw") {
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
            if (!inCell_) {
                flushText();
                cellContent_.assign(1, CellBlock{});
                cell_ = Output{QTextCursor(), &cellContent_};
                inCell_ = true;
            }
            return cell_;
        }
        if (inCell_ || !rowCells_.empty() || !rows_.empty()) insertTable();
        return main_;
    }

    Output& out() { return inCell_ ? cell_ : main_; }

    void endCell() {
        if (!inCell_) {
            const bool inTable = g().para.inTable;
            g().para.inTable = true;
            output();
            g().para.inTable = inTable;
        }
        flushText();
        cell_.setBlockFormat(blockFormat());
        rowCells_.push_back(std::move(cellContent_));
        cellContent_.clear();
        cell_ = Output{};
        inCell_ = false;
        numberSeen_ = false;
        pendingNumber_.clear();
    }

    void endRow() {
        if (inCell_) endCell();
        if (rowCells_.empty()) return;
        Row row;
        row.defs = rowDefs_;
        row.cells = std::move(rowCells_);
        rowCells_.clear();
        row.border = rowBorder_;
        for (const CellDef& d : row.defs) row.border = row.border || d.border;
        row.align = rowAlign_;
        // Word processors give the space inside cells as the row's padding (in twips when its
        // unit is 3) or as half the gap between cells.
        for (int i = 0; i < 4; ++i)
            row.padding[i] = rowPaddingUnit_[i] == 3 ? rowPadding_[i]
                             : (i == 0 || i == 2) ? rowGap_
                                                  : -1;
        rows_.push_back(std::move(row));
    }

    QColor colorAt(int index) const {
        return index > 0 && index < static_cast<int>(colors_.size()) ? colors_[index] : QColor();
    }

    // A cell's shading: its background colour, or the pattern colour laid over the background
    // at the shading's strength.
    QColor cellShade(const CellDef& d) const {
        QColor back = colorAt(d.shadeColor);
        if (d.shading <= 0) return back;
        const QColor base = back.isValid() ? back : QColor(Qt::white);
        const QColor ink = colorAt(d.patternColor).isValid() ? colorAt(d.patternColor) : QColor(Qt::black);
        const double k = std::clamp(d.shading, 0, 10000) / 10000.0;
        return QColor::fromRgbF(base.redF() + (ink.redF() - base.redF()) * k,
                                base.greenF() + (ink.greenF() - base.greenF()) * k,
                                base.blueF() + (ink.blueF() - base.blueF()) * k);
    }

    // The rows read become one table on a grid of all the rows' cell edges; a cell spans the
    // columns between its edges, merged cells join the cell before or above them.
    void insertTable() {
        flushText();
        if (inCell_ || !rowCells_.empty()) endRow();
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
            std::vector<const CellContent*> docs;
            const CellDef* def = nullptr;
        };
        std::vector<Placed> placed;
        std::vector<int> above(grid.size(), -1);  // per column, the placed cell above
        for (size_t r = 0; r < rows.size(); ++r) {
            int col = 0;
            int previous = -1;
            const size_t n = std::max(rows[r].cells.size(), rights[r].size());
            for (size_t i = 0; i < n; ++i) {
                const CellDef def = i < rows[r].defs.size() ? rows[r].defs[i] : CellDef{};
                const CellContent* doc = i < rows[r].cells.size() ? &rows[r].cells[i] : nullptr;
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
                    placed.push_back(Placed{static_cast<int>(r), col, 1, end - col + 1, {},
                                            i < rows[r].defs.size() ? &rows[r].defs[i] : nullptr});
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
        // The file's own padding; a file that gives none gets a little room round the text.
        const int* padding = rows.front().padding;
        const bool filePadding = std::any_of(padding, padding + 4, [](int v) { return v >= 0; });
        tf.setCellPadding(filePadding ? 0 : 4);
        tf.setBorder(border ? 1 : 0);
        tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        tf.setBorderBrush(colorAt(borderColor_).isValid() ? colorAt(borderColor_) : QColor(Qt::black));
        tf.setBorderCollapse(true);
        tf.setAlignment(rows.front().align);
        borderColor_ = -1;
        // A table follows the paragraph before it: the empty one the last \par opened goes.
        QTextCursor before = main_.cursor;
        if (!main_.blockHasContent && before.movePosition(QTextCursor::PreviousCharacter) &&
            !before.currentTable())
            main_.cursor.deletePreviousChar();
        QTextTable* table = main_.cursor.insertTable(static_cast<int>(rows.size()),
                                                     static_cast<int>(grid.size()), tf);
        for (const Placed& p : placed)
            if (p.rows > 1 || p.cols > 1) table->mergeCells(p.row, p.col, p.rows, p.cols);
        for (const Placed& p : placed) {
            const int* rowPadding = rows[p.row].padding;
            const QColor shade = p.def ? cellShade(*p.def) : QColor();
            const bool padded = std::any_of(rowPadding, rowPadding + 4, [](int v) { return v >= 0; }) ||
                                (p.def && std::any_of(p.def->padding, p.def->padding + 4,
                                                      [](int v) { return v >= 0; }));
            if (!shade.isValid() && !padded) continue;
            QTextTableCell cell = table->cellAt(p.row, p.col);
            QTextTableCellFormat cf = cell.format().toTableCellFormat();
            if (shade.isValid()) cf.setBackground(shade);
            if (padded) {
                const auto pad = [&](int i) {
                    const int v = p.def && p.def->padding[i] >= 0 ? p.def->padding[i] : rowPadding[i];
                    return std::max(v, 0) / 15.0;
                };
                cf.setLeftPadding(pad(0));
                cf.setTopPadding(pad(1));
                cf.setRightPadding(pad(2));
                cf.setBottomPadding(pad(3));
            }
            cell.setFormat(cf);
        }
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
            for (const CellContent* doc : p.docs) {
                if (!first && doc->size() == 1 && doc->front().runs.empty()) continue;
                copyCell(*doc, c, first);
                first = false;
            }
        }
        main_.cursor = table->lastCursorPosition();
        main_.cursor.movePosition(QTextCursor::NextBlock);
        main_.blockHasContent = false;
    }

    // Puts a cell's paragraphs at the cursor, with their formats; after the first cell joined
    // into one, each starts a paragraph of its own.
    static void copyCell(const CellContent& from, QTextCursor& to, bool first) {
        for (size_t i = 0; i < from.size(); ++i) {
            const CellBlock& b = from[i];
            if (i == 0 && first) {
                // A cell's first paragraph mark holds the cell's own format (its spans): only
                // the paragraph's format is taken over.
                to.setBlockFormat(b.format);
            } else {
                to.insertBlock(b.format, b.charFormat);
            }
            for (const auto& [text, format] : b.runs) {
                if (format.isImageFormat()) to.insertImage(format.toImageFormat());
                else to.insertText(text, format);
            }
        }
    }

    void finish() {
        flushText();
        if (inCell_ || !rowCells_.empty() || !rows_.empty()) {
            g().para.inTable = false;
            output();
        }
        appendNotes();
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
    QString noteText_;
    std::vector<std::pair<int, QString>> notes_;

    Picture pict_;
    int pictures_ = 0;

    // Tables.
    std::vector<CellDef> rowDefs_;
    CellDef cellDef_;
    bool rowBorder_ = false;
    bool* borderOwner_ = nullptr;
    Qt::Alignment rowAlign_ = Qt::AlignLeft;
    int rowPadding_[4] = {-1, -1, -1, -1};
    int rowPaddingUnit_[4] = {0, 0, 0, 0};
    int rowGap_ = -1;
    int borderColor_ = -1;
    bool inCell_ = false;
    CellContent cellContent_;
    Output cell_;
    std::vector<CellContent> rowCells_;
    std::vector<Row> rows_;
};

// Each tab of a paragraph whose stops have leaders gets the leader of the stop it reaches. Which
// stop that is depends on how far the text before the tab runs, so it is decided on the laid-out
// line: a tab whose text passed the first stop fills up to the second one with the second's
// leader.
void applyTabLeaders(QTextDocument* doc) {
    QAbstractTextDocumentLayout* layout = nullptr;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QVariant property = b.blockFormat().property(kTabLeadersProperty);
        if (!property.isValid()) continue;
        const QString text = b.text();
        if (!text.contains(u'\t')) continue;
        const QList<QVariant> leaders = property.toList();
        const QList<QTextOption::Tab> stops = b.blockFormat().tabPositions();
        if (!layout) layout = doc->documentLayout();
        layout->blockBoundingRect(b);  // lays the paragraph out
        QTextLayout* lines = b.layout();
        if (!lines || lines->lineCount() == 0) continue;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] != u'\t') continue;
            const QTextLine line = lines->lineForTextPosition(int(i));
            if (!line.isValid()) continue;
            const qreal x = line.cursorToX(int(i)) - line.x();
            int leader = 0;
            for (qsizetype k = 0; k < stops.size() && k < leaders.size(); ++k)
                if (stops[k].position > x + 0.5) {
                    leader = leaders[k].toInt();
                    break;
                }
            QTextCursor c(doc);
            c.setPosition(b.position() + int(i));
            c.setPosition(b.position() + int(i) + 1, QTextCursor::KeepAnchor);
            QTextCharFormat f;
            f.setUnderlineStyle(static_cast<QTextCharFormat::UnderlineStyle>(leader));
            c.mergeCharFormat(f);
        }
    }
}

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
    applyTabLeaders(doc);
    doc->setUndoRedoEnabled(undo);
    return true;
}

bool loadRtfFile(const QString& path, QTextDocument* doc) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    return loadRtf(file.readAll(), doc);
}

}  // namespace rtf
