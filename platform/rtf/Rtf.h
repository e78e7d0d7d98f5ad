#pragma once
// A small reader and writer of rich text (RTF) for the instruction files and the rich-text
// result files. Code page 1251 unless the file says otherwise.

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace rtf {

// Replaces the document's content with the RTF in data: paragraphs, line breaks, tabs and tab
// stops, bold, italic, underline, strike-out, super- and subscript, capitals, font size, font
// name, text colour, alignment, indents; tables, PNG and JPEG pictures, field results, list and
// paragraph numbers, footnote marks. Hidden text, notes, headers, objects and other destinations
// are left out. Returns false (document untouched) when data is not RTF. A truncated or broken
// file gives what was read.
bool loadRtf(const QByteArray& data, QTextDocument* doc);

// Reads a file with loadRtf; false when the file cannot be read or is not RTF.
bool loadRtfFile(const QString& path, QTextDocument* doc);

// The document as RTF: paragraphs with alignment, and runs with font name, size, bold, italic,
// underline, strike-out and colour. Text in code page 1251 ("\'xx"), other characters as "\uN".
QByteArray writeRtf(const QTextDocument& doc);

// Writes writeRtf(doc) to a file; false with error (in Russian) when not every byte was written.
bool saveRtfFile(const QTextDocument& doc, const QString& path, QString* error = nullptr);

}  // namespace rtf
