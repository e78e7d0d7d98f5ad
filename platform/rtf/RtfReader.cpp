#include <QColor>
#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>
#include <vector>

#include "Rtf.h"
#include "text/Codepage.h"

namespace rtf {
namespace {

enum class Dest { Text, Skip, FontTable, ColorTable };

struct CharState {
    bool bold = false, italic = false, underline = false, strike = false;
    int halfPoints = 24;  // RTF's default of 12 points
    int color = 0;        // colour table index; 0 is the automatic colour
    int highlight = 0;
    int font = -1;
};

struct ParaState {
    Qt::Alignment align = Qt::AlignLeft;
    int left = 0, right = 0, first = 0, before = 0, after = 0;  // twips
};

struct Group {
    CharState ch;
    ParaState para;
    Dest dest = Dest::Text;
    int uc = 1;  // characters standing in for a \uN
};

struct Font {
    QString name;
    int charset = -1;
};

// Windows character sets to code pages; 0 and 1 follow the document's code page.
int charsetCodePage(int charset, int docCodePage) {
    switch (charset) {
        case 2: return 1252;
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

QString decodeBytes(const QByteArray& bytes, int codePage) {
    if (codePage == 1251) return text::fromCp1251(bytes);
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
        "pict", "object", "header", "headerl", "headerr", "headerf", "footer", "footerl",
        "footerr", "footerf", "info", "stylesheet", "listtable", "listoverridetable", "rsidtbl",
        "xmlnstbl", "filetbl", "revtbl", "themedata", "colorschememapping", "latentstyles",
        "datastore", "fldinst", "footnote", "annotation", "atnid", "atnauthor", "nonshppict",
        "template", "userprops", "docvar", "generator", "shp", "shpinst", "pn", "bkmkstart",
        "bkmkend", "mmathPr", "pgdsctbl", "xe", "tc"};
    for (const char* w : kWords)
        if (word == w) return true;
    return false;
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

class Reader {
public:
    Reader(const QByteArray& data, QTextDocument* doc) : data_(data), doc_(doc), cursor_(doc) {}

    void run() {
        groups_.push_back(Group{});
        const int n = static_cast<int>(data_.size());
        while (pos_ < n) {
            const char c = data_[pos_];
            if (c == '{') {
                ++pos_;
                flushBytes();
                skipChars_ = 0;
                groups_.push_back(groups_.back());
                continue;
            }
            if (c == '}') {
                ++pos_;
                endGroup();
                continue;
            }
            if (c == '\\') {
                ++pos_;
                readControl();
                continue;
            }
            ++pos_;
            if (c == '\r' || c == '\n') continue;
            if (c == '\t') {
                controlChar(QChar('\t'));
                continue;
            }
            textByte(c);
        }
        flushBytes();
        finishBlock();
    }

private:
    Group& g() { return groups_.back(); }

    void endGroup() {
        flushBytes();
        skipChars_ = 0;
        if (g().dest == Dest::FontTable && curFont_ >= 0) {
            // A font entry may end with its group instead of ';'.
            storeFontName();
        }
        if (groups_.size() > 1) groups_.pop_back();
    }

    void readControl() {
        const int n = static_cast<int>(data_.size());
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
        int param = 0;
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
        param = static_cast<int>(negative ? -value : value);
        if (pos_ < n && data_[pos_] == ' ') ++pos_;  // the delimiter belongs to the word
        controlWord(word, hasParam, param);
    }

    void controlSymbol(char c) {
        if (c == '\'') {
            const int n = static_cast<int>(data_.size());
            QByteArray hex = data_.mid(pos_, 2);
            pos_ = qMin(pos_ + 2, n);
            bool ok = false;
            const int b = hex.toInt(&ok, 16);
            if (ok) textByte(static_cast<char>(b));
            return;
        }
        if (c == '*') {
            // An optional destination: none is shown here.
            g().dest = Dest::Skip;
            return;
        }
        if (skipChars_ > 0) {
            --skipChars_;
            return;
        }
        switch (c) {
            case '\\': case '{': case '}': textByte(c); break;
            case '~': controlChar(QChar(0x00A0)); break;
            case '-': controlChar(QChar(0x00AD)); break;
            case '_': controlChar(QChar(0x2011)); break;
            case '\r': case '\n': paragraph(); break;
            default: break;
        }
    }

    void controlWord(const QByteArray& w, bool hasParam, int p) {
        flushBytes();
        if (g().dest == Dest::Skip) {
            if (w == "bin" && hasParam && p > 0) pos_ = qMin<qint64>(pos_ + p, data_.size());
            return;
        }
        if (w == "bin") {
            if (hasParam && p > 0) pos_ = qMin<qint64>(pos_ + p, data_.size());
            return;
        }
        if (skipChars_ > 0 && w != "u") {
            --skipChars_;
            return;
        }
        if (w == "fonttbl") { g().dest = Dest::FontTable; return; }
        if (w == "colortbl") {
            g().dest = Dest::ColorTable;
            return;
        }
        if (isSkippedDestination(w)) { g().dest = Dest::Skip; return; }

        if (g().dest == Dest::FontTable) {
            if (w == "f" && hasParam) {
                storeFontName();
                curFont_ = p;
                fonts_[p];
            } else if (w == "fcharset" && curFont_ >= 0) {
                fonts_[curFont_].charset = p;
            }
            return;
        }
        if (g().dest == Dest::ColorTable) {
            if (w == "red") red_ = p;
            else if (w == "green") green_ = p;
            else if (w == "blue") blue_ = p;
            return;
        }

        CharState& ch = g().ch;
        ParaState& para = g().para;
        const bool on = !hasParam || p != 0;
        if (w == "ansicpg") docCodePage_ = hasParam ? p : 1251;
        else if (w == "deff") defaultFont_ = p;
        else if (w == "uc") g().uc = qMax(0, p);
        else if (w == "u") {
            if (skipChars_ > 0) skipChars_ = 0;
            controlChar(QChar(static_cast<char16_t>(p < 0 ? p + 65536 : p)));
            skipChars_ = g().uc;
        } else if (w == "par" || w == "page" || w == "sect" || w == "row") paragraph();
        else if (w == "line") controlChar(QChar(QChar::LineSeparator));
        else if (w == "tab" || w == "cell") controlChar(QChar('\t'));
        else if (w == "b") ch.bold = on;
        else if (w == "i") ch.italic = on;
        else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "ulth") ch.underline = on;
        else if (w == "ulnone") ch.underline = false;
        else if (w == "strike" || w == "striked") ch.strike = on;
        else if (w == "fs") ch.halfPoints = hasParam && p > 0 ? p : 24;
        else if (w == "cf") ch.color = p;
        else if (w == "highlight" || w == "cb" || w == "chcbpat") ch.highlight = p;
        else if (w == "f") ch.font = p;
        else if (w == "plain") {
            ch = CharState{};
            ch.font = defaultFont_;
        } else if (w == "pard") para = ParaState{};
        else if (w == "ql") para.align = Qt::AlignLeft;
        else if (w == "qc") para.align = Qt::AlignHCenter;
        else if (w == "qr") para.align = Qt::AlignRight;
        else if (w == "qj") para.align = Qt::AlignJustify;
        else if (w == "li") para.left = p;
        else if (w == "ri") para.right = p;
        else if (w == "fi") para.first = p;
        else if (w == "sb") para.before = p;
        else if (w == "sa") para.after = p;
        else {
            const QChar special = specialChar(w);
            if (!special.isNull()) controlChar(special);
        }
    }

    void storeFontName() {
        if (curFont_ < 0) return;
        QString name = decodeBytes(fontNameBytes_, docCodePage_).trimmed();
        if (name.endsWith(QChar(';'))) name.chop(1);
        if (!name.isEmpty()) fonts_[curFont_].name = name.trimmed();
        fontNameBytes_.clear();
    }

    void textByte(char c) {
        Group& gr = g();
        if (gr.dest == Dest::Skip) return;
        if (gr.dest == Dest::FontTable) {
            if (c == ';') {
                storeFontName();
                curFont_ = -1;
            } else if (curFont_ >= 0) {
                fontNameBytes_ += c;
            }
            return;
        }
        if (gr.dest == Dest::ColorTable) {
            if (c == ';') {
                colors_.push_back(red_ < 0 ? QColor() : QColor(red_, qMax(green_, 0), qMax(blue_, 0)));
                red_ = green_ = blue_ = -1;
            }
            return;
        }
        if (skipChars_ > 0) {
            --skipChars_;
            return;
        }
        const int cp = codePage();
        if (!pending_.isEmpty() && pendingCodePage_ != cp) flushBytes();
        pendingCodePage_ = cp;
        pending_ += c;
    }

    int codePage() const {
        const int f = groups_.back().ch.font >= 0 ? groups_.back().ch.font : defaultFont_;
        const auto it = fonts_.constFind(f);
        return charsetCodePage(it == fonts_.constEnd() ? -1 : it->charset, docCodePage_);
    }

    void flushBytes() {
        if (pending_.isEmpty()) return;
        insert(decodeBytes(pending_, pendingCodePage_));
        pending_.clear();
    }

    void controlChar(QChar c) {
        if (g().dest != Dest::Text) return;
        if (skipChars_ > 0) {
            --skipChars_;
            return;
        }
        flushBytes();
        insert(QString(c));
    }

    QTextCharFormat charFormat() const {
        const CharState& ch = groups_.back().ch;
        QTextCharFormat f;
        f.setFontWeight(ch.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(ch.italic);
        f.setFontUnderline(ch.underline);
        f.setFontStrikeOut(ch.strike);
        f.setFontPointSize(ch.halfPoints / 2.0);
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

    void insert(const QString& s) {
        if (g().dest != Dest::Text || s.isEmpty()) return;
        cursor_.insertText(s, charFormat());
        blockHasContent_ = true;
    }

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
        return f;
    }

    void paragraph() {
        if (g().dest != Dest::Text) return;
        flushBytes();
        cursor_.setBlockFormat(blockFormat());
        // An empty paragraph keeps the size of the text it would hold.
        cursor_.setBlockCharFormat(charFormat());
        cursor_.insertBlock();
        blockHasContent_ = false;
    }

    void finishBlock() {
        if (blockHasContent_) {
            cursor_.setBlockFormat(blockFormat());
        } else if (doc_->blockCount() > 1) {
            // The closing \par ends the text; it opens no empty paragraph of its own.
            cursor_.deletePreviousChar();
        }
    }

    const QByteArray& data_;
    QTextDocument* doc_;
    QTextCursor cursor_;
    qint64 pos_ = 0;
    std::vector<Group> groups_;
    int skipChars_ = 0;
    int docCodePage_ = 1251;
    int defaultFont_ = -1;
    QHash<int, Font> fonts_;
    int curFont_ = -1;
    QByteArray fontNameBytes_;
    std::vector<QColor> colors_;
    int red_ = -1, green_ = -1, blue_ = -1;
    QByteArray pending_;
    int pendingCodePage_ = 1251;
    bool blockHasContent_ = false;
};

}  // namespace

bool loadRtf(const QByteArray& data, QTextDocument* doc) {
    if (!doc) return false;
    int start = 0;
    if (data.startsWith("\xEF\xBB\xBF")) start = 3;
    while (start < data.size() && std::isspace(static_cast<unsigned char>(data[start]))) ++start;
    if (data.mid(start, 5) != "{\\rtf") return false;
    doc->clear();
    Reader reader(data, doc);
    reader.run();
    return true;
}

bool loadRtfFile(const QString& path, QTextDocument* doc) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    return loadRtf(file.readAll(), doc);
}

}  // namespace rtf
